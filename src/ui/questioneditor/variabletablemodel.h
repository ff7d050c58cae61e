#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

struct questiontype;

// The random variables of a math question as a table: "Variable" (read
// only), "Minimum Value", "Maximum Value", "Whole Numbers Only", "Format",
// "Math Expression", "Distinct Random #".
class VariableTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Minimum, Maximum, Whole, Format, Expression, Distinct, ColumnCount };

    struct Variable
    {
        int number = 0;
        double minimum = 0;
        double maximum = 100;
        bool wholeNumbersOnly = true;
        QString format;
        QString expression;
        bool distinct = false;
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Load(const questiontype& question);
    // Writes the seven variable lists of the question.
    void Store(questiontype& question) const;
    void Clear();
    // A new row for variable n: 0 to 100, whole numbers, no format, no
    // expression.
    void Add(int number, bool distinct);
    const std::vector<Variable>& Variables() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Variable> m_rows;
};

// Edits the "Format" column with the list of formats.
class FormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
