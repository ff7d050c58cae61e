/*
 * Shows one test's handed-in exams for grading. m_list holds the whole exam list, m_exams maps
 * chooser entries 1..n to positions in that list, and m_shown is the entry on show, with 0 meaning
 * the class summary. Choose rescores and passes an overlay to ShowLayout, which builds a fresh
 * TestLayout for the page view to paint. Page presses go through PressItem to GradeQuestion, which
 * runs Choose again. Printing and posting first check for ungraded essays, and every close saves
 * the list and the settings.
 */
#include "ui/grading/gradingwindow.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "examlayout/gradingoverlay.h"
#include "examlayout/testlayout.h"
#include "grading/scoring.h"
#include "ui/grading/gradequestion.h"
#include "ui/grading/gradingoverlays.h"
#include "ui/grading/gradingprint.h"
#include "ui/grading/postgrades.h"
#include "ui/testeditor/testpageview.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Both indexes are 0-based. Either one out of range gives nullptr, which GradeQuestion takes as
// nothing to grade.
const questiontype* QuestionAt(const testtype& test, int section, int question)
{
    if (section < 0 || section >= test.SectionCount())
        return nullptr;
    const sectiontype& s = *test.sections[size_t(section)];
    return question >= 0 && question < s.QuestionCount() ? s.questions[size_t(question)].get() : nullptr;
}

// The printed number of a question: questions only are counted.
int PrintedNumber(const testtype& test, int section, int question)
{
    // Sums the questions of the earlier sections, then adds the 1-based position. With sections of
    // 3 and 4 questions, section 1 question 2 prints as 3 + 2 + 1 = 6.
    int number = 0;
    for (int s = 0; s < section; ++s)
        number += test.sections[size_t(s)]->QuestionCount();
    return number + question + 1;
}

// choice is the exam's chooser entry (1-based, as Choose takes it). section and question are
// 0-based, as GradeQuestion takes them.
struct UngradedEssay
{
    int choice;
    int section;
    int question;
};

// "Questions Not Graded Yet": stays on top; clicking an entry goes back to
// grade that question.
class TQuestionsNotGraded : public QDialog
{
public:
    TQuestionsNotGraded(QWidget* parent)
        : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), list(new QListWidget)
    {
        setWindowTitle(QStringLiteral("Questions Not Graded Yet"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("The following questions have not been graded yet.")));
        layout->addWidget(list);
        layout->addWidget(
            new QLabel(QStringLiteral("You may click an item to go back to grade the question.")));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(360, 300);
    }
    QListWidget* list;
};

} // namespace

// Answer statistics are built before the chooser is filled and entry 0 is shown, so the first
// summary already has them.
TGradingWindow::TGradingWindow(AppContext& context, TestData list, const QString& testName, ExamTest test,
                               QWidget* parent)
    : QDialog(parent), m_context(context), m_list(std::move(list)), m_testName(testName),
      m_test(std::move(test)), m_firstField(new QLabel), m_chooser(new QComboBox),
      m_delete(new QPushButton(QStringLiteral("Delete Entire EXAM"))),
      m_post(new QPushButton(QStringLiteral("Post Grades"))),
      m_print(new QPushButton(QStringLiteral("Print Out Hard Copy"))), m_score(new QLabel),
      m_view(new TestPageView)
{
    setWindowTitle(QStringLiteral("Graded Exams - ") + testName);
    const QString first =
        m_test.test.inputRequests.isEmpty() ? QString() : m_test.test.inputRequests.constFirst();
    m_firstField->setText((first.isEmpty() ? QStringLiteral("FirstField") : first) + u':');

    auto* group = new QGroupBox;
    auto* row = new QHBoxLayout(group);
    row->addWidget(m_firstField);
    m_chooser->setMinimumWidth(200);
    row->addWidget(m_chooser);
    row->addWidget(m_delete);
    row->addSpacing(24);
    auto* note =
        new QLabel(QStringLiteral("<b>When you are done:</b><br>Save Grades to GradeBook and/or Send "
                                  "Graded Exams to Students!"));
    row->addWidget(note);
    row->addWidget(m_post);
    row->addWidget(m_print);
    row->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_score);
    layout->addWidget(m_view, 1);
    m_view->SetPagePainter([this](QPainter& painter, int page) {
        if (m_layout)
            m_layout->DrawPage(painter, page);
    });
    connect(m_view, &TestPageView::PagePressed, this, [this](int page, const QPointF& point) {
        if (m_layout)
            PressItem(m_layout->HitTest(page, point));
    });

    BuildAnswerStats(m_list, m_testName, m_test.test);
    FillChooser();
    // activated fires only when the user picks an entry, so Choose's own setCurrentIndex does not
    // call Choose again.
    connect(m_chooser, &QComboBox::activated, this, &TGradingWindow::Choose);
    connect(m_delete, &QPushButton::clicked, this, &TGradingWindow::DeleteShown);
    connect(m_post, &QPushButton::clicked, this, &TGradingWindow::PostGrades);
    connect(m_print, &QPushButton::clicked, this, &TGradingWindow::PrintGradedExams);
    Choose(0);
    resize(900, 700);
}

TGradingWindow::~TGradingWindow() = default;

QListWidget* TGradingWindow::UngradedList() const
{
    auto* window = static_cast<TQuestionsNotGraded*>(m_ungraded.data());
    return window ? window->list : nullptr;
}

void TGradingWindow::FillChooser()
{
    m_exams = ExamsOfTest(m_list, m_testName);
    m_chooser->clear();
    m_chooser->addItem(QStringLiteral("grade summary"));
    // Exam k of m_exams is chooser entry k + 1, and its label uses that same 1-based number.
    for (size_t k = 0; k < m_exams.size(); ++k)
        m_chooser->addItem(ExamLabel(m_list.exams[size_t(m_exams[k])], int(k) + 1));
}

HandedInExam* TGradingWindow::ShownExam()
{
    // Entry 0 (the summary) and any entry past the exams give nullptr. Entry k gives the list exam
    // at m_exams[k - 1].
    if (m_shown < 1 || size_t(m_shown) > m_exams.size())
        return nullptr;
    return &m_list.exams[size_t(m_exams[size_t(m_shown - 1)])];
}

void TGradingWindow::Choose(int k)
{
    // k may equal the exam count because entry 0 is the summary: with 4 exams, 0 to 4 are valid.
    if (k < 0 || size_t(k) > m_exams.size()) {
        m_context.GetPrompter().Inform(QStringLiteral("Could not get exam."));
        return;
    }
    m_shown = k;
    m_chooser->setCurrentIndex(k);
    // The summary rescores every exam of the test, while an exam entry rescores only that exam.
    // Either way, grades just given show at once.
    if (k == 0) {
        ScoreTestExams(m_list, m_testName, m_test.test);
        m_delete->setText(QStringLiteral("Delete Entire EXAM"));
        m_score->clear();
        ShowLayout(SummaryOverlay(m_context, m_list, m_testName, m_test.test));
        return;
    }
    HandedInExam& exam = *ShownExam();
    ScoreExam(exam, m_test.test);
    m_delete->setText(QStringLiteral("Delete This EXAM"));
    m_score->setText(QStringLiteral("Score: ") + FloatToTextGeneral(exam.score).left(5) +
                     QStringLiteral(" points"));
    ShowLayout(ExamOverlay(m_context, exam, ExamLabel(exam, m_shown), m_test.test));
}

void TGradingWindow::ShowLayout(std::shared_ptr<const GradingOverlay> overlay)
{
    // A new layout is built each time, with the selection carried over, so a selected question
    // stays marked after rescoring.
    LayoutOptions options;
    options.target = LayoutTarget::Screen;
    options.grading = std::move(overlay);
    m_layout = std::make_unique<TestLayout>(m_test.test, options);
    m_layout->SetSelection(m_selected);
    m_view->SetPages(m_layout->PageSizePx(), m_layout->PageCount());
    m_view->viewport()->update();
}

void TGradingWindow::PressItem(const LayoutItem& item)
{
    // A press on anything other than a question clears the selection. A second press on the
    // selected question grades it, but only while an exam is shown. Layout items are 1-based,
    // hence the - 1.
    if (item.kind != LayoutItem::Kind::Question) {
        m_selected = {};
    } else if (item == m_selected && ShownExam()) {
        GradeQuestion(item.section - 1, item.question - 1);
        return;
    } else {
        m_selected = item;
    }
    if (m_layout)
        m_layout->SetSelection(m_selected);
    m_view->viewport()->update();
}

void TGradingWindow::GradeQuestion(int section, int question)
{
    HandedInExam* exam = ShownExam();
    const questiontype* q = QuestionAt(m_test.test, section, question);
    if (!exam || !q)
        return;
    TGradeExamQuestion dialog(m_context, *exam, *q, ItemNumber(m_test.test, section, question), this);
    // The question is selected before the dialog runs, so it stays marked in the layout that
    // Choose rebuilds. The scroll position is saved before Choose and set back after it, so the
    // view stays where it was.
    m_selected = LayoutItem::Question(section + 1, question + 1);
    RunGradingDialog(m_context, dialog);
    const int scroll = m_view->verticalScrollBar()->value();
    Choose(m_shown);
    m_view->verticalScrollBar()->setValue(scroll);
}

bool TGradingWindow::FindUngradedEssays(bool ask)
{
    std::vector<UngradedEssay> found;
    QStringList entries;
    // An essay counts as ungraded only when the exam has a response to it whose graded flag is
    // missing or false. Unanswered essays are skipped.
    for (size_t k = 0; k < m_exams.size(); ++k) {
        const HandedInExam& exam = m_list.exams[size_t(m_exams[k])];
        for (int s = 0; s < m_test.test.SectionCount(); ++s) {
            const sectiontype& section = *m_test.test.sections[size_t(s)];
            for (int q = 0; q < section.QuestionCount(); ++q) {
                if (section.questions[size_t(q)]->QT != kEssay)
                    continue;
                const int r = FindResponse(exam, ItemNumber(m_test.test, s, q));
                if (r < 0 || (size_t(r) < exam.graded.size() && exam.graded[size_t(r)]))
                    continue;
                found.push_back({int(k) + 1, s, q});
                entries << ExamLabel(exam, int(k) + 1) + QStringLiteral(" Question # ") +
                               QString::number(PrintedNumber(m_test.test, s, q));
            }
        }
    }
    if (found.empty())
        return true;
    // Without ask, the result is only reported.
    if (!ask)
        return false;
    // No means continue anyway, so true. Yes opens the list and returns false, so the print or
    // post stops.
    if (!m_context.GetPrompter().AskYesNo(QStringLiteral(
            "There are essay questions that have not been graded yet.  Would you like to go back "
            "to edit these questions? (YES=Go back to finish grading; NO=Continue Anyway)")))
        return true;
    // Only one list exists at a time: a window from an earlier check is closed, and deleted,
    // first.
    if (m_ungraded)
        m_ungraded->close();
    auto* window = new TQuestionsNotGraded(this);
    window->list->addItems(entries);
    // found is copied into the handler, and entries were added in the same order, so a clicked row
    // indexes its essay. Choose runs first so GradeQuestion sees that exam as shown.
    connect(window->list, &QListWidget::itemClicked, this, [this, window, found](QListWidgetItem* item) {
        const UngradedEssay& essay = found[size_t(window->list->row(item))];
        Choose(essay.choice);
        GradeQuestion(essay.section, essay.question);
    });
    m_ungraded = window;
    window->show();
    return false;
}

void TGradingWindow::DeleteShown()
{
    Prompter& ask = m_context.GetPrompter();
    if (HandedInExam* exam = ShownExam()) {
        if (!ask.AskYesNoDefaultNo(
                QStringLiteral("Are you sure you want to delete this current students exam ") +
                ExamLabel(*exam, m_shown) + QStringLiteral("?")))
            return;
        // m_exams still holds the count from before the delete, so a size of 1 means the last exam
        // just went and the window closes. Otherwise the chooser is rebuilt, because later entries
        // have moved up by one.
        DeleteExamOfTest(m_list, m_testName, m_shown - 1);
        if (m_exams.size() == 1) {
            done(QDialog::Accepted);
            return;
        }
        FillChooser();
        Choose(0);
        return;
    }
    if (!ask.AskYesNoDefaultNo(
            QStringLiteral("Are you sure you want to delete ALL THE EXAMS for this test?  All of "
                           "the exam data for every student taking this exam will be deleted "
                           "if you click Yes.")))
        return;
    DeleteTestExams(m_list, m_testName);
    done(QDialog::Accepted);
}

void TGradingWindow::PrintGradedExams()
{
    if (!FindUngradedEssays(true))
        return;
    PrintExams(m_context, m_list, m_testName, m_test.test, this);
}

void TGradingWindow::PostGrades()
{
    if (!FindUngradedEssays(true))
        return;
    // The list is saved first so the post, which merges a fresh list, sees the grades given in
    // this window.
    Save();
    PostExamGrades(m_context, m_testName, this);
    // The post wrote its own flags into the list file; the window goes on
    // from that list, so closing never writes older flags over them.
    Reload();
}

void TGradingWindow::Reload()
{
    TestData fresh;
    if (!FreshExamList(m_context, fresh))
        return;
    m_list = std::move(fresh);
    BuildAnswerStats(m_list, m_testName, m_test.test);
    const int shown = m_shown;
    FillChooser();
    // The same entry is shown again if it still exists. With entry 3 shown but only 2 exams left,
    // the summary is shown.
    Choose(size_t(shown) <= m_exams.size() ? shown : 0);
}

void TGradingWindow::Save()
{
    if (const Status saved = SaveExamList(m_list, m_context.Paths().exams); !saved)
        m_context.GetPrompter().Inform(saved.Error());
    if (const Status settings = SaveSettings(m_context); !settings)
        m_context.GetPrompter().Inform(settings.Error());
}

void TGradingWindow::done(int result)
{
    // This runs on every close, cancel included, so every way out saves.
    if (m_ungraded)
        m_ungraded->close();
    Save();
    QDialog::done(result);
}
