#pragma once

#include <QDialog>
#include <QList>

class AppContext;
class QListWidget;
class QPushButton;
class classtype;

// "General Comments": which of the class's general comments apply to one
// student, kept as their numbers in the student's "General Notes" value.
class TGenNotesForm : public QDialog
{
    Q_OBJECT
public:
    TGenNotesForm(AppContext& context, classtype& doc, QWidget* parent = nullptr);

    // Lists the comments for student n (1-based), ticking the student's own.
    void Open(int student);
    // Open, then modal; true when OK stored a change.
    bool Run(int student);

    QListWidget* List() const { return m_list; }
    QPushButton* EditButton() const { return m_edit; }

    // Writes the ticked numbers, joined by "," without blanks, into the
    // student's value; true when it changed (the class is then modified).
    bool ApplyTicks();
    // Applies the ticks, opens the notes editor on the general comments at
    // the selected one, then lists them again.
    void EditComments();

    // Up to 200 numbers of a "General Notes" value.
    static QList<int> NoteNumbers(const QString& value);

signals:
    void classChanged();

private:
    void Fill();

    AppContext& m_context;
    classtype& m_doc;
    int m_student = 0;
    QListWidget* m_list;
    QPushButton* m_edit;
};
