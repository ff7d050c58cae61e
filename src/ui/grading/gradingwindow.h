#pragma once

#include "examlayout/layoutelement.h"
#include "grading/examlist.h"
#include "ui/grading/gradingsupport.h"

#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class AppContext;
struct GradingOverlay;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TestLayout;
class TestPageView;

// The handed-in exams of one test: the exam chooser (the grade summary
// first, then one entry per exam), the summary with the class statistics,
// each exam with its responses, grading the questions, deleting, printing
// and posting. Closing it saves the exam list.
//
// The summary and the exams are the test laid out as it prints, with the
// grading drawn over it by the test layout; pressing a question selects it,
// and pressing the selected question of an exam grades it.
class TGradingWindow : public QDialog
{
    Q_OBJECT
public:
    // `list` is a freshly merged exam list; `test` the test the exams took.
    TGradingWindow(AppContext& context, TestData list, const QString& testName, ExamTest test,
                   QWidget* parent = nullptr);

    QComboBox* Chooser() const { return m_chooser; }
    TestPageView* View() const { return m_view; }
    // The layout on show: the summary or the chosen exam.
    const TestLayout* Layout() const { return m_layout.get(); }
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
    // Opens "Grade Exam Question" for a question (both 0-based) of the exam shown.
    void GradeQuestion(int section, int question);
    // A press on the page: selects the question there, or grades it when
    // it was already selected on an exam.
    void PressItem(const LayoutItem& item);
    // True when no essay waits for grading, or the teacher goes on anyway.
    bool FindUngradedEssays(bool ask);
    void DeleteShown();
    void PrintGradedExams();
    void PostGrades();

    void done(int result) override;
    ~TGradingWindow() override;

private:
    void FillChooser();
    void ShowLayout(std::shared_ptr<const GradingOverlay> overlay);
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
    TestPageView* m_view;
    std::unique_ptr<TestLayout> m_layout;
    LayoutItem m_selected;
    QPointer<QDialog> m_ungraded;
};
