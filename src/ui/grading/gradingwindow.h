#pragma once

#include "grading/examlist.h"
#include "ui/grading/gradingsupport.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class AppContext;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;

// The handed-in exams of one test: the exam chooser (the grade summary
// first, then one entry per exam), the summary with the class statistics,
// each exam with its responses, grading the questions, deleting, printing
// and posting. Closing it saves the exam list.
class TGradingWindow : public QDialog
{
    Q_OBJECT
public:
    // `list` is a freshly merged exam list; `test` the test the exams took.
    TGradingWindow(AppContext& context, TestData list, const QString& testName, ExamTest test,
                   QWidget* parent = nullptr);

    QComboBox* Chooser() const { return m_chooser; }
    QTextBrowser* View() const { return m_view; }
    QLabel* FirstFieldLabel() const { return m_firstField; }
    QLabel* ScoreLabel() const { return m_score; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* PostButton() const { return m_post; }
    QPushButton* PrintButton() const { return m_print; }
    QListWidget* UngradedList() const;
    const TestData& List() const { return m_list; }
    const QString& TestName() const { return m_testName; }

    // Shows entry k of the chooser: 0 the summary, else the k-th exam.
    void Choose(int k);
    // Opens "Grade Exam Question" for a question of the exam shown.
    void GradeQuestion(int section, int question);
    // True when no essay waits for grading, or the teacher goes on anyway.
    bool FindUngradedEssays(bool ask);
    void DeleteShown();
    void PrintGradedExams();
    void PostGrades();

    void done(int result) override;

private:
    void FillChooser();
    void ShowLink(const QUrl& link);
    HandedInExam* ShownExam();
    void Save();
    void Reload();

    AppContext& m_context;
    TestData m_list;
    QString m_testName;
    ExamTest m_test;
    std::vector<int> m_exams; // list positions of the chooser's exams
    int m_shown = 0;
    QLabel* m_firstField;
    QComboBox* m_chooser;
    QPushButton* m_delete;
    QPushButton* m_post;
    QPushButton* m_print;
    QLabel* m_score;
    QTextBrowser* m_view;
    QPointer<QDialog> m_ungraded;
};
