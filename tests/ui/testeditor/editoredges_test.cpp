// The test editor's edges: clicking and zooming the page, what is enabled when, the reserved names and the
// save-as rules, a save that fails stopping what asked for it, the
// auto-save's rules, posted tests, each way of closing, the section delete
// question, a test name already in use, and the commands of features that
// are not in this version.

#include "editorfixture.h"
#include "examlayout/testlayout.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/questioneditor/questioneditordialog.h"
#include "ui/testeditor/testoptionsdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Command = TEditTest::Command;
using Answer = Prompter::Answer;

// Returns an empty array when the file cannot be opened, so contains() checks on a missing file
// read false instead of failing.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder with an empty test and the Rocks test catalogued, the editor
// open on Rocks.
struct OpenEditor : EditorFolder
{
    QString rocks;
    QString empty;
    OpenEditor()
    {
        rocks = AddFixtureTest(QStringLiteral("ROCKS.TST"), QStringLiteral("Rocks"), QStringLiteral("Test"));
        // A hand-written test with zero sections, used where commands must find nothing to act on.
        empty = WriteFile(QStringLiteral("TEST/EMPTY.TST"), "[Main]\r\nNumberSections=0\r\n");
        EXPECT_TRUE(editor->OpenTestFile(rocks));
        // Cleared after opening Rocks, so each test's Texts, Questions and Messages start empty.
        prompter.Clear();
    }
    // An edit through the editor: a new section.
    void AddSection(const QString& name) { AddSectionNamed(*this, name); }
};

} // namespace

// On the zero-section test every item command is disabled and UndoDelete is hidden, with 0 points.
// On Rocks, which has 3 points, selecting question 2 of section 1 enables editing, deleting and
// both moves.
TEST(TestEditorCommands, EnabledOnlyWhereTheyApply)
{
    OpenEditor f;
    ASSERT_TRUE(f.editor->OpenTestFile(f.empty));
    EXPECT_EQ(f.editor->windowTitle(), QStringLiteral("Edit Test - No Name"));
    EXPECT_EQ(f.editor->PointsLabel()->text(), QStringLiteral("Test Points: 0"));
    for (Command c : {Command::AddQuestion, Command::CreateCrossword, Command::Edit, Command::Delete,
                      Command::MoveUp, Command::MoveDown})
        EXPECT_FALSE(f.Enabled(c)) << f.editor->Action(c)->objectName().toStdString();
    EXPECT_FALSE(f.editor->Action(Command::UndoDelete)->isVisible());
    f.editor->SelectItem(TestItem::Header());
    EXPECT_FALSE(f.Enabled(Command::Edit)) << "the header is edited through Test Options";

    ASSERT_TRUE(f.editor->OpenTestFile(f.rocks));
    EXPECT_EQ(f.editor->PointsLabel()->text(), QStringLiteral("Test Points: 3"));
    EXPECT_TRUE(f.Enabled(Command::AddQuestion));
    f.editor->SelectItem(TestItem::Question(1, 2));
    for (Command c : {Command::Edit, Command::Delete, Command::MoveUp, Command::MoveDown})
        EXPECT_TRUE(f.Enabled(c));
}

// An empty answer stands for a cancelled Save As. After a refusal the name is asked again, so each
// case's answers end in "" unless it saves. saveAsAsked must equal the number of answers.
TEST(TestEditorSaveAs, RefusesReservedNamesAndAsksBeforeOverwriting)
{
    struct Case
    {
        const char* name;
        QStringList answers; // "%f": a file that exists
        std::vector<bool> overwrite;
        QStringList messages;
        bool saved;
    };
    // The reserved-name check looks only at the file name and ignores case: "sub/asavetst.tst" is
    // refused, and the message names it in upper case.
    const Case cases[] = {
        {"the new-test name",
         {"NEWTEST.TST", ""},
         {},
         {"Please name your test other than NEWTEST.TST.  This name is reserved for temporary storage."},
         false},
        {"the auto-save name in any case",
         {"sub/asavetst.tst", ""},
         {},
         {"Please name your test other than ASAVETST.TST.  This name is reserved for temporary storage."},
         false},
        {"an existing file, answered No",
         {"%f", ""},
         {false},
         {"Are you sure you want to overwrite an existing file %f?"},
         false},
        {"an existing file, answered Yes",
         {"%f"},
         {true},
         {"Are you sure you want to overwrite an existing file %f?"},
         true},
        {"a name without extension gets .TST", {"plain"}, {}, {}, true},
    };
    for (const Case& c : cases) {
        OpenEditor f;
        const QString existing = f.WriteFile(QStringLiteral("OLD.TST"), "[Main]\r\n");
        for (const QString& answer : c.answers)
            f.saveAsAnswers.push_back(answer.isEmpty() ? QString()
                                      : answer == "%f" ? existing
                                                       : f.Path(answer));
        for (bool yes : c.overwrite)
            f.prompter.Then(yes);
        EXPECT_EQ(f.editor->SaveAs(), c.saved) << c.name;
        QStringList expected;
        for (const QString& m : c.messages)
            expected << QString(m).replace(QStringLiteral("%f"), existing);
        EXPECT_EQ(f.prompter.Texts(), expected) << c.name;
        EXPECT_EQ(f.saveAsAsked, int(c.answers.size())) << c.name;
        // "plain" has no extension, so the saved path becomes plain.TST in the same folder.
        if (c.name == std::string("a name without extension gets .TST"))
            EXPECT_EQ(f.Document().Path(), f.Path(QStringLiteral("plain.TST")));
        // The document keeps Rocks' path exactly when Save As did not save.
        EXPECT_EQ(f.Document().Path() == f.rocks, !c.saved) << c.name;
    }
}

TEST(TestEditorSave, ATestNotYetNamedGoesThroughSaveAs)
{
    OpenEditor f;
    // The new-test placeholder path counts as unnamed, so Ctrl+S asks for a name once and then
    // clears the modified flag.
    f.Document().SetPath(f.Ctx().Paths().newTestPlaceholder);
    f.AddSection(QStringLiteral("More"));
    f.saveAsAnswers = {f.Path(QStringLiteral("TEST/ROCKS2.TST"))};
    f.Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.saveAsAsked, 1);
    EXPECT_EQ(f.Document().Path(), f.Path(QStringLiteral("TEST/ROCKS2.TST")));
    EXPECT_FALSE(f.Document().TestModified());
}

TEST(TestEditorSave, AFailedSaveStopsTheCommandAndKeepsTheAutoSave)
{
    OpenEditor f;
    // A plain file used as a folder makes every path under it unwritable. The save then fails
    // while edits still reach the auto-save.
    const QString blocker = f.WriteFile(QStringLiteral("blocker"), "a file, not a folder");
    const QString unwritable = blocker + QStringLiteral("/ROCKS.TST");
    f.Document().SetPath(unwritable);
    f.AddSection(QStringLiteral("More"));
    const QString autoSave = f.Ctx().Paths().autoSaveTest;
    ASSERT_TRUE(QFileInfo::exists(autoSave));

    // Closing: Yes to saving, the save fails, the window stays.
    f.prompter.Then(Answer::Yes);
    // Yes means save first. The save fails, so the close is stopped, the test stays modified and
    // the auto-save is kept.
    f.editor->close();
    EXPECT_TRUE(f.editor->isVisible());
    ASSERT_EQ(f.prompter.Texts().size(), 2);
    EXPECT_EQ(f.prompter.Texts()[0], QStringLiteral("Do you want to save the changes you made to Rocks?"));
    // startsWith, because only the text up to the failing path is pinned down here.
    EXPECT_TRUE(f.prompter.Texts()[1].startsWith(QStringLiteral("Could not write file: [") + unwritable))
        << f.prompter.Texts()[1].toStdString();
    EXPECT_TRUE(f.Document().TestModified());
    EXPECT_TRUE(QFileInfo::exists(autoSave));

    // Switching to another test stops the same way, and so does a test
    // opened from outside while the editor is open.
    f.prompter.Clear();
    f.prompter.Then(Answer::Yes);
    EXPECT_FALSE(f.editor->SwitchToTest(f.empty));
    EXPECT_EQ(f.Test().TestName, QStringLiteral("Rocks"));
    f.prompter.Then(Answer::Yes);
    // An OpenTestRequest from outside runs the same save question. A failed save leaves the
    // request not done and Rocks still open.
    EXPECT_FALSE(FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), OpenTestRequest{f.empty}, nullptr).done);
    EXPECT_EQ(f.Test().TestName, QStringLiteral("Rocks"));
    EXPECT_TRUE(QFileInfo::exists(autoSave));

    // Cancel keeps the window; No closes it and lets the auto-save go.
    f.prompter.Then(Answer::Cancel);
    f.editor->close();
    EXPECT_TRUE(f.editor->isVisible());
    f.prompter.Then(Answer::No);
    // No discards the edits, so the close goes through and the auto-save file is removed.
    f.editor->close();
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_FALSE(QFileInfo::exists(autoSave));
    // Every queued answer was consumed, so no question was skipped.
    EXPECT_EQ(f.prompter.Unanswered(), 0);
}

TEST(TestEditorAutoSave, WrittenAfterEditsAndDeletedAfterASave)
{
    OpenEditor f;
    const QString autoSave = f.Ctx().Paths().autoSaveTest;
    f.editor->SelectItem(TestItem::Question(1, 1));
    // Moving a question does not write the auto-save; the section added next does.
    f.Trigger(Command::MoveDown);
    EXPECT_FALSE(QFileInfo::exists(autoSave)) << "moving is not followed by the auto-save";
    f.AddSection(QStringLiteral("More"));
    ASSERT_TRUE(QFileInfo::exists(autoSave));
    // The auto-save records the file it stands for after AUTOSAVEOF=. A successful Save removes
    // the auto-save, and the saved test has no such key.
    EXPECT_TRUE(Bytes(autoSave).contains("AUTOSAVEOF=" + f.rocks.toUtf8()));
    EXPECT_TRUE(Bytes(autoSave).contains("N=More"));
    EXPECT_FALSE(Bytes(f.rocks).contains("N=More")) << "the teacher's file is untouched";
    EXPECT_TRUE(f.editor->Save());
    EXPECT_FALSE(QFileInfo::exists(autoSave));
    EXPECT_FALSE(Bytes(f.rocks).contains("AUTOSAVEOF"));
}

TEST(TestEditorAutoSave, AFailureIsToldOnce)
{
    OpenEditor f;
    // A folder at the auto-save path makes every auto-save write fail. The two edits still produce
    // only one message.
    QDir().mkpath(f.Ctx().Paths().autoSaveTest); // a folder where the file should go
    f.AddSection(QStringLiteral("One"));
    f.AddSection(QStringLiteral("Two"));
    ASSERT_EQ(f.prompter.Messages().size(), 1);
    EXPECT_TRUE(f.prompter.Messages()[0].startsWith(QStringLiteral("Could not write file: [")));
}

TEST(TestEditorAutoSave, NeverReplacesATestOpenedFromTheAutoSaveFile)
{
    OpenEditor f;
    const QString autoSave = f.Ctx().Paths().autoSaveTest;
    QFile::copy(f.rocks, autoSave);
    const QByteArray before = Bytes(autoSave);
    // Opening the auto-save file itself makes later edits leave it byte for byte as it was.
    ASSERT_TRUE(f.editor->OpenTestFile(autoSave));
    f.AddSection(QStringLiteral("More"));
    EXPECT_EQ(Bytes(autoSave), before);
    // Saving it asks for a name of its own; once saved there, the
    // auto-save copy has served.
    const QString recovered = f.Path(QStringLiteral("TEST/RECOVERED.TST"));
    f.saveAsAnswers = {recovered};
    // Saving asks for a new name, since the auto-save path cannot be kept. Once the test is
    // written there, the auto-save file is removed.
    EXPECT_TRUE(f.editor->Save());
    EXPECT_EQ(f.saveAsAsked, 1);
    EXPECT_TRUE(Bytes(recovered).contains("N=More"));
    EXPECT_FALSE(QFileInfo::exists(autoSave));
}

TEST(TestEditorPosted, WarnsOnOpeningAndOnSaving)
{
    const QString openWarning =
        "This exam has already been posted to the Internet.  If you change the exam, you may not be able to "
        "grade handed in assignments.  Are you sure you want to continue?";
    OpenEditor f;
    // The fixture's POSTED.TST draws the posted warnings checked below.
    const QString posted =
        f.AddFixtureTest(QStringLiteral("POSTED.TST"), QStringLiteral("Posted Quiz"), QStringLiteral("Quiz"));
    // Rocks is unmodified here, so the editor closes without a question.
    f.editor->close();
    ASSERT_FALSE(f.editor->isVisible());

    // From the main window: No does not show the editor.
    f.prompter.Clear();
    f.prompter.ThenNo();
    // Declining the warning leaves the request not done and the editor hidden.
    EXPECT_FALSE(FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), OpenTestRequest{posted}, nullptr).done);
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_EQ(f.prompter.Questions(), QStringList{openWarning});

    // From "Open Test": No puts the previous test back.
    ASSERT_TRUE(f.editor->OpenTestFile(f.rocks));
    f.prompter.ThenNo();
    // Declining while the editor is open restores Rocks, both its name and its path.
    EXPECT_FALSE(FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), SwitchTestRequest{posted}, nullptr).done);
    EXPECT_EQ(f.Test().TestName, QStringLiteral("Rocks"));
    EXPECT_EQ(f.Document().Path(), f.rocks);

    // Saving changes to it asks once more; No stops the close.
    f.prompter.ThenYes();
    ASSERT_TRUE(FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), SwitchTestRequest{posted}, nullptr).done);
    f.AddSection(QStringLiteral("More"));
    f.prompter.Clear();
    // Yes to saving, then No to the posted-save warning: the close is stopped and the test stays
    // modified.
    f.prompter.Then(Answer::Yes).ThenNo();
    f.editor->close();
    EXPECT_TRUE(f.editor->isVisible());
    EXPECT_EQ(
        f.prompter.Questions().value(1),
        QStringLiteral("This exam has already been posted to the Internet. If you save these changes, it "
                       "will impact the scores of student who take the exam posted on the Internet.  Are "
                       "you sure you want to do this?"));
    EXPECT_TRUE(f.Document().TestModified());
}

// Rocks starts with one section and AddSection makes two. Any way of closing that saves leaves two
// sections in the file; one that discards leaves one. The auto-save survives only while the window
// stays.
TEST(TestEditorClose, EachWayOfClosing)
{
    struct Case
    {
        const char* name;
        // The close-button cases carry Command::Ok, but it is not triggered when closeButton is
        // set.
        Command command; // the button pressed, unless closeButton
        bool closeButton;
        Answer answer;
        bool stays;
        QString question;
        bool fileHasMore;
    };
    // Cancel asks about aborting, and only Yes closes, throwing the edits away. The close button
    // asks about saving, and Cancel there keeps the window.
    const QString abort = "Are you sure you want to abort your changes?";
    const QString save = "Do you want to save the changes you made to Rocks?";
    const Case cases[] = {
        {"Cancel, answered Cancel", Command::Cancel, false, Answer::Cancel, true, abort, false},
        {"Cancel, answered No", Command::Cancel, false, Answer::No, true, abort, false},
        {"Cancel, answered Yes", Command::Cancel, false, Answer::Yes, false, abort, false},
        {"close button, Cancel", Command::Ok, true, Answer::Cancel, true, save, false},
        {"close button, No", Command::Ok, true, Answer::No, false, save, false},
        {"close button, Yes", Command::Ok, true, Answer::Yes, false, save, true},
        {"OK saves without asking", Command::Ok, false, Answer::Yes, false, QString(), true},
    };
    for (const Case& c : cases) {
        OpenEditor f;
        f.AddSection(QStringLiteral("More"));
        f.prompter.Clear();
        // No answer is queued when no question is expected, so any unexpected question shows up in
        // Questions().
        if (!c.question.isEmpty())
            f.prompter.Then(c.answer);
        if (c.closeButton)
            f.editor->close();
        else
            f.Trigger(c.command);
        EXPECT_EQ(f.editor->isVisible(), c.stays) << c.name;
        EXPECT_EQ(f.prompter.Questions(), c.question.isEmpty() ? QStringList() : QStringList{c.question})
            << c.name;
        EXPECT_EQ(Bytes(f.rocks).contains("N=More"), c.fileHasMore) << c.name;
        EXPECT_EQ(QFileInfo::exists(f.Ctx().Paths().autoSaveTest), c.stays) << c.name;
        // After closing, the current test is reloaded from its file, so its section count shows
        // whether the edit was written.
        if (!c.stays)
            EXPECT_EQ(f.Test().SectionCount(), c.fileHasMore ? 2 : 1)
                << c.name << ": the test is its file again";
    }
}

TEST(TestEditorDelete, ASectionOnlyAfterTheQuestionAndBackWithUndo)
{
    OpenEditor f;
    f.AddSection(QStringLiteral("More"));
    f.editor->SelectItem(TestItem::Section(1));
    f.prompter.Clear();
    // No leaves both sections in place; the question warns that the section's questions go too.
    f.prompter.ThenNo();
    f.Trigger(Command::Delete);
    EXPECT_EQ(f.Test().SectionCount(), 2);
    EXPECT_EQ(
        f.prompter.Questions(),
        QStringList{"Are you sure you want to delete this section?  If you answer YES, all the questions in "
                    "the section will be DELETE as well."});
    f.prompter.ThenYes();
    f.Trigger(Command::Delete);
    EXPECT_EQ(f.Test().SectionCount(), 1);
    // Section 1 was removed, so the appended "More" section is now first.
    EXPECT_EQ(f.Test().sections[0]->N, QStringLiteral("More"));
    EXPECT_TRUE(f.Enabled(Command::UndoDelete));
    // Undo puts section 1 back in first place with both of its questions.
    f.Trigger(Command::UndoDelete);
    ASSERT_EQ(f.Test().SectionCount(), 2);
    EXPECT_EQ(f.Test().sections[0]->QuestionCount(), 2);
}

TEST(TestEditorOptions, ANameInUseProposesTheNextFreeVersion)
{
    OpenEditor f;
    // ROCKS matches the catalogued Rocks test regardless of case, while the editor has EMPTY.TST
    // open. "ROCKS version 1" is also taken by X.TST, so version 2 is the next free name.
    f.Catalogue(Category::Test,
                CatalogueEntry{f.Path("TEST/X.TST"), QStringLiteral("ROCKS version 1"), QString()});
    f.Ctx().Settings().studentFields = {QStringLiteral("Name")};
    ASSERT_TRUE(f.editor->OpenTestFile(f.empty));
    // 4.5 is not one of the listed margins, so the combo shows it as 4.50" and the value is kept.
    CurrentTest(f.Ctx()).RM = 4.5; // not on the list of margins
    TakeSnapshot(f.Ctx());
    QString proposed;
    QString right;
    // The first OK refuses the name in use and writes the proposal into the field, leaving the
    // dialog open; the second OK accepts it.
    WhenModal<TestOptionsDialog>([&](TestOptionsDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name"));
        right = dialog->findChild<QComboBox*>(QStringLiteral("right"))->currentText();
        name->setText(QStringLiteral("ROCKS"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        proposed = name->text();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // No input request is checked: Yes, go on, at each OK.
    f.prompter.ThenYes().ThenYes();
    // Clicking the selected header again opens "Test Options"; Enter does too.
    f.editor->SelectItem(TestItem::Header());
    f.Key(Qt::Key_Return);
    EXPECT_EQ(proposed, QStringLiteral("ROCKS version 2"));
    EXPECT_EQ(right, QStringLiteral("4.50\""));
    EXPECT_EQ(f.Test().TestName, QStringLiteral("ROCKS version 2"));
    EXPECT_DOUBLE_EQ(f.Test().RM, 4.5) << "a value off the list is kept";
    EXPECT_EQ(f.prompter.Messages(),
              QStringList{
                  "The Exam Name: ROCKS is already in use by another test. Please select a new Exam Name."});
}

TEST(TestEditorFeatures, PostPrintAndGradebookSayTheyAreNotAvailable)
{
    OpenEditor f;
    // The first two commands give the not-available messages.
    f.Trigger(Command::Post);
    f.Trigger(Command::AddToGradebook);
    EXPECT_EQ(
        f.prompter.Messages(),
        (QStringList{"Posting a test to the Internet is not available yet in this version of Markwright.",
                     "Adding an exam to a gradebook is not available yet in this version of Markwright."}));
    f.prompter.Clear();
    // A matching question is added and saved so that Print later asks about randomizing.
    AppendQuestion(f.Test(), MakeEditorQuestion(kMatching, 3, QStringLiteral("m")), 1);
    f.editor->Save();
    // With no PrintTestRequest handler registered, Print only reports that printing is not
    // available.
    f.Trigger(Command::Print);
    EXPECT_EQ(f.prompter.Texts(),
              QStringList{"Printing a test is not available yet in this version of Markwright."});

    // The print job asks the editor once the same exam goes to everyone.
    f.prompter.Clear();
    std::optional<bool> go;
    // With a handler installed, the editor asks the randomize question before dispatching.
    // Declining still passes a beforeSameExam that returns true.
    FeatureDispatch::Of(f.Ctx()).Handle<PrintTestRequest>(
        [&](AppContext&, const PrintTestRequest& request, QWidget*) {
            go = request.beforeSameExam();
            return FeatureResult{true, true};
        });
    f.prompter.ThenNo(); // do not randomize first
    f.Trigger(Command::Print);
    EXPECT_EQ(go, std::optional<bool>(true));
    EXPECT_EQ(
        f.prompter.Texts(),
        QStringList{"You have matching questions whose answers have not been randomized.  Would you like "
                    "to randomize this exam before printing?"});
}

TEST(TestEditorView, ClickSelectsClickAgainEditsAndTheViewZooms)
{
    OpenEditor f;
    // A fixed window size gives the layout pages to click on.
    f.editor->resize(1000, 720);
    TestPageView* view = f.editor->View();
    auto clickOn = [&](const TestItem& item) {
        const ItemPlace place = f.editor->Layout()->ItemRect(item);
        // ASSERT inside a void lambda returns from the lambda only, and the test continues.
        ASSERT_GE(place.page, 0);
        // Maps the item's page rectangle into viewport coordinates and clicks its centre.
        const QPoint at = view->ViewRect(place.page, place.rect).center().toPoint();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    clickOn(TestItem::Question(1, 2));
    EXPECT_EQ(SelectedItem(f.Test()), TestItem::Question(1, 2));
    EXPECT_TRUE(f.Enabled(Command::Edit));

    bool edited = false;
    WhenModal<TQuestionEditor>([&](TQuestionEditor* editor) {
        edited = true;
        EXPECT_EQ(editor->Position().section, 1);
        EXPECT_EQ(editor->Position().question, 2);
        editor->done(QDialog::Rejected);
    });
    // A second click on the already-selected question opens the question editor at section 1,
    // question 2.
    clickOn(TestItem::Question(1, 2));
    EXPECT_TRUE(edited);

    bool options = false;
    WhenModal<TestOptionsDialog>([&](TestOptionsDialog* dialog) {
        options = true;
        dialog->done(QDialog::Rejected);
    });
    // The header behaves the same way: the first click selects and the second opens Test Options.
    clickOn(TestItem::Header());
    EXPECT_FALSE(options) << "a first click only selects";
    clickOn(TestItem::Header());
    EXPECT_TRUE(options);

    const double zoom = view->Zoom();
    f.Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(view->Zoom(), zoom);
    f.Key(Qt::Key_Minus, Qt::ControlModifier);
    // Ctrl+Minus after Ctrl+Plus returns to exactly the starting zoom.
    EXPECT_DOUBLE_EQ(view->Zoom(), zoom);
    // A Ctrl-modified wheel step of +120 must zoom in as Ctrl+Plus does.
    QWheelEvent wheel(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_GT(view->Zoom(), zoom);
}
