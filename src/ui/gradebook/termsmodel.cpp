/*
 * Supplies the term rows to HeadedListModel, which handles the header row, and maps each term k
 * (1-based) to its three columns. Dates are stored as text. The display role shows
 * GradebookDateText, the edit role a parsed date, and GridRole::EditorKind asks the grid for a
 * date editor.
 */
#include "ui/gradebook/termsmodel.h"

#include "core/dateutil.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/gradebookdates.h"
#include "ui/grid/gridroles.h"

namespace {

// The column order matches the header order given in the constructor.
enum Column { StartColumn = 0, EndColumn, NameColumn };

} // namespace

TermsModel::TermsModel(ClassEditSession& session, QObject* parent)
    : HeadedListModel(session,
                      {QStringLiteral("Starting Date"), QStringLiteral("Ending Date"),
                       QStringLiteral("Term Description")},
                      parent)
{
}

int TermsModel::ItemCount() const
{
    return m_session.Class().TermCount();
}

QVariant TermsModel::ItemData(int k, int column, int role) const
{
    const TermType& term = m_session.Class().terms[size_t(k - 1)];
    if (column == NameColumn)
        return role == Qt::DisplayRole || role == Qt::EditRole ? term.name : QVariant();
    const QString& stored = column == StartColumn ? term.start : term.end;
    switch (role) {
    case Qt::DisplayRole:
        return GradebookDateText(stored);
    case Qt::EditRole:
        return ParseStoredDate(stored);
    case GridRole::EditorKind:
        return int(GridEditor::Date);
    default:
        return {};
    }
}

bool TermsModel::SetItem(int k, int column, const QVariant& value)
{
    classtype& doc = m_session.Class();
    TermType& term = doc.terms[size_t(k - 1)];
    QString text = value.toString();
    // A date can arrive as a QDate from the picker or as typed text for ShortDateToStored. An
    // empty result rejects the edit, while a blank description is allowed.
    if (column != NameColumn)
        text =
            value.typeId() == QMetaType::QDate ? FormatStoredDate(value.toDate()) : ShortDateToStored(text);
    if (column != NameColumn && text.isEmpty())
        return false;
    const QString old = column == StartColumn ? term.start : column == EndColumn ? term.end : term.name;
    // An unchanged value returns before BeginEdit, so no edit is recorded.
    if (text == old)
        return false;
    m_session.BeginEdit();
    if (column == StartColumn) {
        // ChangeTermStart can refuse the date, and SetItem then returns false after BeginEdit has
        // run.
        if (!ChangeTermStart(doc, m_session.Context(), k, text))
            return false;
    } else if (column == EndColumn) {
        term.end = text;
    } else {
        term.name = text;
    }
    // The attendance start is realigned after any of the three columns changes.
    doc.AlignAttendanceStart();
    m_session.Recompute();
    return true;
}
