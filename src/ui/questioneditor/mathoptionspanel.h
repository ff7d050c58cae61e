#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class VariableTableModel;
struct questiontype;

// The "Random Options" of a question: whether it uses random numbers, the
// answer expression and its format, how many random versions a test gets,
// the columns they are printed in, and the table of random variables.
class MathOptionsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit MathOptionsPanel(QWidget* parent = nullptr);

    // A new question's options: off, format "None", 1 version, "Automate".
    void Reset();
    void Load(const questiontype& question);
    // MRO1, MRO2, MRO2a, MRO3, PVIEW1 and the variable lists, as the
    // question is built. Without random numbers the answer expression is
    // kept only when asked (an essay corrected by it).
    void Store(questiontype& question, bool keepExpression) const;

    bool MathOn() const;
    QCheckBox* UseRandomNumbers() const { return m_use; }
    QLineEdit* AnswerExpression() const { return m_expression; }
    QComboBox* AnswerFormat() const { return m_format; }
    QComboBox* VersionCount() const { return m_versions; }
    QComboBox* Columns() const { return m_columns; }
    QTableView* VariableGrid() const { return m_grid; }
    VariableTableModel* Variables() const { return m_model; }

signals:
    void mathToggled(bool on);

private:
    void UpdateEnabled();

    QCheckBox* m_use;
    QLineEdit* m_expression;
    QComboBox* m_format;
    QComboBox* m_versions;
    QComboBox* m_columns;
    QTableView* m_grid;
    VariableTableModel* m_model;
};
