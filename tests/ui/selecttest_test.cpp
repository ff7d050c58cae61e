// "Open Test" and the "Select File" dialog of the class picker: each
// command's messages, what reaches the test editor, and that deleting a test
// from "Open Test" asks first and keeps tests with graded exams.

#include "core/fileioobj.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/selecttest.h"
#include "ui/widgets/messageboxprompter.h"
#include "ui/widgets/selectfiledialog.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each case builds a fresh folder so a deletion in one case cannot change the next. The folder
// holds two catalogued tests. Row 0 is "Lost", added with false, whose open reports the file
// cannot be found. Row 1 is "Midterm  ", whose path stands in for "%1".
TEST(OpenTestDialog, EachCommandWithItsMessages)
{
    // One row of the table: the row to select (-1 for none), the command to run, the Yes/No
    // answers queued in order, the file the browse returns, the prompter texts expected, the
    // features requested and the number of tests left.
    struct Case
    {
        const char* name;
        int selectRow;
        // Called as (dialog.*c.command)(), so each case can pick OpenSelected, CreateNewTest,
        // BrowseForTest or DeleteSelected.
        void (TSelectTest::*command)();
        std::vector<bool> answers;
        QString chosenFile; // "%1": the second test's file, "%gone": a missing file
        QStringList texts;
        QList<Feature> features;
        // Checked against both the catalogue count and the page's row count, so a confirmed delete
        // must shrink both from 2 to 1.
        int remaining;
    };
    // The delete question keeps both trailing spaces of "Midterm  ", so the name is shown exactly
    // as stored.
    const Case cases[] = {
        {"ok without a selection",
         -1,
         &TSelectTest::OpenSelected,
         {},
         {},
         {"No test is selected, please select one first."},
         {},
         2},
        {"ok on a missing file",
         0,
         &TSelectTest::OpenSelected,
         {},
         {},
         {"This file cannot be found."},
         {},
         2},
        {"ok", 1, &TSelectTest::OpenSelected, {}, {}, {}, {Feature::SwitchTest}, 2},
        {"create a new test", -1, &TSelectTest::CreateNewTest, {}, {}, {}, {Feature::NewTest}, 2},
        {"browse for a missing file",
         -1,
         &TSelectTest::BrowseForTest,
         {},
         "%gone",
         {"Sorry, %gone could not be found."},
         {},
         2},
        {"browse", -1, &TSelectTest::BrowseForTest, {}, "%1", {}, {Feature::SwitchTest}, 2},
        {"delete, answered No",
         1,
         &TSelectTest::DeleteSelected,
         {false},
         {},
         {"Are you sure you want to delete Midterm  ?"},
         {},
         2},
        {"delete, answered Yes",
         1,
         &TSelectTest::DeleteSelected,
         {true},
         {},
         {"Are you sure you want to delete Midterm  ?",
          "Midterm was moved to the trash, from where it can be restored:\n%1"},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestFolder f;
        // Recording is switched on before any command runs, so CalledFeatures() holds every
        // feature the dialog asks for.
        f.RecordAllFeatures();
        f.AddDocument(Category::Test, QStringLiteral("Lost"), QString(), false);
        const QString midterm = f.AddDocument(Category::Test, QStringLiteral("Midterm  "), QString());
        // This path is never written and never catalogued, so the final FindByFile check expects
        // -1 in every case.
        const QString gone = f.Path(QStringLiteral("GONE.TST"));
        // An empty chosenFile stays empty after both replacements; the non-browse cases leave it
        // that way.
        f.chosenFile = QString(c.chosenFile)
                           .replace(QStringLiteral("%1"), midterm)
                           .replace(QStringLiteral("%gone"), gone);
        TSelectTest dialog(f.Ctx());
        dialog.Page()->ResetFilter();
        // ASSERT inside the loop stops the whole test, not just this case, if the row cannot be
        // selected.
        if (c.selectRow >= 0)
            ASSERT_TRUE(dialog.Page()->SelectRow(c.selectRow));
        // Answers are queued before the command, because the dialog asks its question during the
        // call.
        for (bool answer : c.answers)
            f.prompter.Then(answer);
        (dialog.*c.command)();
        QStringList expected;
        for (const QString& text : c.texts)
            expected << QString(text)
                            .replace(QStringLiteral("%gone"), gone)
                            .replace(QStringLiteral("%1"), midterm);
        // Texts() holds questions and messages in the order asked. "delete, answered Yes"
        // therefore expects the confirmation followed by the trash notice.
        EXPECT_EQ(f.prompter.Texts(), expected);
        EXPECT_EQ(f.CalledFeatures(), c.features);
        EXPECT_EQ(f.Ctx().Catalogue(Category::Test).Count(), c.remaining);
        EXPECT_EQ(dialog.Page()->RowCount(), c.remaining);
        // Only the "ok" and "browse" cases request SwitchTest, and both must hand over Midterm's
        // path.
        if (!f.calls.empty() && f.calls[0].feature == Feature::SwitchTest)
            EXPECT_EQ(f.calls[0].As<SwitchTestRequest>().path, midterm);
        // A browsed test is not catalogued here.
        EXPECT_EQ(f.Ctx().Catalogue(Category::Test).FindByFile(gone), -1);
    }
}

// The filter offers three entries after ResetFilter, the last being the empty category of the
// unnamed test. The listed name keeps its two trailing spaces.
TEST(OpenTestDialog, ListsNamesAsStoredAndOffersTheEmptyCategory)
{
    UiTestFolder f;
    f.AddDocument(Category::Test, QStringLiteral("Quiz 1  "), QStringLiteral("Quiz"));
    f.AddDocument(Category::Test, QString(), QString());
    TSelectTest dialog(f.Ctx());
    dialog.Page()->ResetFilter();
    EXPECT_EQ(dialog.Page()->Filter()->count(), 3);
    EXPECT_EQ(dialog.Page()->Filter()->itemText(2), QString());
    dialog.Page()->SelectRow(0);
    EXPECT_EQ(dialog.Page()->SelectedText(), QStringLiteral("Quiz 1  "));
}

// The graded-exams file names "Quiz 1", while the catalogued test is "quiz 1 ". The refusal shows
// that the match ignores case and the trailing space.
TEST(OpenTestDialog, DeletingATestWithGradedExamsIsRefused)
{
    UiTestFolder f;
    QFile exams(f.Ctx().Paths().exams);
    exams.open(QIODevice::WriteOnly);
    exams.write("1.0\r\n-------------\r\nQuiz 1\r\n09-01-2026\r\n10:00:00\r\nF\r\n0\r\n0\r\n");
    exams.close();
    const QString file = f.AddDocument(Category::Test, QStringLiteral("quiz 1 "), QString());
    TSelectTest dialog(f.Ctx());
    dialog.Page()->ResetFilter();
    dialog.Page()->SelectRow(0);
    // A Yes is queued in case a confirmation comes first. Only the refusal message, the unchanged
    // count and the file still on disk are checked.
    f.prompter.ThenYes();
    dialog.DeleteSelected();
    EXPECT_EQ(
        f.prompter.Messages(),
        QStringList{"Sorry, you have graded exams from this exam.  First delete the graded exams, before you "
                    "delete the actual exam."});
    EXPECT_EQ(f.Ctx().Catalogue(Category::Test).Count(), 1);
    EXPECT_TRUE(FileExists(file));
}

// PickClass borrows the shared TSelectReport. While it is open the dialog shows the "Select Class"
// caption and a New File button only when allowNew is set. Afterwards it must be back to "Select
// File" with the button not hidden.
TEST(SelectFileDialog, ThePickerBorrowsItAndPutsItBack)
{
    struct Case
    {
        const char* name;
        bool allowNew;
        std::function<void(TSelectReport&)> act;
        bool chosen;
        // The index PickClass returns. It is 2 when row 1 is confirmed here, and -1 whenever
        // nothing existing is chosen, including "new file".
        int index;
        QStringList messages;
    };
    const Case cases[] = {
        {"confirm the second class",
         false,
         [](TSelectReport& d) {
             d.List()->setCurrentRow(1);
             d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
         },
         true,
         2,
         {}},
        {"double click a class whose file is gone",
         false,
         [](TSelectReport& d) { emit d.List()->itemDoubleClicked(d.List()->item(0)); },
         false,
         -1,
         {"Could not load class file [%gone]"}},
        {"new file", true, [](TSelectReport& d) { d.NewFileButton()->click(); }, true, -1, {}},
        {"cancel", true, [](TSelectReport& d) { d.reject(); }, false, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestFolder f;
        // Period 1 is added with false, so double-clicking row 0 reports the load failure and
        // returns unchosen.
        const QString gone = f.AddDocument(Category::Gbooks, QStringLiteral("Period 1"), QString(), false);
        f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
        TSelectReport dialog;
        MessageBoxPrompter boxes;
        // ChooseFile on this prompter runs the given dialog, so the test can inspect the same
        // instance afterwards.
        boxes.SetSelectFileDialog(&dialog);
        // The picker asks the dialog; the scripted prompter records the messages.
        struct Relay : ScriptedPrompter
        {
            MessageBoxPrompter* boxes;
            // Only ChooseFile goes to the real dialog. Every other prompt stays with the scripted
            // prompter, so relay.Messages() records the load error.
            FileChoice ChooseFile(const QString& caption, const QStringList& names, bool allowNew) override
            {
                return boxes->ChooseFile(caption, names, allowNew);
            }
        } relay;
        relay.boxes = &boxes;
        f.Ctx().SetPrompter(relay);
        bool captionSeen = false, buttonShown = false;
        // A zero timer fires once PickClass is inside the dialog's event loop. The caption and
        // button are read while the dialog is showing, and then act closes it.
        QTimer::singleShot(0, &dialog, [&] {
            captionSeen = dialog.windowTitle() == QLatin1String("Select Class");
            buttonShown = dialog.NewFileButton()->isVisible();
            c.act(dialog);
        });
        const PickClassResult result = PickClass(f.Ctx(), c.allowNew);
        // The folder's own prompter goes back before relay leaves scope at the end of the
        // iteration.
        f.Ctx().SetPrompter(f.prompter);
        EXPECT_TRUE(captionSeen);
        EXPECT_EQ(buttonShown, c.allowNew);
        EXPECT_EQ(result.chosen, c.chosen);
        EXPECT_EQ(result.index, c.index);
        QStringList expected;
        for (const QString& m : c.messages)
            expected << QString(m).replace(QStringLiteral("%gone"), gone);
        EXPECT_EQ(relay.Messages(), expected);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select File"));
        // isHidden rather than isVisible: the closed dialog is not visible, but the button must
        // not be left explicitly hidden.
        EXPECT_FALSE(dialog.NewFileButton()->isHidden());
    }
}

} // namespace
