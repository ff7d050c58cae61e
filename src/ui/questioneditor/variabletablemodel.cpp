/*
 * Shows a math question's random variables as a flat Qt table model with one Variable per row in
 * m_rows. Load copies them from the question's parallel lists, Store writes them back, and Add
 * appends a row. data and setData map each column to one field, with the two boolean columns shown
 * as check boxes. FormatDelegate picks Format values from MathFormats().
 */
#include "ui/questioneditor/variabletablemodel.h"

#include "core/textutil.h"
#include "exams/mathquestion.h"
#include "exams/questiontype.h"
#include "ui/questioneditor/formlists.h"

#include <QComboBox>

namespace {

// Kept in the order of the Column enum, since headerData indexes this array by column.
const char* const kHeaders[] = {"Variable", "Minimum Value",   "Maximum Value",    "Whole Numbers Only",
                                "Format",   "Math Expression", "Distinct Random #"};

// Lets Load read lists shorter than the variable count: a missing entry becomes the fallback.
template <typename T> T At(const std::vector<T>& list, size_t i, T fallback)
{
    return i < list.size() ? list[i] : fallback;
}

} // namespace

void VariableTableModel::Load(const questiontype& question)
{
    beginResetModel();
    m_rows.clear();
    for (size_t j = 0; j < size_t(question.VariableCount()); ++j) {
        Variable v;
        v.number = question.MRO4A_[j];
        v.minimum = At(question.MRO4B_, j, 0.0);
        v.maximum = At(question.MRO4C_, j, 0.0);
        v.wholeNumbersOnly = At(question.MRO4D_, j, true);
        v.format = At(question.MRO6F_, j, QString());
        v.expression = At(question.MRO6G_, j, QString());
        // A missing entry loads as distinct, unlike the false that a new Variable starts with.
        v.distinct = At(question.MRO5D_, j, true);
        m_rows.push_back(v);
    }
    endResetModel();
}

void VariableTableModel::Store(questiontype& question) const
{
    // The count is set before the loop writes index j of each list.
    question.SetVariableCount(int(m_rows.size()));
    for (size_t j = 0; j < m_rows.size(); ++j) {
        const Variable& v = m_rows[j];
        question.MRO4A_[j] = v.number;
        question.MRO4B_[j] = v.minimum;
        question.MRO4C_[j] = v.maximum;
        question.MRO4D_[j] = v.wholeNumbersOnly;
        question.MRO6F_[j] = v.format;
        question.MRO6G_[j] = v.expression;
        question.MRO5D_[j] = v.distinct;
    }
}

void VariableTableModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void VariableTableModel::Add(int number, bool distinct)
{
    // first = last = the current size, so exactly one row is announced at the end.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    Variable v;
    v.number = number;
    v.distinct = distinct;
    m_rows.push_back(v);
    endInsertRows();
}

int VariableTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent gets 0, which keeps the table flat.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VariableTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VariableTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Variable& v = m_rows[size_t(index.row())];
    // Check states exist only for Whole and Distinct. Those two columns give no display text,
    // through the default branch below.
    if (role == Qt::CheckStateRole) {
        if (index.column() == Whole)
            return v.wholeNumbersOnly ? Qt::Checked : Qt::Unchecked;
        if (index.column() == Distinct)
            return v.distinct ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Number:
        // A negative number shows as <BADANSWER>; number 3 shows as "<RNUM3>".
        return v.number < 0 ? QStringLiteral("<BADANSWER>") : QStringLiteral("<RNUM%1>").arg(v.number);
    case Minimum:
        return FloatToTextShortest(v.minimum);
    case Maximum:
        return FloatToTextShortest(v.maximum);
    case Format:
        // An empty format reads "None" for display but stays empty for editing.
        return role == Qt::DisplayRole && v.format.isEmpty() ? QStringLiteral("None") : v.format;
    case Expression:
        return v.expression;
    default:
        return {};
    }
}

bool VariableTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return false;
    Variable& v = m_rows[size_t(index.row())];
    if (role == Qt::CheckStateRole) {
        // Any value other than Qt::Checked counts as unchecked.
        const bool checked = value.toInt() == Qt::Checked;
        if (index.column() == Whole)
            v.wholeNumbersOnly = checked;
        else if (index.column() == Distinct)
            v.distinct = checked;
        else
            return false;
    } else if (role == Qt::EditRole) {
        // Number has no case here, so edits to it return false.
        switch (index.column()) {
        case Minimum:
            v.minimum = ToFloatLoose(value.toString());
            break;
        case Maximum:
            v.maximum = ToFloatLoose(value.toString());
            break;
        case Format:
            v.format = value.toString();
            break;
        case Expression:
            v.expression = value.toString();
            break;
        default:
            return false;
        }
    } else {
        return false;
    }
    // Emitted only after a field was actually set.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags VariableTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Whole and Distinct are checkable, Number is read-only, and every other column is editable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Whole || index.column() == Distinct)
        flags |= Qt::ItemIsUserCheckable;
    else if (index.column() != Number)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant VariableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < ColumnCount)
        return QString::fromLatin1(kHeaders[section]);
    // Vertical headers are 1-based, so row 0 shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return {};
}

QWidget* FormatDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Each format is added with itself as the item's data.
    auto* box = new QComboBox(parent);
    for (const QString& format : MathFormats())
        box->addItem(format, format);
    return box;
}

void FormatDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString format = index.data(Qt::EditRole).toString();
    // An empty format selects the "None" entry.
    SelectValue(static_cast<QComboBox*>(editor), format.isEmpty() ? QStringLiteral("None") : format);
}

void FormatDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Writes the chosen entry's data, which equals its text.
    model->setData(index, static_cast<QComboBox*>(editor)->currentData().toString(), Qt::EditRole);
}
