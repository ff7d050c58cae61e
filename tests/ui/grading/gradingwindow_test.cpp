// The grading window driven through its controls on the hand-ins of a
// small quiz: the summary with its statistics, each exam drawn over the
// test's layout, grading an essay, the over-maximum question, ungraded
// essays, deleting, printing and posting.

#include "gradingdesk.h"

#include "core/fileutil.h"
#include "examlayout/gradingoverlay.h"
#include "examlayout/layouttestsupport.h"
#include "examlayout/testlayout.h"
#include "exams/teststate.h"
#include "gradebook/classdocument.h"
#include "grading/examlist.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/grading/gradequestion.h"
#include "ui/grading/gradingoverlays.h"
#include "ui/grading/gradingprint.h"
#include "ui/grading/gradingwindow.h"
#include "ui/grading/postgrades.h"
#include "ui/online/onlinesession.h"
#include "ui/online/statusdialog.h"
#include "ui/testeditor/testpageview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Returns the chooser's item texts in order, so a test can compare the whole list in a single
// check.
QStringList ChooserEntries(const QComboBox* chooser)
{
    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i)
        entries << chooser->itemText(i);
    return entries;
}

// Reads the exam list back from disk, which shows what the window saved when it closed.
TestData SavedList(AppContext& context)
{
    TestData list;
    LoadExamList(list, context.Paths().exams);
    return list;
}

// The texts of a layout line by line: texts placed at one height of a page
// share a line, left to right.
QString LayoutText(const TestLayout& layout)
{
    std::vector<const LayoutElement*> texts;
    for (const LayoutElement& e : layout.Elements())
        if (e.shape == LayoutElement::Shape::Text && !e.text.isEmpty())
            texts.push_back(&e);
    // A stable sort keeps layout order for texts at exactly the same page, top and left.
    std::stable_sort(texts.begin(), texts.end(), [](const LayoutElement* a, const LayoutElement* b) {
        return std::tuple(a->page, a->rect.top(), a->rect.left()) <
               std::tuple(b->page, b->rect.top(), b->rect.left());
    });
    QString text;
    for (size_t i = 0; i < texts.size(); ++i) {
        // A space joins texts on the same page with an identical top and a newline separates all
        // others; for example, tops 10, 10 and 20 on one page give "a b\nc". The tops are compared
        // exactly, so texts even slightly apart start a new line.
        if (i > 0)
            text += texts[i - 1]->page == texts[i]->page && texts[i - 1]->rect.top() == texts[i]->rect.top()
                        ? u' '
                        : u'\n';
        text += texts[i]->text;
    }
    return text;
}

// The texts of one role placed for a question (1-based within section 1).
QStringList QuestionTexts(const TestLayout& layout, ElementRole role, int question)
{
    // Only section 1 is searched, and each text is trimmed so the padding around placed text does
    // not matter.
    QStringList texts;
    for (const LayoutElement& e : layout.Elements())
        if (e.role == role && e.item == LayoutItem::Question(1, question) && !e.text.isEmpty())
            texts << e.text.trimmed();
    return texts;
}

// The questions (1-based) whose answers are crossed out, one entry per cross.
std::vector<int> CrossedQuestions(const TestLayout& layout)
{
    // Entries follow the layout's element order, so a question crossed twice would appear twice.
    std::vector<int> crossed;
    for (const LayoutElement& e : layout.Elements())
        if (e.role == ElementRole::GradingCross && e.rect.height() < 0) // the rising stroke of each cross
            crossed.push_back(e.item.question);
    return crossed;
}

QStringList PdfPages(const QString& path)
{
    QProcess process;
    // pdftotext must be on the PATH; "-layout" keeps the printed columns and "-" sends the text to
    // standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished();
    // pdftotext ends each page with a form feed, so splitting on it leaves an empty last piece,
    // which is dropped.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Presses the left button on a question (1-based within section 1) of the page view.
void PressQuestion(TGradingWindow& window, int question)
{
    const ItemPlace place = window.Layout()->ItemRect(LayoutItem::Question(1, question));
    // A negative page means the question was not placed, and the click is skipped.
    ASSERT_GE(place.page, 0);
    // The view scrolls first, so the mapped rectangle lies inside the viewport and the click lands
    // on the page.
    window.View()->EnsureVisible(place.page, place.rect);
    const QRectF shown = window.View()->ViewRect(place.page, place.rect);
    // Clicks 200 pixels right of and 6 pixels below the question's shown top-left corner.
    QTest::mouseClick(window.View()->viewport(), Qt::LeftButton, {},
                      QPoint(int(shown.left() + 200), int(shown.top() + 6)));
}

// Each test gets a fresh desk with the quiz catalogued and its three hand-ins queued.
class GradingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desk.CatalogueQuiz();
        desk.QueueHandIns();
        // Clearing the prompter here means the prompts a test checks, and the answers it queues,
        // start from nothing.
        desk.prompter.Clear();
    }

    // Opens the window on the quiz and runs `drive` on it while it is open.
    void Open(const std::function<void(TGradingWindow&)>& drive)
    {
        bool opened = false;
        // Dialogs other than the window are ignored and stay Rejected, unless OnNextDialog has
        // wrapped this handler from inside `drive`.
        desk.onDialog = [&](QDialog& dialog) {
            auto* window = qobject_cast<TGradingWindow*>(&dialog);
            if (!window)
                return;
            opened = true;
            window->show();
            drive(*window);
            // The window is closed after `drive` unless it closed itself; closing runs the
            // window's save before Run returns.
            if (window->isVisible())
                window->close();
        };
        // The request reaches the window through the runDialog hook, so this call returns only
        // after `drive` has finished.
        FeatureDispatch::Of(desk.Ctx()).Run(desk.Ctx(), OpenGradedExamsRequest{QStringLiteral("Cells Quiz")});
        // If the window never opened, the prompter texts show which message stopped it.
        EXPECT_TRUE(opened) << desk.prompter.Texts().join('|').toStdString();
    }

    // A catalogued class with the students Ana Lopez and Ben Okafor; its path.
    QString CatalogueClass(const QString& name, const QString& file)
    {
        // The class file is placed in the gradebook catalogue folder and then catalogued under
        // `name`, so posting finds it.
        ClassDocument document(desk.Ctx().Catalogue(Category::Gbooks).Folder() + u'/' + file);
        document.New(desk.Ctx());
        classtype& doc = document.Class();
        doc.className = name;
        for (const char* student : {"Ana Lopez", "Ben Okafor"}) {
            studenttype entry;
            // Field 1 holds the student's name, which is what posting by name matches against.
            entry.SetField(1, QString::fromLatin1(student));
            doc.students.push_back(entry);
        }
        EXPECT_TRUE(document.Save(desk.Ctx()));
        desk.Catalogue(Category::Gbooks, {document.Path(), name, QString()});
        return document.Path();
    }

    // Post Grades from the window into the gradebooks only, by name.
    void PostByName(TGradingWindow& window)
    {
        // The handler and the prompt answer must be queued before the click, because the click
        // runs the options dialog and the ungraded-essay question straight away.
        OnNextDialog([&](QDialog& dialog) {
            auto* options = qobject_cast<TPostExams*>(&dialog);
            ASSERT_NE(options, nullptr);
            options->NameOnlyBox()->setChecked(true);
            dialog.accept();
        });
        desk.prompter.ThenNo(); // essays not graded: post anyway
        window.PostButton()->click();
    }

    // The quiz's scores in the class, "name=score" per named student; empty without its column.
    QStringList ClassScores(const QString& path)
    {
        ClassDocument back(path);
        EXPECT_TRUE(back.Load(desk.Ctx()));
        const int column = back.Class().ExamIndex(QStringLiteral("Cells Quiz"));
        QStringList scores;
        // The `column >= 1` guard yields an empty list when the quiz has no column in the class;
        // students with an empty name are skipped.
        for (int n = 1; column >= 1 && n <= back.Class().StudentCount(); ++n)
            if (!back.Class().StudentAt(n)->Field(1).isEmpty())
                scores << back.Class().StudentAt(n)->Field(1) + u'=' +
                              back.Class().StudentAt(n)->Score(column);
        return scores;
    }

    // "Print Out Hard Copy" to a PDF with the exams of these rows unticked;
    // the text of its pages.
    QStringList PrintToPdf(const std::vector<int>& unticked)
    {
        const QString pdf = desk.Path(QStringLiteral("graded.pdf"));
        // In place of a print dialog, the hook sends the output to `pdf`, which the lambda
        // captures by reference and uses only while this call runs.
        GradingHooksOf(desk.Ctx()).choosePrinter = [&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        Open([&](TGradingWindow& window) {
            OnNextDialog([&](QDialog& dialog) {
                auto* select = qobject_cast<TSelectExams*>(&dialog);
                ASSERT_NE(select, nullptr);
                // The selection list has one row per hand-in; `unticked` holds 0-based rows, so
                // {1} leaves out the second exam.
                EXPECT_EQ(select->List()->count(), 3);
                for (const int row : unticked)
                    select->List()->item(row)->setCheckState(Qt::Unchecked);
                dialog.accept();
            });
            desk.prompter.ThenNo(); // essays not graded: print anyway
            window.PrintButton()->click();
        });
        return PdfPages(pdf);
    }

    // While the window is open, the next grading dialog is driven by `drive`.
    void OnNextDialog(const std::function<void(QDialog&)>& drive)
    {
        // Installs a one-shot handler that puts the outer handler back before running `drive`;
        // later dialogs reach the outer handler again, and `drive` may itself chain another
        // OnNextDialog.
        auto outer = desk.onDialog;
        desk.onDialog = [this, drive, outer](QDialog& dialog) {
            // Replacing the handler ends this lambda's captures: copy them first.
            GradingDesk* self = &desk;
            const auto next = drive;
            self->onDialog = outer;
            next(dialog);
        };
    }

    GradingDesk desk;
};

TEST_F(GradingWindow, OpensOnTheScoredSummaryWithItsStatistics)
{
    Open([&](TGradingWindow& window) {
        // Index 0 is the summary and the next entries are the named students; the third hand-in
        // has no name and shows as "# 3".
        EXPECT_EQ(ChooserEntries(window.Chooser()),
                  (QStringList{"grade summary", "Ana Lopez", "Ben Okafor", "# 3"}));
        EXPECT_EQ(window.FirstFieldLabel()->text(), "Name:");
        EXPECT_EQ(window.DeleteButton()->text(), "Delete Entire EXAM");
        const QString summary = LayoutText(*window.Layout());
        EXPECT_TRUE(summary.contains("Class Statistics for Cells Quiz"));
        // Two of the three exams answered B, so 2 / 3 gives 66.67 %.
        EXPECT_TRUE(summary.contains("2 students ( 66.67 %) answered B.")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("1 student ( 33.33 %) answered C."));
        EXPECT_TRUE(summary.contains("0 students ( 0 %) answered A."));
        EXPECT_TRUE(summary.contains("1 student ( 33.33 %) answered False.")) << "of all exams of the test";
        EXPECT_TRUE(summary.contains("A. Mitochondria:"));
        const std::vector<int> exams = ExamsOfTest(window.List(), "Cells Quiz");
        ASSERT_EQ(exams.size(), 3u);
        // Each score is checked by the exam's position among the three hand-ins of this test.
        EXPECT_EQ(window.List().exams[size_t(exams[0])].score, 6);
        EXPECT_EQ(window.List().exams[size_t(exams[1])].score, 1);
        EXPECT_EQ(window.List().exams[size_t(exams[2])].score, 2);
    });
    // Opening merged the inbox into the saved list of three exams and removed the inbox file.
    EXPECT_FALSE(FileExists(desk.Ctx().Paths().tempAnswers)) << "the inbox was merged";
    EXPECT_EQ(SavedList(desk.Ctx()).exams.size(), 3u);
}

TEST_F(GradingWindow, ShowsAnExamWithItsResponsesAndCrosses)
{
    Open([&](TGradingWindow& window) {
        // Chooser index 2 is Ben Okafor, because index 0 is the summary.
        window.Choose(2);
        EXPECT_EQ(window.DeleteButton()->text(), "Delete This EXAM");
        EXPECT_EQ(window.ScoreLabel()->text(), "Score: 1 points");
        const TestLayout& layout = *window.Layout();
        const QString text = LayoutText(layout);
        // Ben scored 1 of the 2 + 1 + 2 + 5 + 1 = 11 points.
        EXPECT_TRUE(text.contains("Ben Okafor N/A   1/11")) << text.toStdString();
        EXPECT_TRUE(text.contains("Handed in at 02:40 PM on Tuesday December 22nd, 2026."))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Name: Ben Okafor")) << "the input value in its blank";
        EXPECT_EQ(QuestionTexts(layout, ElementRole::GradedResponse, 1), QStringList{"C"});
        EXPECT_EQ(QuestionTexts(layout, ElementRole::RealAnswer, 1), QStringList{"Real Answer: B"});
        EXPECT_EQ(QuestionTexts(layout, ElementRole::RealAnswer, 2), QStringList{"Real Answer: TRUE"});
        EXPECT_EQ(QuestionTexts(layout, ElementRole::GradedResponse, 3), (QStringList{"2", "2"}));
        EXPECT_EQ(QuestionTexts(layout, ElementRole::RealAnswer, 3), QStringList{"Real Answer: B. 1"});
        EXPECT_EQ(QuestionTexts(layout, ElementRole::GradedResponse, 4), QStringList{"I do not know"});
        EXPECT_EQ(QuestionTexts(layout, ElementRole::FillInAnswer, 5), QStringList{"Answer: 100"});
        EXPECT_EQ(QuestionTexts(layout, ElementRole::GradedResponse, 5), QStringList{"99"});
        // Question 4 is left out because essays are not marked right or wrong automatically.
        EXPECT_EQ(CrossedQuestions(layout), (std::vector<int>{1, 2, 3, 5}))
            << "B, True, matching 2 and the fill-in are wrong; the essay is graded by hand";
        EXPECT_EQ(QuestionTexts(layout, ElementRole::QuestionPoints, 4),
                  (QStringList{"(0 pts)", "of (5 pts)"}));
        // Ben got one of the two matching items right, so he earns 1 of its 2 points.
        EXPECT_EQ(QuestionTexts(layout, ElementRole::QuestionPoints, 3),
                  (QStringList{"(1 pt)", "of (2 pts)"}))
            << "one of two matching items";
    });
}

TEST_F(GradingWindow, GradesAnEssayWithAComment)
{
    Open([&](TGradingWindow& window) {
        // Index 1 is Ana Lopez, whose essay answer is "Cells make energy.".
        window.Choose(1);
        // The grading dialog handler is queued before the presses, because the second press opens
        // the dialog synchronously.
        OnNextDialog([&](QDialog& dialog) {
            auto* grade = qobject_cast<TGradeExamQuestion*>(&dialog);
            ASSERT_NE(grade, nullptr);
            EXPECT_EQ(grade->windowTitle(), "Grade Exam Question");
            EXPECT_EQ(grade->QuestionBox()->toPlainText(), "Why do cells need energy?");
            EXPECT_EQ(grade->AnswerBox()->toPlainText(), "Cells make energy.");
            EXPECT_EQ(grade->InformationBox()->toPlainText(), "Think of movement and growth.");
            EXPECT_EQ(grade->OutOfLabel()->text(), "out of 5 points");
            grade->PointsBox()->setValue(4);
            grade->CommentBox()->setPlainText("Good start.\nName one use.");
            // The Yes answers the "done grading" question asked when OK is pressed.
            desk.prompter.Then(Prompter::Answer::Yes); // done grading this item?
            grade->OkButton()->click();
            EXPECT_EQ(grade->result(), QDialog::Accepted);
        });
        // The first press on the essay selects it, the second grades it.
        PressQuestion(window, 4);
        EXPECT_EQ(window.Layout()->Selection(), LayoutItem::Question(1, 4));
        EXPECT_TRUE(desk.dialogs.size() == 1) << "only the window itself so far";
        PressQuestion(window, 4);
        EXPECT_EQ(desk.dialogs.back(), "Grade Exam Question");
        EXPECT_EQ(
            desk.prompter.Questions(),
            QStringList{"You have assigned 4 points to this essay.  Are you now done grading this item?"});
        // Ana's automatic 6 points plus the 4 essay points make 10.
        EXPECT_EQ(window.ScoreLabel()->text(), "Score: 10 points");
        const QString text = LayoutText(*window.Layout());
        EXPECT_TRUE(text.contains("#4 Graded Comments:\nGood start.\nName one use.")) << text.toStdString();
        EXPECT_EQ(QuestionTexts(*window.Layout(), ElementRole::QuestionPoints, 4),
                  (QStringList{"(4 pts)", "of (5 pts)"}));
    });
    // Closing saved the grading; rescoring keeps the teacher's points.
    const TestData saved = SavedList(desk.Ctx());
    // Ana is the first saved exam; her comment line break was saved as "\r\n".
    const HandedInExam& ana = saved.exams[0];
    EXPECT_EQ(ana.points[4], 4);
    EXPECT_EQ(ana.comments[4], "Good start.\r\nName one use.");
    EXPECT_TRUE(ana.graded[4]);
    // Reopening rescores the hand-ins, and the result stays 10 rather than falling back to 6.
    Open([&](TGradingWindow& window) { EXPECT_EQ(window.List().exams[0].score, 10); });
}

TEST_F(GradingWindow, OverTheMaximumAsksAndCancelKeepsNothing)
{
    Open([&](TGradingWindow& window) {
        // Ana again, whose score starts at 6.
        window.Choose(1);
        OnNextDialog([&](QDialog& dialog) {
            auto* grade = qobject_cast<TGradeExamQuestion*>(&dialog);
            ASSERT_NE(grade, nullptr);
            grade->PointsBox()->setValue(7);
            // Ticking done stops the "done grading" question, so only the over-maximum question is
            // asked.
            grade->DoneBox()->setChecked(true);
            // No sends the user back to the dialog; the second OK is then answered Yes and
            // accepts.
            desk.prompter.Then(Prompter::Answer::No);
            grade->OkButton()->click();
            EXPECT_NE(grade->result(), QDialog::Accepted) << "No goes back to the dialog";
            desk.prompter.Then(Prompter::Answer::Yes);
            grade->OkButton()->click();
            EXPECT_EQ(grade->result(), QDialog::Accepted);
        });
        // Section 0 and question 3 address the essay, whose maximum is 5.
        window.GradeQuestion(0, 3);
        EXPECT_EQ(
            desk.prompter.Questions().value(0),
            "You have assigned 7 points to this essay, which is more than the maximum points of 5 Are you "
            "sure you want to do this?");
        // The two prompts are the over-maximum question asked twice, once for each OK press.
        EXPECT_EQ(desk.prompter.Questions().size(), 2) << "marked done: no second question";
        // 6 + 7 = 13 points, allowed above the essay's maximum once confirmed.
        EXPECT_EQ(window.ScoreLabel()->text(), "Score: 13 points");

        OnNextDialog([&](QDialog& dialog) {
            auto* grade = qobject_cast<TGradeExamQuestion*>(&dialog);
            ASSERT_NE(grade, nullptr);
            grade->PointsBox()->setValue(1);
            grade->CancelButton()->click();
        });
        window.GradeQuestion(0, 3);
        EXPECT_EQ(window.ScoreLabel()->text(), "Score: 13 points") << "Cancel stores nothing";

        OnNextDialog([&](QDialog& dialog) {
            auto* grade = qobject_cast<TGradeExamQuestion*>(&dialog);
            ASSERT_NE(grade, nullptr);
            grade->PointsBox()->setValue(1);
            // The result is preset to -1 so the test can tell whether reject() actually closed the
            // dialog.
            grade->setResult(-1);
            // Rejecting with a changed value asks for confirmation; No keeps the dialog open, so
            // the result stays -1.
            desk.prompter.ThenNo(); // not sure: stays open
            grade->reject();
            EXPECT_EQ(grade->result(), -1);
            desk.prompter.ThenYes();
            grade->reject();
            EXPECT_EQ(grade->result(), QDialog::Rejected);
        });
        window.GradeQuestion(0, 3);
        // After the confirmed reject the points are discarded and the score stays at 13.
        EXPECT_EQ(window.ScoreLabel()->text(), "Score: 13 points");
    });
}

TEST_F(GradingWindow, ListsUngradedEssaysAndGoesBackToOne)
{
    Open([&](TGradingWindow& window) {
        // Without prompting, the call returns false and consumes no prompt answer.
        EXPECT_FALSE(window.FindUngradedEssays(false));
        desk.prompter.ThenNo(); // continue anyway
        // When prompting, answering No to continue makes the call return true.
        EXPECT_TRUE(window.FindUngradedEssays(true));
        desk.prompter.ThenYes(); // go back
        // Answering Yes to go back returns false and fills the window's ungraded list.
        EXPECT_FALSE(window.FindUngradedEssays(true));
        QListWidget* list = window.UngradedList();
        ASSERT_NE(list, nullptr);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->item(i)->text();
        EXPECT_EQ(entries, (QStringList{"Ana Lopez Question # 4", "Ben Okafor Question # 4"}))
            << "Cy Park left the essay blank";
        QString opened;
        OnNextDialog([&](QDialog& dialog) {
            opened = static_cast<TGradeExamQuestion&>(dialog).AnswerBox()->toPlainText();
        });
        // Clicking Ben's row (row 1) switches the chooser to his exam at index 2 and opens the
        // grading dialog on his essay.
        emit list->itemClicked(list->item(1));
        EXPECT_EQ(window.Chooser()->currentIndex(), 2);
        EXPECT_EQ(opened, "I do not know");
    });
}

TEST_F(GradingWindow, DeletesOneExamThenAll)
{
    Open([&](TGradingWindow& window) {
        window.Choose(2);
        // Declining leaves all four chooser entries: the summary and the three exams.
        desk.prompter.ThenNo();
        window.DeleteShown();
        EXPECT_EQ(window.Chooser()->count(), 4);
        desk.prompter.ThenYes();
        window.DeleteShown();
        EXPECT_EQ(desk.prompter.Questions().last(),
                  "Are you sure you want to delete this current students exam Ben Okafor?");
        // Once Ben is removed, the third hand-in is renumbered from "# 3" to "# 2" and the chooser
        // goes back to the summary.
        EXPECT_EQ(ChooserEntries(window.Chooser()), (QStringList{"grade summary", "Ana Lopez", "# 2"}));
        EXPECT_EQ(window.Chooser()->currentIndex(), 0);
    });
    EXPECT_EQ(SavedList(desk.Ctx()).exams.size(), 2u);
    Open([&](TGradingWindow& window) {
        // On the summary the delete button removes the entire exam, meaning every hand-in, and the
        // window closes with nothing left to show.
        desk.prompter.ThenYes();
        window.DeleteShown();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(SavedList(desk.Ctx()).exams.empty());
}

TEST_F(GradingWindow, PrintsTheChosenExamsOnAPageEach)
{
    // Unticking row 1 prints Ana's exam and the third one, one page each.
    const QStringList pages = PrintToPdf({1});
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Handed in at 09:05 AM on Monday December 21st, 2026."))
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Ana Lopez"));
    EXPECT_TRUE(pages[0].contains("Cells make energy."));
    // Spaces are removed before the check because pdftotext may space out the pieces of "#3".
    EXPECT_TRUE(QString(pages[1]).remove(u' ').contains("#3")) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains("December 23rd, 2026")) << pages[1].toStdString();
    EXPECT_FALSE(pages[1].contains("Grade")) << "no grading links on paper";
}

TEST_F(GradingWindow, APrintedExamShowsTheResponsesCrossesAndPoints)
{
    // Unticking rows 0 and 2 leaves only Ben's exam, which should print on a single page.
    const QStringList pages = PrintToPdf({0, 2});
    ASSERT_EQ(pages.size(), 1);
    // pdftotext keeps each printed line; the runs of blanks between the
    // pieces of a line vary with the page.
    QStringList lines;
    for (const QString& line : pages[0].split(u'\n'))
        lines << line.simplified();
    const auto has = [&](const QString& wanted) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.contains(wanted); });
    };
    // The printed page carries the same texts that the on-screen layout test checks for Ben.
    for (const char* wanted :
         {"Ben Okafor N/A 1/11", "Handed in at 02:40 PM on Tuesday December 22nd, 2026.", "Name: Ben Okafor",
          "Real Answer: B", "Real Answer: TRUE", "Real Answer: B. 1", "I do not know", "Answer: 100",
          "(0 pts)", "of (5 pts)", "(1 pt)", "of (2 pts)"})
        EXPECT_TRUE(has(QString::fromUtf8(wanted))) << wanted << "\n" << pages[0].toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith("C 1.");
    })) << "the chosen letter in the blank before the first question";
}

TEST_F(GradingWindow, ACrosswordShowsTheStudentsLettersByClue)
{
    // This test builds the layout directly with a grading overlay, without opening the window.
    testtype test;
    test.TestName = QStringLiteral("Words");
    auto section = std::make_unique<sectiontype>();
    section->questions.push_back(layouttest::CatAndCowCrossword());
    test.sections.push_back(std::move(section));
    // Sub numbers count the clues in reading order: 1 is CAT, 2 is COW.
    HandedInExam exam;
    exam.testName = test.TestName;
    // Both responses belong to question 1: "cow" to clue 2 and "cab" to clue 1.
    exam.items = {1, 1};
    exam.subs = {2, 1};
    exam.responses = {QStringLiteral("cow"), QStringLiteral("cab")};
    exam.AlignResponses();
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    options.grading = ExamOverlay(desk.Ctx(), exam, QStringLiteral("# 1"), test);
    const TestLayout layout(test, options);
    // CAB and COW share the C at (1, 1); the wrong B is kept in the grid as the student wrote it.
    const std::map<std::pair<int, int>, QString> expected = {
        {{1, 1}, "C"}, {{1, 2}, "A"}, {{1, 3}, "B"}, {{2, 1}, "O"}, {{3, 1}, "W"}};
    EXPECT_EQ(layouttest::GridLetters(layout), expected);
    EXPECT_EQ(layouttest::TextsOf(layout, ElementRole::RealAnswer),
              QStringList({"  Real Answer: CAT", "  Real Answer: COW"}));
    for (const LayoutElement& e : layout.Elements())
        if (e.role == ElementRole::RealAnswer)
            EXPECT_EQ(e.colour == QColor(Qt::black), e.text.endsWith("COW")) << "only the wrong word in red";
}

TEST_F(GradingWindow, AddsTheTestToTheChosenGradebooks)
{
    ClassDocument science(desk.Ctx().Catalogue(Category::Gbooks).Folder() + QStringLiteral("/SCI.CSF"));
    science.New(desk.Ctx());
    science.Class().className = QStringLiteral("Science");
    ASSERT_TRUE(science.Save(desk.Ctx()));
    desk.Catalogue(Category::Gbooks, {science.Path(), QStringLiteral("Science"), QString()});
    // "Gone" is catalogued without a file, which triggers the load error message and is then
    // skipped.
    desk.Catalogue(Category::Gbooks, {desk.Path("GONE.CSF"), QStringLiteral("Gone"), QString()});
    CurrentTestDocument(desk.Ctx()).Test() = CellsQuiz();
    desk.onDialog = [](QDialog& dialog) {
        auto* picker = qobject_cast<TSelectClasses*>(&dialog);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->Prompt()->text(), "Select Classes to Add Exam to Gradebook...");
        // The picker's rows are all ticked, including the missing class.
        for (int row = 0; row < picker->List()->count(); ++row)
            picker->List()->item(row)->setCheckState(Qt::Checked);
        dialog.accept();
    };
    const FeatureResult result =
        FeatureDispatch::Of(desk.Ctx())
            .Run(desk.Ctx(), AddExamToGradebookRequest{QStringLiteral("Cells Quiz")});
    EXPECT_TRUE(result.done);
    EXPECT_EQ(desk.prompter.Messages(),
              (QStringList{"Could not load class file Gone", "Done adding exam to gradebooks."}));
    ClassDocument back(science.Path());
    ASSERT_TRUE(back.Load(desk.Ctx()));
    const int column = back.Class().ExamIndex(QStringLiteral("Cells Quiz"));
    ASSERT_GE(column, 1);
    EXPECT_EQ(back.Class().ExamFieldValue(column, QStringLiteral("Test Style")), "Normal");
    // Max Points is the quiz total 2 + 1 + 2 + 5 + 1 = 11; adding a test gives it the "Normal"
    // style.
    EXPECT_EQ(back.Class().ExamFieldValue(column, QStringLiteral("Max Points")), "11");
}

TEST_F(GradingWindow, PostsGradesIntoTheGradebookAndShowsTheResult)
{
    const QString science = CatalogueClass(QStringLiteral("Science"), QStringLiteral("SCI.CSF"));
    QStringList statuses;
    // Records every progress dialog as "title|status" so the test can check which classes were
    // loaded.
    GradingHooksOf(desk.Ctx()).progressShown = [&](TStatusDialog& box) {
        statuses << box.windowTitle() + u'|' + box.StatusLabel()->text();
    };
    QStringList resultRows;
    Open([&](TGradingWindow& window) {
        OnNextDialog([&](QDialog& dialog) {
            auto* options = qobject_cast<TPostExams*>(&dialog);
            ASSERT_NE(options, nullptr);
            EXPECT_TRUE(options->GradebookBox()->isChecked());
            EXPECT_TRUE(options->MailBox()->isChecked());
            options->MailBox()->setChecked(false);
            options->NameOnlyBox()->setChecked(true);
            EXPECT_FALSE(options->Warning()->isHidden());
            dialog.accept();
            // Nested inside the options handler: after the options are accepted, the next dialog
            // shown is the result table.
            OnNextDialog([&](QDialog& shown) {
                auto* result = qobject_cast<TPostResult*>(&shown);
                ASSERT_NE(result, nullptr);
                for (int row = 0; row < result->Table()->rowCount(); ++row)
                    resultRows << result->Table()->item(row, 0)->text() + u'|' +
                                      result->Table()->item(row, 1)->text() + u'|' +
                                      result->Table()->item(row, 2)->text();
            });
        });
        desk.prompter.ThenNo(); // essays not graded: post anyway
        window.PostButton()->click();
        EXPECT_TRUE(window.List().exams[0].gradebookInLastPost) << "the window holds the posted list";
    });
    // Ana and Ben are ticked as posted; Cy Park has no name in the class, so his row has no tick.
    EXPECT_EQ(resultRows, (QStringList{"Ana Lopez|\u2714|", "Ben Okafor|\u2714|", "Cy Park||"}));
    EXPECT_EQ(statuses, QStringList{"Processing Post...|Loading Science"});
    ClassDocument back(science);
    ASSERT_TRUE(back.Load(desk.Ctx()));
    const int column = back.Class().ExamIndex(QStringLiteral("Cells Quiz"));
    ASSERT_GE(column, 1);
    // Posting grades marks the column "Fixed", while adding the test alone gives "Normal".
    EXPECT_EQ(back.Class().ExamFieldValue(column, QStringLiteral("Test Style")), "Fixed");
    QStringList scores;
    for (int n = 1; n <= back.Class().StudentCount(); ++n)
        scores << back.Class().StudentAt(n)->Field(1) + u'=' + back.Class().StudentAt(n)->Score(column);
    EXPECT_TRUE(scores.contains("Ana Lopez=6")) << scores.join(',').toStdString();
    EXPECT_TRUE(scores.contains("Ben Okafor=1"));
    const TestData saved = SavedList(desk.Ctx());
    EXPECT_TRUE(saved.exams[0].gradebookInLastPost);
    EXPECT_FALSE(saved.exams[0].postedToGradebook) << "no server reply confirmed it";
}

TEST_F(GradingWindow, CancelStopsThePostBeforeTheNextClass)
{
    const QString first = CatalogueClass(QStringLiteral("Science"), QStringLiteral("SCI.CSF"));
    const QString second = CatalogueClass(QStringLiteral("Biology"), QStringLiteral("BIO.CSF"));
    GradingHooksOf(desk.Ctx()).progressShown = [](TStatusDialog& box) {
        // Cancelling when Biology starts to load lets Science finish first, so Science keeps its
        // grades.
        if (box.StatusLabel()->text() == "Loading Biology")
            box.CancelButton()->click();
    };
    Open([&](TGradingWindow& window) { PostByName(window); });
    EXPECT_EQ(ClassScores(first), (QStringList{"Ana Lopez=6", "Ben Okafor=1"}));
    EXPECT_EQ(ClassScores(second), QStringList()) << "not posted into";
    EXPECT_TRUE(desk.prompter.Messages().contains(
        "Posting was cancelled: the classes posted so far keep the grades, and no e-mail was sent."))
        << desk.prompter.Messages().join('|').toStdString();
    EXPECT_FALSE(desk.prompter.Messages().contains("No students to email to.")) << "nothing was sent";
}

TEST_F(GradingWindow, PostGradesWaitsWhileAClassIsOpenInTheGradebook)
{
    const QString science = CatalogueClass(QStringLiteral("Science"), QStringLiteral("SCI.CSF"));
    QFile file(science);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The session now reports the editor state that posting treats as an open gradebook, so
    // posting stops before it writes anything.
    OnlineSession::Of(desk.Ctx()).SetEditorState([] { return OnlineSession::EditorState{true, true}; });
    Open([&](TGradingWindow& window) { PostByName(window); });
    EXPECT_TRUE(desk.prompter.Messages().contains(
        "Please close the gradebook before posting grades; the grades were not posted."));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The class file's bytes must match what was read before posting.
    EXPECT_EQ(file.readAll(), before) << "the class file is left to the gradebook";
    EXPECT_FALSE(SavedList(desk.Ctx()).exams[0].gradebookInLastPost);
}

TEST_F(GradingWindow, AnUncataloguedTestOffersToDeleteItsExams)
{
    // The Yes answers the offer to delete the grades; since no exam has this test's name, the
    // saved list keeps all three.
    desk.prompter.ThenYes();
    FeatureDispatch::Of(desk.Ctx()).Run(desk.Ctx(), OpenGradedExamsRequest{QStringLiteral("Lost Test")});
    EXPECT_EQ(
        desk.prompter.Texts(),
        (QStringList{"Sorry, could not read the exam name, Lost Test, to be able to display graded exams "
                     "for Lost Test.",
                     "Would you like to delete the grades exams for Lost Test?"}));
    EXPECT_EQ(SavedList(desk.Ctx()).exams.size(), 3u) << "no exam of that name";
}

TEST_F(GradingWindow, ChoosesTheTestFromTheList)
{
    // The window itself is not a TSelectGradedExam, so it returns here and stays Rejected, closing
    // at once.
    desk.onDialog = [](QDialog& dialog) {
        auto* select = qobject_cast<TSelectGradedExam*>(&dialog);
        if (!select)
            return;
        EXPECT_EQ(select->List()->count(), 1);
        select->List()->setCurrentRow(0);
        dialog.accept();
    };
    // An empty test name makes the feature ask which graded test to open first.
    EXPECT_TRUE(OpenGradedExams(desk.Ctx(), QString(), nullptr));
    // The selection dialog comes first, then the window titled after the chosen test.
    EXPECT_EQ(desk.dialogs,
              (std::vector<QString>{"Select EXAM To Review Grades", "Graded Exams - Cells Quiz"}));
    EXPECT_EQ(FeatureDispatch::Of(desk.Ctx()).GradedExamTestNames(desk.Ctx()), QStringList{"Cells Quiz"});
}

} // namespace
