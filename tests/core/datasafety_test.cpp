// What the data folder does when it is damaged, full or read-only: a damaged
// master file is kept aside and the catalogue rebuilt from the documents, a
// full disk is reported in the system's words and keeps the old file, and a
// read-only folder says so once and loses nothing.

#include "common/testdatafolder.h"
#include "core/cataloguetransaction.h"
#include "core/inidocument.h"
#include "core/masterrepair.h"
#include "core/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Returns the whole file, or empty bytes when it cannot be opened, so a missing file and an empty
// one compare alike.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Settings with a school name, two tests and one class, with relative paths; the first test's
// catalogued name differs from its document's TestName, so a rebuilt entry shows where its name
// came from.
const QByteArray kSoundMaster =
    "[GLOBALSETUP]\r\nLPI=2\r\nSCHN=Hill School\r\n"
    "[TESTs]\r\nNT=2\r\n[TEST1]\r\nFN=TEST/ALGEBRA.TST\r\nN=My Algebra\r\nC=Quiz\r\n"
    "[TEST2]\r\nFN=TEST/GEO.TST\r\nN=Geometry\r\nC=\r\n"
    "[GBOOKSs]\r\nNT=1\r\n[GBOOKS1]\r\nFN=GBOOKS/P2.CSF\r\nN=Period 2\r\nC=\r\n";

// A data folder with three tests and a class, and a master file that lists
// two of the tests and the class.
struct Folder : TestDataFolder
{
    // LATE.TST is on disk but not in kSoundMaster, so only a rebuild from the folder lists it.
    Folder()
    {
        WriteFile("TEST/ALGEBRA.TST", "[Main]\r\nTestName=Algebra 1\r\nTestCategory=Quiz\r\n");
        WriteFile("TEST/GEO.TST", "[Main]\r\nTestName=Geometry\r\n");
        WriteFile("TEST/LATE.TST", "[Main]\r\nTestName=Late Addition\r\nTestCategory=Homework\r\n");
        WriteFile("GBOOKS/P2.CSF", "[ClassH]\r\nCLASSNAME=Period 2\r\n");
    }
    QStringList Names(Category category)
    {
        QStringList names;
        FileIoObj& catalogue = Ctx().Catalogue(category);
        for (int i = 1; i <= catalogue.Count(); ++i)
            names << catalogue.GetEntry(i).name;
        return names;
    }
};

} // namespace

// Surviving entries keep their catalogued names and places, unlisted documents follow with names
// read from the files, and settings fall back to the default school name unless they survived; an
// empty file leaves no copy to keep.
TEST(DamagedMasterFile, IsKeptAsideAndTheCatalogueRebuiltFromTheFolders)
{
    const struct
    {
        const char* name;
        QByteArray master;
        bool copyKept;
        QStringList tests; // the rebuilt TEST catalogue
        QString school;    // what survives of the settings
    } cases[] = {
        {"truncated",
         kSoundMaster.left(kSoundMaster.indexOf("[TEST2]")),
         true,
         {"My Algebra", "Geometry", "Late Addition"},
         "Hill School"},
        {"garbage",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0garbage\x01\x02",
                    18) +
             QByteArray(3000, '\x9c'),
         true,
         {"Algebra 1", "Geometry", "Late Addition"},
         "School Name"},
        {"no settings",
         "[TESTs]\r\nNT=1\r\n[TEST1]\r\nFN=TEST/GEO.TST\r\nN=Geo\r\n",
         true,
         {"Geo", "Algebra 1", "Late Addition"},
         "School Name"},
        {"empty", QByteArray(), false, {"Algebra 1", "Geometry", "Late Addition"}, "School Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        f.WriteFile("TSETUP.TST", c.master);
        RunStartup(f.Ctx());

        const QStringList messages = f.prompter.Messages();
        // Exactly one message, naming the master and, when kept, the copy, whose name carries the
        // fixture clock's day and whose bytes equal the damaged file.
        ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join('\n'));
        EXPECT_TRUE(
            messages.first().startsWith("The master file " + f.Ctx().Paths().master + " is damaged ("));
        const QString copy = f.Path("TSETUP.damaged-2026-09-01.TST");
        EXPECT_EQ(QFile::exists(copy), c.copyKept);
        if (c.copyKept) {
            EXPECT_TRUE(messages.first().endsWith("A copy of the damaged file was kept as " + copy + "."));
            EXPECT_EQ(ReadBytes(copy), c.master);
        }
        EXPECT_EQ(f.Names(Category::Test), c.tests);
        EXPECT_EQ(f.Names(Category::Gbooks), QStringList({"Period 2"}));
        EXPECT_EQ(f.Ctx().Settings().schoolName, c.school);

        // The rebuilt master file is sound on disk, and the next start is quiet.
        ASSERT_TRUE(f.Ctx().CloseMaster());
        // The rebuilt master must pass MasterFileDamage on disk, and a new context on the same
        // folder must start silently with the same number of tests.
        EXPECT_TRUE(MasterFileDamage(ReadBytes(f.Ctx().Paths().master), true).isEmpty());
        f.prompter.Clear();
        AppContext again(f.dir.path(), f.prompter);
        RunStartup(again);
        EXPECT_TRUE(f.prompter.Messages().isEmpty()) << qPrintable(f.prompter.Messages().join('\n'));
        EXPECT_EQ(again.Catalogue(Category::Test).Count(), c.tests.size());
    }
}

// A damaged master beside a sound TSETUP2.BAK asks one question naming it; yes restores the
// backup's catalogue and settings silently, no gives one message and the rebuild from the folders;
// either way the backup is gone.
TEST(DamagedMasterFile, ASoundBackupIsOfferedFirst)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "refused");
        Folder f;
        f.WriteFile("TSETUP.TST", "[TESTs]\r\nNT=7\r\n\x01\x02");
        f.WriteFile("TSETUP2.BAK", kSoundMaster);
        f.prompter.Then(accept);
        RunStartup(f.Ctx());
        ASSERT_EQ(f.prompter.Questions().size(), 1);
        EXPECT_TRUE(f.prompter.Questions().first().contains(f.Path("TSETUP2.BAK")));
        if (accept) {
            EXPECT_TRUE(f.prompter.Messages().isEmpty());
            EXPECT_EQ(f.Names(Category::Test), QStringList({"My Algebra", "Geometry"}));
            EXPECT_EQ(f.Ctx().Settings().schoolName, "Hill School");
        } else {
            EXPECT_EQ(f.prompter.Messages().size(), 1);
            EXPECT_EQ(f.Names(Category::Test), QStringList({"Algebra 1", "Geometry", "Late Addition"}));
        }
        EXPECT_FALSE(QFile::exists(f.Path("TSETUP2.BAK")));
    }
}

// No message or question, and closing writes nothing, so the file keeps its bytes.
TEST(DamagedMasterFile, ASoundOneAndAFirstStartAreLeftAlone)
{
    Folder f;
    f.WriteFile("TSETUP.TST", kSoundMaster);
    const QByteArray before = ReadBytes(f.Ctx().Paths().master);
    RunStartup(f.Ctx());
    EXPECT_TRUE(f.prompter.Texts().isEmpty());
    EXPECT_EQ(f.Names(Category::Test), QStringList({"My Algebra", "Geometry"}));
    EXPECT_TRUE(f.Ctx().CloseMaster());
    EXPECT_EQ(ReadBytes(f.Ctx().Paths().master), before); // nothing changed, nothing written
}

// The writer runs in its own mount namespace on a 64 KB file system, so the
// disk really fills up. Needs root (CI and the developers' machines run as
// root); elsewhere the case is skipped.
TEST(FullDisk, TheSystemsReasonIsToldAndTheOldFileStays)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for a private mount namespace";
    QTemporaryDir dir;
    const QString file = dir.filePath("DOC.TST");
    // Inside the private namespace a 64 KB tmpfs covers the folder, an old document is written,
    // the writer runs once with 2000 values of 200 characters, and the file is printed, so report
    // and surviving bytes both reach stdout.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=64k tmpfs '%1' && printf '[Old]\\r\\nk=v\\r\\n' > '%2' && "
                       "'%3' '%2' once; cat '%2'")
            .arg(dir.path(), file, QStringLiteral(MW_CRASHWRITER));
    QProcess child;
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    // A non-zero exit without the writer's report means the mount or namespace could not be made,
    // so the case is skipped.
    if (child.exitCode() != 0 && !out.contains("failed"))
        GTEST_SKIP() << "no private mount namespace here: " << child.readAllStandardError().constData();
    EXPECT_TRUE(out.contains("failed No space left on device")) << qPrintable(out);
    EXPECT_TRUE(out.contains("[Old]\r\nk=v")) << qPrintable(out); // the old document, whole
}

namespace {

// The read-only case runs in a child process: as root, permissions do not
// stop a write, so the child runs as an unprivileged user.
const char* const kReadOnlyFolder = "MW_READONLY_FOLDER";

} // namespace

TEST(ReadOnlyFolder, SaysSoOnceAndWritesNothing)
{
    Folder f;
    f.WriteFile("TSETUP.TST", kSoundMaster);
    const QByteArray before = ReadBytes(f.Ctx().Paths().master);
    QStringList folders{f.dir.path()};
    for (const QString& sub : {"TEST", "GBOOKS"})
        folders << f.Path(sub);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kReadOnlyFolder), f.dir.path());
    child.setProcessEnvironment(env);
    const QString self = QCoreApplication::applicationFilePath();
    // The child is this same binary filtered to the disabled child test, which runs only with the
    // also-run-disabled flag.
    const QStringList filter{QStringLiteral("--gtest_filter=ReadOnlyFolderChild.*"),
                             QStringLiteral("--gtest_also_run_disabled_tests")};
    // As root, group and others lose write and the child runs under another user and group with no
    // extra groups, so the owner's write bit does not apply; otherwise the owner loses write and
    // the child runs as this user.
    if (geteuid() == 0) {
        for (const QString& folder : folders)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther);
        child.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), self} +
                        filter);
    } else {
        for (const QString& folder : folders)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        child.start(self, filter);
    }
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    // Write permission comes back so the temporary folder can be removed afterwards.
    for (const QString& folder : folders)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(child.exitCode(), 0) << out.constData();
    // A filter matching nothing also exits 0, so the output must show one passed test.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
    EXPECT_EQ(ReadBytes(f.Ctx().Paths().master), before);
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList({"TSETUP.TST"}));
}

TEST(ReadOnlyFolderChild, DISABLED_Run)
{
    // Runs only in the child started above, which passes the data folder through the environment.
    const QString folder = qEnvironmentVariable(kReadOnlyFolder);
    ASSERT_FALSE(folder.isEmpty());
    ScriptedPrompter prompter;
    AppContext context(folder, prompter);
    RunStartup(context);
    ASSERT_EQ(
        prompter.Messages(),
        QStringList({"The data folder " + context.DataFolder() +
                     " cannot be written. You can open and print your documents, but nothing you change will "
                     "be saved."}));
    EXPECT_TRUE(context.IsReadOnly());
    EXPECT_EQ(context.Catalogue(Category::Test).Count(), 2);
    // Changed lists and settings are not written, and closing says nothing more.
    context.Settings().lastMainPage = 4;
    {
        CatalogueTransaction transaction(context, Category::Test);
        transaction.Remove(1);
        // Commit and CloseMaster both report success, and no message or question follows the
        // first.
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_TRUE(context.CloseMaster());
    EXPECT_EQ(prompter.Texts().size(), 1);
}
