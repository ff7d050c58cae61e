#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "Add Student?": what to do with an imported student whose name the class
// already has.
class TDupeStudForm : public QDialog
{
    Q_OBJECT
public:
    enum Answer { Skip = 1, Overwrite = 2, AddNew = 3 };
    struct Choice
    {
        Answer answer = Skip;
        bool reuse = false; // the same answer for every further duplicate
    };

    explicit TDupeStudForm(QWidget* parent = nullptr);

    // Shows the name; nothing is answered yet.
    void Open(const QString& name);
    // Open, then modal. Closing the window imports nothing.
    Choice Ask(const QString& name);
    Choice Result() const { return m_choice; }

    QPushButton* Button(Answer answer) const;
    QCheckBox* ReuseBox() const { return m_reuse; }

private:
    void Answered(Answer answer);

    QLabel* m_name;
    QPushButton* m_skip;
    QPushButton* m_overwrite;
    QPushButton* m_addNew;
    QCheckBox* m_reuse;
    Choice m_choice;
};
