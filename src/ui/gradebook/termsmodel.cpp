#include "ui/gradebook/termsmodel.h"

#include "core/dateutil.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "ui/gradebook/classeditsession.h"
#include "ui/gradebook/gradebookdates.h"
#include "ui/grid/gridroles.h"
#include "ui/grid/gridstyle.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

enum Column { StartColumn = 0, EndColumn, NameColumn, ColumnCount };

} // namespace

TermsModel::TermsModel(ClassEditSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    m_rows = rowCount();
    auto refresh = [this] {
        if (rowCount() != m_rows) {
            beginResetModel();
            endResetModel();
            m_rows = rowCount();
        } else {
            emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
        }
    };
    connect(&session, &ClassEditSession::changed, this, refresh);
    connect(&session, &ClassEditSession::replaced, this, refresh);
}

int TermsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_session.Class().TermCount();
}

int TermsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TermsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() == 0) {
        if (const QVariant style = GridHeadingStyle(role); style.isValid())
            return style;
        if (role != Qt::DisplayRole)
            return {};
        static const QStringList headings{QStringLiteral("Starting Date"), QStringLiteral("Ending Date"),
                                          QStringLiteral("Term Description")};
        return headings.value(index.column());
    }
    const TermType& term = m_session.Class().terms[size_t(index.row() - 1)];
    if (index.column() == NameColumn)
        return role == Qt::DisplayRole || role == Qt::EditRole ? term.name : QVariant();
    const QString& stored = index.column() == StartColumn ? term.start : term.end;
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

Qt::ItemFlags TermsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TermsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() == 0)
        return false;
    classtype& doc = m_session.Class();
    const int k = index.row();
    TermType& term = doc.terms[size_t(k - 1)];
    QString text = value.toString();
    if (index.column() != NameColumn)
        text =
            value.typeId() == QMetaType::QDate ? FormatStoredDate(value.toDate()) : ShortDateToStored(text);
    if (index.column() != NameColumn && text.isEmpty())
        return false;
    const QString old = index.column() == StartColumn ? term.start
                        : index.column() == EndColumn ? term.end
                                                      : term.name;
    if (text == old)
        return false;
    m_session.BeginEdit();
    if (index.column() == StartColumn) {
        if (!ChangeTermStart(doc, m_session.Context(), k, text))
            return false;
    } else if (index.column() == EndColumn) {
        term.end = text;
    } else {
        term.name = text;
    }
    doc.AlignAttendanceStart();
    m_session.Recompute();
    return true;
}
