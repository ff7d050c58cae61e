#pragma once

#include <QDialog>
#include <QString>

class AppContext;
class QListWidget;
class QWidget;

// "Select EXAM To Review Grades": the tests that handed-in exams refer to.
class TSelectGradedExam : public QDialog
{
    Q_OBJECT
public:
    TSelectGradedExam(const QStringList& names, QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    QString Chosen() const;

private:
    QListWidget* m_list;
};

// The grading window of a test's handed-in exams (with an empty name, the
// teacher picks the test first). False when nothing was opened.
bool OpenGradedExams(AppContext& context, const QString& testName, QWidget* parent);

// "Add this exam to Gradebook": the current test as an exam column of the
// classes the teacher ticks.
bool AddExamToGradebooks(AppContext& context, QWidget* parent);

// Opening graded exams, adding an exam to gradebooks, and the exam names of
// the main window's "Graded Exams" page from the merged exam list.
void RegisterGrading(AppContext& context, QWidget* owner);
