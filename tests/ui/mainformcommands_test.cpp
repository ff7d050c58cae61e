// The document commands of the main window's pages (open, new, browse,
// delete), driven through their buttons with scripted answers: the exact
// messages and questions, the editor each command reaches, and what the
// catalogue and the data folder hold afterwards.

#include "core/inidocument.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "uitestsupport.h"

#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of the command table, run by the parameterized test below.
struct CommandCase
{
    const char* name;
    Category category;
    // Prepares the folder; returns the path of the document the case is about.
    std::function<QString(UiTestFolder&)> setup;
    // The row selected on the category's page before the button is clicked.
    int selectRow; // -1: nothing selected
    // The object name of the page's QPushButton to click, found with findChild.
    const char* button;
    // Replies queued in order, one for each question the command asks; every reply must be used.
    std::vector<bool> answers;
    // Texts shown, in order; "%1" stands for the path setup returned.
    QStringList texts;
    // The features dispatched, in call order.
    QList<Feature> features;
    // The catalogue's entry count after the command.
    int catalogueCount;
    // Checked only when setup returned a non-empty path.
    bool fileRemains;
    // When false, no feature handlers are recorded, so the command reports that its editor is
    // unavailable.
    bool handlers = true;
};

// Catalogues two tests and returns the path of Midterm, which is row 1 on the page.
QString TwoTests(UiTestFolder& f)
{
    f.AddDocument(Category::Test, QStringLiteral("Chapter 1 Quiz"), QStringLiteral("Quiz"));
    return f.AddDocument(Category::Test, QStringLiteral("Midterm"), QStringLiteral("Midterm Exam"));
}

const QString kDeleteMidterm = QStringLiteral("Are you sure you want to delete Midterm?");
// The "%1" stays in the text and is replaced by the path that setup returned.
QString Trashed(const QString& name)
{
    return name + QStringLiteral(" was moved to the trash, from where it can be restored:\n%1");
}

// The table is rebuilt on each call; the test body and the case names both index into it with the
// same parameter.
std::vector<CommandCase> Cases()
{
    return {
        {"open without a selection",
         Category::Test,
         TwoTests,
         -1,
         "open",
         {},
         {QStringLiteral("Please select from the list first, or click NEW.")},
         {},
         2,
         true},
        {"open a test whose file is gone",
         Category::Test,
         [](UiTestFolder& f) {
             // The entry stays catalogued (expected count 1) even though the open only reports the
             // missing file.
             return f.AddDocument(Category::Test, QStringLiteral("Lost"), QString(), false);
         },
         0,
         "open",
         {},
         {QStringLiteral("This file [%1] cannot be found.")},
         {},
         1,
         false},
        {"open a test", Category::Test, TwoTests, 1, "open", {}, {}, {Feature::OpenTest}, 2, true},
        {"open a gradebook",
         Category::Gbooks,
         [](UiTestFolder& f) {
             return f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
         },
         0,
         "open",
         {},
         {},
         {Feature::OpenGradebook},
         1,
         true},
        {"open a report",
         Category::Reports,
         [](UiTestFolder& f) {
             return f.AddDocument(Category::Reports, QStringLiteral("Grades"), QString());
         },
         0,
         "open",
         {},
         {},
         {Feature::OpenReport},
         1,
         true},
        {"open a lesson plan",
         Category::Lessons,
         [](UiTestFolder& f) {
             return f.AddDocument(Category::Lessons, QStringLiteral("Week 1"), QString());
         },
         0,
         "open",
         {},
         {},
         {Feature::OpenLessonPlan},
         1,
         true},
        {"open without the editor in this build",
         Category::Test,
         TwoTests,
         0,
         "open",
         {},
         {QStringLiteral("The test editor is not available yet in this version of Markwright.")},
         {},
         2,
         true,
         false},
        {"new test without classes, create a class",
         Category::Test,
         TwoTests,
         -1,
         "new",
         {true},
         {QStringLiteral(
             "Before you create an exam, you need to create a class which will have access to the exam.  "
             "Would you like to create a new class now?")},
         {Feature::NewGradebook},
         2,
         true},
        {"new test without classes, later",
         Category::Test,
         TwoTests,
         -1,
         "new",
         {false},
         {QStringLiteral(
              "Before you create an exam, you need to create a class which will have access to the exam.  "
              "Would you like to create a new class now?"),
          QStringLiteral("Remember to create a class when you are ready to post this exam.")},
         {Feature::NewTest},
         2,
         true},
        {"new test with a class",
         Category::Test,
         [](UiTestFolder& f) {
             // One gradebook in the folder means a class exists, so a new test asks no question.
             f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
             return TwoTests(f);
         },
         -1,
         "new",
         {},
         {},
         {Feature::NewTest},
         2,
         true},
        {"new report",
         Category::Reports,
         [](UiTestFolder&) { return QString(); },
         -1,
         "new",
         {},
         {},
         {Feature::NewReport},
         0,
         true},
        {"new lesson plan",
         Category::Lessons,
         [](UiTestFolder&) { return QString(); },
         -1,
         "new",
         {},
         {},
         {Feature::NewLessonPlan},
         0,
         true},
        {"new gradebook without its editor",
         Category::Gbooks,
         [](UiTestFolder&) { return QString(); },
         -1,
         "new",
         {},
         {QStringLiteral("The gradebook editor is not available yet in this version of Markwright.")},
         {},
         0,
         true,
         false},
        {"delete, answered No",
         Category::Test,
         TwoTests,
         1,
         "delete",
         {false},
         {kDeleteMidterm},
         {},
         2,
         true},
        {"delete, answered Yes",
         Category::Test,
         TwoTests,
         1,
         "delete",
         {true},
         {kDeleteMidterm, Trashed(QStringLiteral("Midterm"))},
         {},
         1,
         false},
        {"delete a test with graded exams",
         Category::Test,
         [](UiTestFolder& f) {
             QFile exams(f.Ctx().Paths().exams);
             exams.open(QIODevice::WriteOnly);
             // An exams file with one graded record that names Midterm, so deleting Midterm is
             // refused after the Yes and both entries stay.
             exams.write("1.0\r\n-------------\r\nv5\r\nAvery\r\npw\r\nF\r\nF\r\nF\r\nF\r\n10\r\nMidterm\r\n"
                         "09-01-2026\r\n10:00:00\r\nF\r\n0\r\n0\r\n7\r\n");
             return TwoTests(f);
         },
         1,
         "delete",
         {true},
         {kDeleteMidterm,
          QStringLiteral("Sorry, you have graded exams from this exam.  First delete the graded "
                         "exams, before you delete the actual exam.")},
         {},
         2,
         true},
        {"delete the Gradebook report, answered No",
         Category::Reports,
         [](UiTestFolder& f) {
             return f.AddDocument(Category::Reports, QStringLiteral("Gradebook"), QString());
         },
         0,
         "delete",
         {false},
         {QStringLiteral(
             "You are trying to delete the gradebook report which is used by the gradebook to print the "
             "entire grade worksheet.  Are you sure you want to do this?")},
         {},
         1,
         true},
        {"delete the Gradebook report, answered Yes twice",
         Category::Reports,
         [](UiTestFolder& f) {
             // Deleting the Gradebook report adds a warning before the usual confirmation, so it
             // takes two answers.
             return f.AddDocument(Category::Reports, QStringLiteral("Gradebook"), QString());
         },
         0,
         "delete",
         {true, true},
         {QStringLiteral(
              "You are trying to delete the gradebook report which is used by the gradebook to print the "
              "entire grade worksheet.  Are you sure you want to do this?"),
          QStringLiteral("Are you sure you want to delete Gradebook?"), Trashed(QStringLiteral("Gradebook"))},
         {},
         0,
         false},
        {"delete the Lesson Plan report, answered No",
         Category::Reports,
         [](UiTestFolder& f) {
             return f.AddDocument(Category::Reports, QStringLiteral("Lesson Plan"), QString());
         },
         0,
         "delete",
         {false},
         {QStringLiteral("You are trying to delete the default lesson plan report which is used by the "
                         "Lessons/Calendar to print.  Are you sure you want to do this?")},
         {},
         1,
         true},
        {"browse for a file that is not there",
         Category::Test,
         [](UiTestFolder& f) {
             // The file chooser returns a path in a folder that does not exist; nothing is
             // catalogued.
             f.chosenFile = f.Path(QStringLiteral("nowhere/GONE.TST"));
             return f.chosenFile;
         },
         -1,
         "browse",
         {},
         {QStringLiteral("Sorry, %1 could not be found.")},
         {},
         0,
         false},
        {"browse cancelled",
         Category::Test,
         [](UiTestFolder&) { return QString(); },
         -1,
         "browse",
         {},
         {},
         {},
         0,
         true},
    };
}

class MainFormCommands : public ::testing::TestWithParam<size_t>
{
};

TEST_P(MainFormCommands, ShowsTheExactTextsAndKeepsTheCatalogueRight)
{
    // The case is copied out, because each call to Cases builds a new table.
    const CommandCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    UiTestFolder f;
    if (c.handlers)
        f.RecordAllFeatures();
    const QString path = c.setup(f);
    TTheMainForm form(f.Ctx());
    form.show();
    CataloguePage* page = form.DocumentPage(c.category);
    form.Pages()->setCurrentWidget(page);
    if (c.selectRow >= 0)
        ASSERT_TRUE(page->SelectRow(c.selectRow));
    for (bool answer : c.answers)
        f.prompter.Then(answer);
    // Clears whatever the setup showed, so Texts holds only what the command shows.
    f.prompter.Clear();

    // Buttons are found by object name, matching the button field of the case.
    auto* button = page->findChild<QPushButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    if (button->isEnabled())
        button->click();
    else
        form.DeleteSelected(c.category); // the menu's Delete reaches a disabled button's command

    QStringList expected;
    for (const QString& text : c.texts)
        expected << QString(text).replace(QStringLiteral("%1"), path);
    EXPECT_EQ(f.prompter.Texts(), expected);
    // A leftover reply would mean the command asked fewer questions than the case scripted.
    EXPECT_EQ(f.prompter.PendingReplies(), 0);
    EXPECT_EQ(f.CalledFeatures(), c.features);
    EXPECT_EQ(f.Ctx().Catalogue(c.category).Count(), c.catalogueCount);
    // Cases whose setup returned no path, such as a cancelled browse, skip the file check.
    if (!path.isEmpty())
        EXPECT_EQ(FileExists(path), c.fileRemains);
}

// One instance per row, from 0 to the table's size, each named from its case name.
INSTANTIATE_TEST_SUITE_P(Table, MainFormCommands, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return TableCaseName(Cases(), info.param);
                         });

TEST(MainFormDocuments, OpeningPassesTheFileAndIndexAndRemembersTheClass)
{
    UiTestFolder f;
    f.RecordAllFeatures();
    // Two gradebooks, so the open must carry the second one's path, not the first.
    f.AddDocument(Category::Gbooks, QStringLiteral("Period 1"), QString());
    const QString second = f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
    TTheMainForm form(f.Ctx());
    form.show();
    form.Pages()->setCurrentIndex(TTheMainForm::GradebooksPage);
    CataloguePage* page = form.DocumentPage(Category::Gbooks);
    ASSERT_TRUE(page->SelectRow(1));
    // Activated is the page signal a double click emits.
    emit page->Activated(); // a double click
    ASSERT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.calls[0].As<OpenGradebookRequest>().path, second);
    // Opening a gradebook also stores its path as the last class file.
    EXPECT_EQ(f.Ctx().Settings().lastClassFile, second);
}

TEST(MainFormDocuments, BrowsedFilesAreCataloguedOnceExceptLessonPlans)
{
    UiTestFolder f;
    f.RecordAllFeatures();
    TTheMainForm form(f.Ctx());
    form.show();
    const QString outside = f.Path(QStringLiteral("outside.tst"));
    QFile(outside).open(QIODevice::WriteOnly);
    f.chosenFile = outside;

    form.BrowseDocument(Category::Test);
    // Browsing the same file again opens it a second time but does not catalogue it again.
    form.BrowseDocument(Category::Test); // the same file again
    FileIoObj& tests = f.Ctx().Catalogue(Category::Test);
    ASSERT_EQ(tests.Count(), 1);
    EXPECT_EQ(tests.GetEntry(1).name, QStringLiteral("New Test"));
    // A browsed test is catalogued as "New Test" with an empty category.
    EXPECT_EQ(tests.GetEntry(1).category, QString());
    EXPECT_EQ(f.CalledFeatures(), (QList<Feature>{Feature::OpenTest, Feature::OpenTest}));
    EXPECT_EQ(f.calls[1].As<OpenTestRequest>().path, outside);

    form.BrowseDocument(Category::Lessons);
    EXPECT_EQ(f.Ctx().Catalogue(Category::Lessons).Count(), 0);
    EXPECT_EQ(f.calls.back().feature, Feature::OpenLessonPlan);
    EXPECT_EQ(f.calls.back().As<OpenLessonPlanRequest>().path, outside);
    // Browsed lesson plans are opened but not catalogued, so the request carries index -1.
    EXPECT_EQ(f.calls.back().As<OpenLessonPlanRequest>().catalogueIndex, -1);
    // Every catalogue command leaves the master file written.
    TMemIniFile2 onDisk(f.Ctx().Paths().master, TMemIniFile2::OpenOptions{f.Ctx().DataFolder(), false});
    // The value is read back through a fresh TMemIniFile2 from disk, so the check sees the written
    // file, not the in-memory catalogue.
    EXPECT_EQ(onDisk.ReadRaw(QStringLiteral("TESTs"), QStringLiteral("NT"), QString()), QStringLiteral("1"));
}

TEST(MainFormDocuments, DeletingKeepsAFileThatAnotherEntryStillNames)
{
    UiTestFolder f;
    f.RecordAllFeatures();
    const QString file = f.AddDocument(Category::Test, QStringLiteral("Original"), QString());
    // A second entry, "Copy", names the same file as "Original".
    f.Catalogue(Category::Test, CatalogueEntry{file, QStringLiteral("Copy"), QString()});
    TTheMainForm form(f.Ctx());
    form.show();
    CataloguePage* page = form.DocumentPage(Category::Test);
    ASSERT_TRUE(page->SelectRow(0));
    f.prompter.ThenYes();
    // Only the selected entry is removed; the file stays because "Copy" still names it, and the
    // page shows one row.
    form.DeleteSelected(Category::Test);
    EXPECT_EQ(f.Ctx().Catalogue(Category::Test).Count(), 1);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(page->RowCount(), 1);
}

TEST(MainFormDocuments, TheDeleteButtonIsEnabledOnlyWithASelection)
{
    UiTestFolder f;
    f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
    TTheMainForm form(f.Ctx());
    form.show();
    CataloguePage* page = form.DocumentPage(Category::Test);
    // The delete button is visible but disabled until a row is selected, and is disabled again
    // after clearing with -1.
    auto* remove = page->findChild<QPushButton*>(QStringLiteral("delete"));
    EXPECT_TRUE(remove->isVisible());
    EXPECT_FALSE(remove->isEnabled());
    page->SelectRow(0);
    EXPECT_TRUE(remove->isEnabled());
    page->SelectRow(-1);
    EXPECT_FALSE(remove->isEnabled());
}

TEST(MainFormDocuments, AnEditorHidesTheWindowUntilItCloses)
{
    UiTestFolder f;
    f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
    QWidget editor;
    // The handler shows its own widget and returns it as the result's editor, which the form
    // watches.
    FeatureDispatch::Of(f.Ctx()).Register(Feature::OpenTest,
                                          [&](AppContext&, const FeatureRequest&, QWidget*) {
                                              editor.show();
                                              FeatureResult result;
                                              result.done = true;
                                              result.editor = &editor;
                                              return result;
                                          });
    TTheMainForm form(f.Ctx());
    form.show();
    form.DocumentPage(Category::Test)->SelectRow(0);
    form.OpenSelected(Category::Test);
    // While the editor returned by the handler is shown, the main window stays hidden.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.OpenEditor(), &editor);
    // Hiding the editor brings the form back and clears OpenEditor.
    editor.hide();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.OpenEditor(), nullptr);
}

} // namespace
