/*
 * Serves the class's attendance codes to a grid as a table whose row 0 is a heading row and whose
 * row r shows codes[r-1]. Reads go straight to the session's class. An edit copies the code,
 * changes one field and compares the copy with the stored code. Only a real change calls
 * BeginEdit, writes the copy back, marks the class modified and recomputes. Colour is never typed
 * into a cell; SetColour stores a colour chosen elsewhere. Both session signals reset the whole
 * model, so views ask again for row and column counts after any change.
 */
#include "ui/gradebookpages/attendancecodesmodel.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/gridheader.h"
#include "ui/grid/gridroles.h"

#include <QBrush>
#include <QFont>

AttendanceCodesModel::AttendanceCodesModel(ClassEditSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    // A full reset is used because any session change can alter the code count or, through
    // attendanceGrade, the column count.
    auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&session, &ClassEditSession::changed, this, reset);
    connect(&session, &ClassEditSession::replaced, this, reset);
}

int AttendanceCodesModel::rowCount(const QModelIndex& parent) const
{
    // One heading row plus one row per code, so 3 codes give 4 rows.
    return parent.isValid() ? 0 : 1 + m_session.Class().CodeCount();
}

int AttendanceCodesModel::columnCount(const QModelIndex& parent) const
{
    // The Points column (index 4) exists only while the attendance grade is on.
    return parent.isValid() ? 0 : (m_session.Class().attendanceGrade ? 5 : 4);
}

QVariant AttendanceCodesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() == 0) {
        static const QStringList headings{QStringLiteral("Description"), QStringLiteral("Visible"),
                                          QStringLiteral("Color"), QStringLiteral("E-Mail"),
                                          QStringLiteral("Points")};
        // QStringList::value gives an empty heading for a column past the list.
        return HeaderRowData(role, headings.value(index.column()));
    }
    // Row 0 has returned above, so row - 1 is a valid code index; row 2 reads codes[1].
    const AttendanceCode& code = m_session.Class().codes[size_t(index.row() - 1)];
    // The colour cell carries only a background brush and no text in any role.
    if (index.column() == ColorColumn)
        return role == Qt::BackgroundRole ? QBrush(ColourFromStored(code.colour)) : QVariant();
    // These choice texts are the same words that setData compares against.
    if (index.column() == VisibleColumn || index.column() == EmailColumn) {
        if (role == GridRole::EditorKind)
            return int(GridEditor::Choice);
        if (role == GridRole::Choices)
            return index.column() == VisibleColumn ? QStringList{"True", "False"} : QStringList{"Yes", "No"};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return code.name;
    case VisibleColumn:
        return code.shown ? QStringLiteral("True") : QStringLiteral("False");
    case EmailColumn:
        return code.messageParents ? QStringLiteral("Yes") : QStringLiteral("No");
    case PointsColumn:
        return FloatToText2(code.points);
    default:
        return {};
    }
}

Qt::ItemFlags AttendanceCodesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The heading row and the colour column stay read-only; colours change only through SetColour.
    if (index.row() > 0 && index.column() != ColorColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool AttendanceCodesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags check also turns away row 0, so the index below is at least 0.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    classtype& doc = m_session.Class();
    // A copy is edited so that the stored code stays untouched until the change is known to be
    // real.
    AttendanceCode code = doc.codes[size_t(index.row() - 1)];
    const QString text = value.toString();
    switch (index.column()) {
    case NameColumn:
        code.name = text;
        break;
    case VisibleColumn:
        // Any text other than "True", in any case, makes the code hidden.
        code.shown = text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        break;
    case EmailColumn:
        code.messageParents = text.compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0;
        break;
    case PointsColumn:
        code.points = ToFloatLoose(text);
        break;
    default:
        return false;
    }
    AttendanceCode& stored = doc.codes[size_t(index.row() - 1)];
    // An edit that leaves all four fields equal returns false without starting an edit or
    // recomputing.
    if (code.name == stored.name && code.shown == stored.shown &&
        code.messageParents == stored.messageParents && code.points == stored.points)
        return false;
    m_session.BeginEdit();
    stored = code;
    doc.MarkModified();
    m_session.Recompute();
    return true;
}

void AttendanceCodesModel::SetColour(int code, int stored)
{
    classtype& doc = m_session.Class();
    // code is 1-based like the model rows; an out-of-range code or an unchanged colour does
    // nothing.
    if (code < 1 || code > doc.CodeCount() || doc.codes[size_t(code - 1)].colour == stored)
        return;
    m_session.BeginEdit();
    doc.codes[size_t(code - 1)].colour = stored;
    // Unlike setData, a colour change marks the class modified through the session and does not
    // call Recompute.
    m_session.MarkModified();
}
