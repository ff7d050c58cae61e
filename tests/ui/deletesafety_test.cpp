// Deleting documents keeps the teacher's work recoverable: the questions
// default to No, the file goes to the desktop's trash (a temporary one
// here), a file that cannot be removed keeps its entry and the teacher
// reads why, and a file outside the data folder is removed only after the
// teacher has read where it is and said so. The lists hear of every
// committed change once, and of a failed or refused command not at all.

#include "core/cataloguetransaction.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "ui/widgets/messageboxprompter.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Records which questions were asked in the default-No form.
struct DefaultNoPrompter : ScriptedPrompter
{
    // Questions asked in the default-No form, in order; the tests compare the whole list, so an
    // extra or missing question fails them.
    QStringList defaultNo;
    // Answers from the same scripted queue as AskYesNo, so either form takes the next reply; only
    // this form is recorded, which is how a test sees which form the code chose.
    bool AskYesNoDefaultNo(const QString& question) override
    {
        defaultNo << question;
        return AskYesNo(question);
    }
};

// Keeps a file from being moved or deleted, even for the superuser, while
// it lives; false when this system cannot arrange that.
struct Undeletable
{
    QString file;
    QString folder;
    bool immutable = false;
    // False when neither guard could be arranged; the caller then skips.
    bool ok = false;

    explicit Undeletable(const QString& path) : file(path), folder(QFileInfo(path).absolutePath())
    {
        // Removing a file needs write permission on its folder, so taking that away stops it; the
        // superuser passes permission checks and gets the immutable attribute on the file instead.
        if (geteuid() != 0) {
            ok = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        // ok stays false where chattr fails, as on a file system without the attribute.
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) == 0;
        ok = immutable;
    }
    // Undoes the guard so the temporary folder can be removed; the folder gets owner read, write
    // and execute back, not its earlier mode.
    ~Undeletable()
    {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file});
        else
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// Members are built in declaration order, so f exists before the form and the spy take its
// context.
struct DeleteFixture
{
    UiTestFolder f;
    DefaultNoPrompter prompter;
    TTheMainForm form{f.Ctx()};
    QSignalSpy changes{&f.Ctx().CatalogueEvents(), &CatalogueNotifier::changed};

    DeleteFixture()
    {
        f.Ctx().SetPrompter(prompter);
        f.RecordAllFeatures();
    }
    // prompter is destroyed before f, so the context is given f's own prompter back first.
    ~DeleteFixture() { f.Ctx().SetPrompter(f.prompter); }

    CataloguePage* Tests() { return form.DocumentPage(Category::Test); }
    // Answers are queued in the order the questions come, and the spy is cleared just before the
    // command, so changes counts only what this deletion emits.
    void DeleteRow(int row, std::initializer_list<bool> answers)
    {
        form.show();
        Tests()->ResetFilter();
        ASSERT_TRUE(Tests()->SelectRow(row));
        for (bool answer : answers)
            prompter.Then(answer);
        changes.clear();
        form.DeleteSelected(Category::Test);
        // A leftover answer means a question the test expected was never asked.
        EXPECT_EQ(prompter.PendingReplies(), 0);
    }
};

TEST(DeletingDocuments, TheFileGoesToTheTrashAndTheQuestionDefaultsToNo)
{
    DeleteFixture d;
    const QString file = d.f.AddDocument(Category::Test, QStringLiteral("Midterm"), QString());
    d.DeleteRow(0, {true});
    EXPECT_EQ(d.prompter.defaultNo, QStringList{QStringLiteral("Are you sure you want to delete Midterm?")});
    EXPECT_EQ(d.prompter.Messages(),
              QStringList{QStringLiteral("Midterm was moved to the trash, from where it can be restored:\n") +
                          file});
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(d.f.home.TrashedFiles(), QStringList{QFileInfo(file).fileName()});
    EXPECT_EQ(d.f.Ctx().Catalogue(Category::Test).Count(), 0);
    EXPECT_EQ(d.Tests()->RowCount(), 0);
    EXPECT_EQ(d.changes.count(), 1);
}

TEST(DeletingDocuments, WithoutATrashTheFileIsDeletedAndTheMessageSaysSo)
{
    DeleteFixture d;
    const QString file = d.f.AddDocument(Category::Test, QStringLiteral("Midterm"), QString());
    // A home whose data folders are plain files: no trash can be set up
    // there (the home stays on the documents' disk, so no other trash
    // is chosen).
    QTemporaryDir noTrash;
    // Opening for writing makes each name an empty plain file, so no folder can be created at that
    // path or below it.
    for (const QString& name : {QStringLiteral(".qttest"), QStringLiteral(".local")})
        QFile(noTrash.filePath(name)).open(QIODevice::WriteOnly);
    // HOME and XDG_DATA_HOME both point into noTrash, so a trash location looked up from them
    // lands on those plain files.
    qputenv("HOME", noTrash.path().toUtf8());
    qputenv("XDG_DATA_HOME", noTrash.filePath(QStringLiteral(".local/share")).toUtf8());
    // Nothing may be left in the working folder either.
    QTemporaryDir working;
    // The current folder is switched for the command only and restored before working is
    // destroyed, so a file written relative to it would show up below.
    const QString before = QDir::currentPath();
    QDir::setCurrent(working.path());
    d.DeleteRow(0, {true});
    QDir::setCurrent(before);
    EXPECT_EQ(
        d.prompter.Messages(),
        QStringList{QStringLiteral("Midterm was deleted; this system has no trash to move it to:\n") + file});
    EXPECT_FALSE(QFileInfo::exists(file));
    // An empty list means no visible file or folder was left there.
    EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(d.f.Ctx().Catalogue(Category::Test).Count(), 0);
    EXPECT_EQ(d.changes.count(), 1);
}

TEST(DeletingDocuments, AFileThatCannotBeRemovedKeepsItsEntry)
{
    DeleteFixture d;
    const QString file = d.f.AddDocument(Category::Test, QStringLiteral("Midterm"), QString());
    // Declared after d, so it is destroyed first and lifts the guard before the fixture's
    // temporary folder is removed.
    Undeletable guard(file);
    if (!guard.ok)
        GTEST_SKIP() << "this system cannot keep a file from being deleted";
    d.DeleteRow(0, {true});
    // Only the start is checked: after the path and ": " comes the system's reason, which varies.
    ASSERT_EQ(d.prompter.Messages().size(), 1);
    EXPECT_TRUE(d.prompter.Messages()[0].startsWith(
        QStringLiteral("Midterm could not be deleted, so it stays in the list.\n") + file +
        QStringLiteral(": ")))
        << d.prompter.Messages()[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(d.f.Ctx().Catalogue(Category::Test).Count(), 1);
    EXPECT_EQ(d.Tests()->RowCount(), 1);
    // The failed removal commits nothing, so the lists hear nothing.
    EXPECT_EQ(d.changes.count(), 0);
}

// The file sits in its own temporary folder, outside the data folder. After Yes to deleting, the
// second default-No question decides the file: No leaves it in place, Yes sends it to the trash.
TEST(DeletingDocuments, AFileOutsideTheDataFolderIsRemovedOnlyWhenTheTeacherSaysSo)
{
    struct Case
    {
        const char* name;
        bool removeFile;
    };
    for (const Case c : {Case{"entry only", false}, Case{"file too", true}}) {
        SCOPED_TRACE(c.name);
        DeleteFixture d;
        QTemporaryDir elsewhere;
        const QString file = elsewhere.filePath(QStringLiteral("Unit 3.tst"));
        QFile(file).open(QIODevice::WriteOnly);
        d.f.Catalogue(Category::Test, CatalogueEntry{file, QStringLiteral("Unit 3"), QString()});
        d.DeleteRow(0, {true, c.removeFile});
        const QString where =
            QStringLiteral("The file of Unit 3 is not in the Markwright data folder; it is\n") + file +
            QStringLiteral("\n\nDo you want to move that file to the trash as well? No takes the "
                           "entry off the list and leaves the file where it is.");
        EXPECT_EQ(d.prompter.defaultNo,
                  (QStringList{QStringLiteral("Are you sure you want to delete Unit 3?"), where}));
        EXPECT_EQ(QFileInfo::exists(file), !c.removeFile);
        EXPECT_EQ(d.f.home.TrashedFiles().size(), c.removeFile ? 1 : 0);
        EXPECT_EQ(d.f.Ctx().Catalogue(Category::Test).Count(), 0);
        // The entry goes in both cases, so each case hears exactly one change.
        EXPECT_EQ(d.changes.count(), 1);
    }
}

// The over-write warning behind getGradebook and the warning on deleting the gradebook report,
// both answered No: each must come in the default-No form and neither may change the catalogue.
TEST(DeletingDocuments, OverWriteAndReportWarningsDefaultToNo)
{
    DeleteFixture d;
    d.f.Ctx().Settings().registered = true;
    d.f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
    d.f.AddDocument(Category::Reports, QStringLiteral("Gradebook"), QString());
    d.changes.clear();
    d.form.show();
    d.form.Pages()->setCurrentIndex(TTheMainForm::GradebooksPage);
    d.form.DocumentPage(Category::Gbooks)->SelectRow(0);
    d.prompter.ThenNo();
    d.form.DocumentPage(Category::Gbooks)->findChild<QPushButton*>(QStringLiteral("getGradebook"))->click();
    d.form.Pages()->setCurrentIndex(TTheMainForm::ReportsPage);
    d.form.DocumentPage(Category::Reports)->SelectRow(0);
    d.prompter.ThenNo();
    d.form.DeleteSelected(Category::Reports);
    ASSERT_EQ(d.prompter.defaultNo.size(), 2);
    EXPECT_TRUE(d.prompter.defaultNo[0].contains(QStringLiteral("over-write")));
    EXPECT_TRUE(
        d.prompter.defaultNo[1].startsWith(QStringLiteral("You are trying to delete the gradebook report")));
    EXPECT_EQ(d.changes.count(), 0);
}

// Enter presses a box's default button, so the default decides Enter's answer: Yes for a plain
// question, No for a destructive one.
TEST(DeletingDocuments, EnterOnTheQuestionBoxMeansNo)
{
    struct Case
    {
        const char* name;
        bool defaultNo;
        bool enterAnswers;
    };
    for (const Case c :
         {Case{"a plain question", false, true}, Case{"a destructive question", true, false}}) {
        SCOPED_TRACE(c.name);
        MessageBoxPrompter boxes;
        QString defaultButton;
        // With zero delay this runs once the box's own event loop is running, reads the default
        // button without its mnemonic ampersand and clicks it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
            box->defaultButton()->click(); // what Enter does
        });
        const bool answer = c.defaultNo ? boxes.AskYesNoDefaultNo(QStringLiteral("Delete?"))
                                        : boxes.AskYesNo(QStringLiteral("Go on?"));
        EXPECT_EQ(answer, c.enterAnswers);
        EXPECT_EQ(defaultButton, c.defaultNo ? QStringLiteral("No") : QStringLiteral("Yes"));
    }
}

// changes is the expected number of emissions and entries the catalogue size afterwards, which the
// page's row count must also equal.
TEST(CatalogueChanges, EachCommittedCommandIsHeardOnceAndAFailedOneNotAtAll)
{
    struct Case
    {
        const char* name;
        std::function<void(DeleteFixture&)> act;
        int changes;
        int entries;
    };
    const Case cases[] = {
        {"browse a new file",
         [](DeleteFixture& d) {
             // The fixture's chooser returns this new file, so browsing catalogues it: one change,
             // two entries.
             d.f.chosenFile = d.f.WriteFile(QStringLiteral("TESTS/new.tst"), "[Main]\r\n");
             d.form.BrowseDocument(Category::Test);
         },
         1, 2},
        {"browse a catalogued file",
         [](DeleteFixture& d) {
             // Entries count from 1, so this is the Quiz already catalogued; browsing it again
             // adds and emits nothing.
             d.f.chosenFile = d.f.Ctx().Catalogue(Category::Test).GetEntry(1).fileName;
             d.form.BrowseDocument(Category::Test);
         },
         0, 1},
        {"browse a missing file",
         [](DeleteFixture& d) {
             d.f.chosenFile = d.f.Path(QStringLiteral("gone.tst"));
             d.form.BrowseDocument(Category::Test);
         },
         0, 1},
        {"delete", [](DeleteFixture& d) { d.DeleteRow(0, {true}); }, 1, 0},
        {"delete answered No", [](DeleteFixture& d) { d.DeleteRow(0, {false}); }, 0, 1},
        {"open", [](DeleteFixture& d) { d.form.OpenSelected(Category::Test); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, each starting from one catalogued Quiz with its row selected.
        DeleteFixture d;
        d.f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
        d.form.show();
        d.Tests()->SelectRow(0);
        d.changes.clear();
        c.act(d);
        EXPECT_EQ(d.changes.count(), c.changes);
        // Every emission names the Test category as its first argument.
        for (const QList<QVariant>& change : d.changes)
            EXPECT_EQ(change.at(0).value<Category>(), Category::Test);
        EXPECT_EQ(d.f.Ctx().Catalogue(Category::Test).Count(), c.entries);
        // The list follows the catalogue without being told.
        EXPECT_EQ(d.Tests()->RowCount(), c.entries);
    }
}

} // namespace
