/*
 * Serves a two-column name/value grid for the session's current student, read from the class
 * document. Row 0 is a styled heading. Rows 1 to FieldCount hold one field each, with the row
 * number equal to the 1-based field number, and the last two rows hold the student and parent
 * passwords. An edit either renames a field for the whole class through RenameField or sets the
 * current student's value, each between the session's BeginEdit and MarkModified.
 */
#include "ui/gradebook/studentfieldsmodel.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/grid/gridstyle.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

// Rows: the header, one per field, then the two passwords.
constexpr int kPasswordRows = 2;

} // namespace

StudentFieldsModel::StudentFieldsModel(ClassEditSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    // The row count is cached so Rebuild can tell a change in the number of fields from a change
    // in values only.
    m_rows = rowCount();
    connect(&session, &ClassEditSession::changed, this, &StudentFieldsModel::Rebuild);
    connect(&session, &ClassEditSession::currentStudentChanged, this, &StudentFieldsModel::Rebuild);
    connect(&session, &ClassEditSession::replaced, this, &StudentFieldsModel::Rebuild);
}

void StudentFieldsModel::Rebuild()
{
    // A different row count needs a reset, because views may hold rows that no longer exist: with
    // 5 fields, 8 rows were cached, and a sixth field makes 9. Otherwise every cell in both
    // columns is reported changed, since the current student may have switched.
    if (rowCount() != m_rows) {
        beginResetModel();
        endResetModel();
        m_rows = rowCount();
        return;
    }
    emit dataChanged(index(0, 0), index(m_rows - 1, 1));
}

int StudentFieldsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_session.Class().FieldCount() + kPasswordRows;
}

int StudentFieldsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

int StudentFieldsModel::FieldOfRow(int row) const
{
    // The heading row and the two password rows give 0. With 3 fields, rows 1 to 3 give 1 to 3,
    // and rows 4 and 5 give 0.
    return row >= 1 && row <= m_session.Class().FieldCount() ? row : 0;
}

QVariant StudentFieldsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const classtype& doc = m_session.Class();
    const int row = index.row();
    if (row == 0) {
        if (const QVariant style = GridHeadingStyle(role); style.isValid())
            return style;
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? QStringLiteral("Field") : QStringLiteral("Value");
        return {};
    }
    // Below the heading, only the name column gets a shaded background. Every other styling role
    // gets an empty value.
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        if (role == Qt::BackgroundRole && index.column() == 0)
            return QBrush(QColor(0xf4, 0xf4, 0xee));
        return {};
    }
    // When StudentAt finds no student, value cells show an empty string and password values show
    // nothing.
    const studenttype* s = doc.StudentAt(m_session.CurrentStudent());
    const int field = FieldOfRow(row);
    if (field > 0)
        return index.column() == 0 ? doc.fieldNames[field - 1] : (s ? s->Field(field) : QString());
    const bool studentRow = row == doc.FieldCount() + 1;
    if (index.column() == 0)
        return studentRow ? QStringLiteral("Student Password") : QStringLiteral("Parent Password");
    if (!s)
        return {};
    // Only state 2 shows the stored password. Every other state shows the not-yet-created text
    // instead.
    const int state = studentRow ? s->studentPasswordState : s->parentPasswordState;
    if (state != 2)
        return QStringLiteral("Not Yet Created/Emailed");
    return studentRow ? s->studentPassword : s->parentPassword;
}

Qt::ItemFlags StudentFieldsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Field names can always be edited, but values only when the current student number is above
    // 0. The heading and password rows are never editable.
    if (FieldOfRow(index.row()) > 0 && (index.column() == 0 || m_session.CurrentStudent() > 0))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool StudentFieldsModel::RenameField(ClassEditSession& session, int field, const QString& typed)
{
    classtype& doc = session.Class();
    Prompter& ask = session.Context().GetPrompter();
    if (field < 1 || field > doc.FieldCount())
        return false;
    const QString old = doc.fieldNames[field - 1];
    // Only trailing spaces are dropped, so "Email  " becomes "Email". An unchanged name returns
    // false without any message.
    const QString name = TrimTrailingSpaces(typed);
    if (name == old)
        return false;
    // The program finds these fields by their names: renamed, names, e-mail
    // addresses, notes and team numbers would silently stop working.
    const bool relied = field == 1 || old == DefaultStudentFieldName(1) ||
                        old == DefaultStudentFieldName(2) || old == DefaultStudentFieldName(4) ||
                        old == kGeneralNotesField || doc.IsTeamProject(old);
    if (relied) {
        ask.Inform(QStringLiteral("Sorry, the field ") + old +
                   QStringLiteral(" is used by Markwright and may not be renamed."));
        return false;
    }
    if (name.trimmed().isEmpty()) {
        ask.Inform(QStringLiteral("Please type a name for the student field."));
        return false;
    }
    // The old name cannot match here, because an unchanged name returned earlier, so any match is
    // another field or a team project.
    if (doc.fieldNames.contains(name) || doc.IsTeamProject(name)) {
        ask.Inform(QStringLiteral("There is already a student field named ") + name + QLatin1Char('.'));
        return false;
    }
    session.BeginEdit();
    doc.fieldNames[field - 1] = name;
    session.MarkModified();
    return true;
}

bool StudentFieldsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const int field = FieldOfRow(index.row());
    if (field < 1)
        return false;
    // A column 0 edit renames the field for every student; a column 1 edit changes only the
    // current student's value.
    if (index.column() == 0)
        return RenameField(m_session, field, value.toString());
    studenttype* s = m_session.Class().StudentAt(m_session.CurrentStudent());
    if (!s || s->Field(field) == value.toString())
        return false;
    m_session.BeginEdit();
    s->SetField(field, value.toString());
    // Recomputed after any value edit, because the field just written may be the one holding team
    // numbers.
    m_session.Class().RecomputeHighestTeam();
    m_session.MarkModified();
    return true;
}
