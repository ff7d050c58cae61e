// Saving and closing the gradebook editor: the file name a new class gets,
// the name loop for a class whose name is taken, saves that fail, the
// reserved names, the automatic save, and each way of closing.

#include "editorfixture.h"
#include "gradebook/classdocument.h"
#include "gradebook/classfile.h"
#include "ui/gradebook/classsaving.h"
#include "ui/gradebook/optionspage.h"

#include <QFileInfo>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// This is the text of the save question for a modified class named Biology, which the close cases
// below expect.
const QString kSaveQuestion = QStringLiteral("Do you want to save the changes you made to Biology?");

// The helpers are kept apart from ::testing::Test so the parameterised Closing suite can reuse
// them with TestWithParam.
struct SavingHelpers : EditorFixture
{
    QString Gbooks(const QString& name) { return Ctx().Catalogue(Category::Gbooks).Folder() + "/" + name; }
    int Catalogued() { return Ctx().Catalogue(Category::Gbooks).Count(); }
    // Marking the class modified gives Save a change to write; setting the name alone would leave
    // the modified flag as it was.
    void Name(const QString& name)
    {
        Class().className = name;
        Class().MarkModified();
    }
};

struct SavingFixture : SavingHelpers, ::testing::Test
{
};

// NAME.CSF already exists, so the new class is expected to get the next numbered name, NAME1.CSF,
// without any prompt.
TEST_F(SavingFixture, ANewClassGetsAFreeFileNameAndACatalogueEntry)
{
    WriteFile(QStringLiteral("GBOOKS/NAME.CSF"), "[ClassH]\r\n");
    Name(QStringLiteral("Biology"));
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(QFileInfo(Session().FileName()).fileName(), QStringLiteral("NAME1.CSF"));
    EXPECT_EQ(Catalogued(), 1);
    EXPECT_EQ(Ctx().Catalogue(Category::Gbooks).GetEntry(1).name, QStringLiteral("Biology"));
    EXPECT_FALSE(Class().modified);
    EXPECT_TRUE(prompter.Texts().isEmpty());

    // A later save keeps the file and the entry, with the class's new name.
    Name(QStringLiteral("Biology II"));
    // A second save of an already filed class reuses its file and its catalogue entry: the count
    // stays 1 and only the entry's name changes.
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(QFileInfo(Session().FileName()).fileName(), QStringLiteral("NAME1.CSF"));
    EXPECT_EQ(Catalogued(), 1);
    EXPECT_EQ(Ctx().Catalogue(Category::Gbooks).GetEntry(1).name, QStringLiteral("Biology II"));
}

// Biology and Chemistry are both taken, so the first answer is refused too. The second answer,
// "Physics ", has a trailing blank, and it is expected to be stored as "Physics" in the class, in
// the new third entry and in the file on disk.
TEST_F(SavingFixture, ANewClassUnderATakenNameIsAskedForAnotherUntilItIsFree)
{
    Catalogue(Category::Gbooks, CatalogueEntry{Gbooks("OLD.CSF"), QStringLiteral("Biology"), QString()});
    Catalogue(Category::Gbooks, CatalogueEntry{Gbooks("OLD2.CSF"), QStringLiteral("Chemistry"), QString()});
    Name(QStringLiteral("Biology"));
    prompter.Then(std::optional<QString>(QStringLiteral("Chemistry")))
        .Then(std::optional<QString>(QStringLiteral("Physics ")));
    ASSERT_TRUE(editor->Save());
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("The current class already exists, please rename."),
                           QStringLiteral("The current class already exists, please rename.")}));
    EXPECT_EQ(Class().className, QStringLiteral("Physics"));
    EXPECT_EQ(Catalogued(), 3);
    EXPECT_EQ(Ctx().Catalogue(Category::Gbooks).GetEntry(3).name, QStringLiteral("Physics"));
    classtype saved;
    // Reloading from disk shows that the trimmed name was written into the file itself, not only
    // into the class in memory.
    ASSERT_TRUE(LoadClass(saved, Session().FileName(), false, Ctx()).Ok());
    EXPECT_EQ(saved.className, QStringLiteral("Physics"));
}

TEST_F(SavingFixture, CancellingTheNameLoopCataloguesNothing)
{
    Catalogue(Category::Gbooks, CatalogueEntry{Gbooks("OLD.CSF"), QStringLiteral("Biology"), QString()});
    Name(QStringLiteral("Biology"));
    // An empty optional cancels the name prompt. The first No to the "sure?" question restarts the
    // loop, and the second cancel followed by Yes gives up, so the question is asked twice.
    prompter.Then(std::optional<QString>()).ThenNo().Then(std::optional<QString>()).ThenYes();
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(
        prompter.Questions().count(QStringLiteral("Are you sure you want to cancel saving this class?")), 2);
    EXPECT_EQ(Catalogued(), 1);
    // A CatalogueIndex of -1 means the session has no catalogue entry.
    EXPECT_EQ(Session().CatalogueIndex(), -1);
    EXPECT_TRUE(Class().modified);
}

TEST_F(SavingFixture, AFailedSaveKeepsTheClassModifiedAndUncatalogued)
{
    Name(QStringLiteral("Biology"));
    // The folders in this path do not exist, so the write fails and the class must stay unnamed,
    // modified and open.
    const QString path = Path(QStringLiteral("missing/folder/BIO.CSF"));
    EXPECT_FALSE(editor->SaveAs(path));
    ASSERT_EQ(prompter.Messages().size(), 1);
    EXPECT_TRUE(prompter.Messages()[0].startsWith(QStringLiteral("Could not write file: [") + path));
    EXPECT_TRUE(prompter.Messages()[0].endsWith(
        QStringLiteral("Your class was not saved; your changes are still open in the gradebook.")));
    EXPECT_TRUE(Class().modified);
    EXPECT_EQ(Catalogued(), 0);
    EXPECT_TRUE(Session().IsUnnamed());
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(SavingFixture, TheReservedNamesAreRefused)
{
    Name(QStringLiteral("Biology"));
    for (const QString name : {QStringLiteral("UNNAMED_GBOOK"), QStringLiteral("unnamed_gbook.csf"),
                               QStringLiteral("ASAVEGBK.GBK")}) {
        // The prompter is cleared for each name so that Messages holds exactly the one message
        // that name produced.
        prompter.Clear();
        EXPECT_FALSE(editor->SaveAs(Gbooks(name))) << qPrintable(name);
        EXPECT_EQ(prompter.Messages(),
                  QStringList{QStringLiteral("Please name your class other than UNNAMED_GBOOK.  "
                                             "This name is reserved for temporary storage.")});
    }
    EXPECT_EQ(Catalogued(), 0);
}

TEST_F(SavingFixture, TheAutomaticSaveWritesItsOwnFileAfterThreeMinutes)
{
    // The class is saved first, and its file's bytes are kept so the test can prove later that the
    // automatic save never touches the class file.
    MakeClass(2, 1);
    Name(QStringLiteral("Biology"));
    ASSERT_TRUE(editor->Save());
    const QString classFile = Session().FileName();
    const QByteArray saved = [&] {
        QFile f(classFile);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString autoSave = Ctx().Paths().autoSaveGradebook;

    // The first edit comes before the interval has passed, so no autosave file exists yet.
    TypeScore(1, 1, QStringLiteral("7"));
    EXPECT_FALSE(QFileInfo::exists(autoSave));
    // The context clock is replaced with a fixed later time, so the next edit finds the autosave
    // interval over.
    Ctx().SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 3, 1)); });
    TypeScore(2, 1, QStringLiteral("8"));
    ASSERT_TRUE(QFileInfo::exists(autoSave));
    classtype recovered;
    ASSERT_TRUE(LoadClass(recovered, autoSave, false, Ctx()).Ok());
    // The save comes before the edit that found the time had passed.
    EXPECT_EQ(recovered.students[0].Score(1), QStringLiteral("7"));
    // The automatic save leaves the class modified, and it leaves the class file and the session's
    // file name unchanged.
    EXPECT_TRUE(Class().modified);
    QFile f(classFile);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), saved);
    EXPECT_EQ(Session().FileName(), classFile);

    // Closing without saving removes the automatic save file.
    prompter.ThenYes();
    EXPECT_TRUE(editor->Abort());
    EXPECT_FALSE(QFileInfo::exists(autoSave));
}

// Each case sets the starting state (modified, named), queues the prompter's answers, and gives
// the questions and outcome expected: whether the window closed and whether a catalogue entry was
// written.
struct CloseCase
{
    const char* name;
    bool modified;
    bool named;
    // A bool answers a yes/no question and an Answer answers the three-way save question.
    // std::visit picks the matching Then overload.
    std::vector<std::variant<bool, Prompter::Answer>> answers;
    QStringList questions;
    bool closed;
    bool saved;
};

// This question comes up when the class still has no name of its own.
const QString kNeverNamed =
    QStringLiteral("You never changed the name of your class.  The class name and other "
                   "options can be changed from the Class Options tab.  Continue anyway?");

// The table is rebuilt on each call and used three ways: for the parameter range, for the case
// names and inside the test. For example, "changed, cancelled" answers Cancel and expects the
// window to stay open with nothing catalogued.
std::vector<CloseCase> CloseCases()
{
    using A = Prompter::Answer;
    return {
        {"unchanged", false, true, {}, {}, true, false},
        {"changed, saved", true, true, {A::Yes}, {kSaveQuestion}, true, true},
        {"changed, not saved", true, true, {A::No}, {kSaveQuestion}, true, false},
        {"changed, cancelled", true, true, {A::Cancel}, {kSaveQuestion}, false, false},
        {"never named, go on", false, false, {true}, {kNeverNamed}, true, false},
        {"never named, go to the options", false, false, {false}, {kNeverNamed}, false, false},
    };
}

struct Closing : SavingHelpers, ::testing::TestWithParam<size_t>
{
};

TEST_P(Closing, AsksWhatTheStateNeedsAndSavesOnlyOnYes)
{
    const CloseCase c = CloseCases()[GetParam()];
    // The name is assigned directly here, so the modified flag comes only from the case's own
    // setting on the next line.
    if (c.named)
        Class().className = QStringLiteral("Biology");
    Class().modified = c.modified;
    for (const auto& answer : c.answers)
        std::visit([this](auto a) { prompter.Then(a); }, answer);

    // close() goes through the widget's close event. processEvents lets any queued work from it
    // finish before the checks.
    editor->close();
    QCoreApplication::processEvents();

    EXPECT_EQ(prompter.Questions(), c.questions);
    EXPECT_EQ(!editor->isVisible(), c.closed);
    EXPECT_EQ(Catalogued(), c.saved ? 1 : 0);
    // When an unnamed class refuses to go on, the editor is expected to turn to the options page
    // where the name can be set.
    if (!c.closed && !c.named)
        EXPECT_EQ(editor->Pages().currentWidget(), static_cast<QWidget*>(&editor->OptionsView()));
}

// Parameters run from 0 to the table's size, and each case is reported under its name string.
INSTANTIATE_TEST_SUITE_P(States, Closing, ::testing::Range<size_t>(0, CloseCases().size()),
                         [](const auto& info) { return TableCaseName(CloseCases(), info.param); });

// Abort asks only because Name marked the class modified. No keeps the window open, Yes closes it,
// and in neither case is anything catalogued.
TEST_F(SavingFixture, AbortAsksOnlyWhenChangedAndNoKeepsTheWindow)
{
    Name(QStringLiteral("Biology"));
    prompter.ThenNo();
    EXPECT_FALSE(editor->Abort());
    EXPECT_EQ(prompter.Questions(),
              QStringList{QStringLiteral("Are you sure you want to abort your changes to Biology?")});
    EXPECT_TRUE(editor->isVisible());
    prompter.ThenYes();
    EXPECT_TRUE(editor->Abort());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Catalogued(), 0);
}

TEST_F(SavingFixture, SaveAndReturnRemembersTheClassAsTheLastOne)
{
    Name(QStringLiteral("Biology"));
    // After saving and returning, the settings' last class file must be this session's file.
    ASSERT_TRUE(editor->SaveAndReturn());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Ctx().Settings().lastClassFile, Session().FileName());
}

} // namespace
