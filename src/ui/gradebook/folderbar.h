#pragma once

#include <QStringList>
#include <QToolBox>

class ClassEditSession;
class QListWidgetItem;

// The folder bar at the left of the gradebook editor: the first folder
// with the views and commands ("All Exams", "Planner", "E-Mail Grades",
// "Seating Chart", "Student Info", "Exam Scores"), then one folder per term
// with "All Categories" and one item per category.
class FolderBar : public QToolBox
{
    Q_OBJECT
public:
    FolderBar(ClassEditSession& session, QWidget* parent = nullptr);

    // Chooses an item as a click would: folder 0 is the first folder, 1..T
    // the terms. False when there is no such item.
    bool Choose(int folder, const QString& item);

signals:
    // An item of the first folder was chosen.
    void commandChosen(const QString& item);
    // A term's item: category 0 for "All Categories".
    void termChosen(int term, int category);

private:
    void Rebuild();
    QStringList Shape() const;

    ClassEditSession& m_session;
    QStringList m_shape;
};
