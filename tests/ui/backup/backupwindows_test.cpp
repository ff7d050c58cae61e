// Backing up to a folder and restoring from it through the program's own
// commands and the restore dialog.

#include "backupdesk.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts with a backup of three documents, one each for exams, gradebooks and reports,
// written to a temporary folder.
struct DiskBackup : ::testing::Test
{
    void SetUp() override
    {
        source.AddDocument(Category::Test, QStringLiteral("algebra.tst"), QStringLiteral("Algebra"),
                           "[T]\r\nA=1\r\n");
        source.AddDocument(Category::Gbooks, QStringLiteral("p1.csf"), QStringLiteral("Period 1"),
                           "[C]\r\nB=2\r\n");
        source.AddDocument(Category::Reports, QStringLiteral("r.rpt"), QStringLiteral("Report"), "[R]\r\n");
        source.chosenFolder = usb.path();
        // The prompter's answers are used in order: no to a password, then yes to creating the
        // file.
        source.prompter.ThenNo().ThenYes(); // no password; yes, create the file
        ASSERT_TRUE(BackupCommands::BackupToDisk(source.Ctx(), QString(), nullptr))
            << qPrintable(source.Messages());
    }
    BackupDesk source;
    QTemporaryDir usb;
};

TEST_F(DiskBackup, NamesTheFileAndAsksFirst)
{
    const QString first = usb.filePath(QStringLiteral("BACKUP.MKW"));
    EXPECT_TRUE(QFile::exists(first));
    // The confirmation question must name the full path of the file before it is written.
    EXPECT_TRUE(source.prompter.Questions().contains(
        QStringLiteral("The following operation will create the following file on your computer: ") + first +
        QStringLiteral(".  Are you sure you want this file?")));
    EXPECT_EQ(source.prompter.Messages().last(), QStringLiteral("Backup was a success!"));

    // Answering no twice aborts the second backup, and the test checks that no BACKUP1.MKW is
    // written.
    source.prompter.ThenNo().ThenNo();
    EXPECT_FALSE(BackupCommands::BackupToDisk(source.Ctx(), QStringLiteral("Second"), nullptr));
    EXPECT_EQ(source.prompter.Messages().last(), QStringLiteral("Backup Aborted!"));
    EXPECT_FALSE(QFile::exists(usb.filePath(QStringLiteral("BACKUP1.MKW"))));

    // An empty folder choice counts as cancelling the backup.
    source.chosenFolder.clear();
    EXPECT_FALSE(BackupCommands::BackupToDisk(source.Ctx(), QString(), nullptr));
    EXPECT_EQ(source.prompter.Messages().last(), QStringLiteral("Backup Aborted!"));
}

TEST_F(DiskBackup, TheRestoreDialogBringsBackWhatIsChecked)
{
    BackupDesk target;
    target.chosenFile = usb.filePath(QStringLiteral("BACKUP.MKW"));
    bool pagesFollowed = false;
    target.onDialog = [&](QDialog& dialog) {
        // The screenshot is saved to the temporary folder. Category 0 is Exams and starts out
        // ticked.
        auto* form = qobject_cast<TRestoreForm*>(&dialog);
        ASSERT_NE(form, nullptr);
        form->grab().save(QDir::temp().filePath(QStringLiteral("backup-restore.png")));
        EXPECT_EQ(form->Categories()->item(0)->text(), QStringLiteral("Exams"));
        EXPECT_EQ(form->Categories()->item(0)->checkState(), Qt::Checked);
        // Unticking the only report unticks its category and hides its page.
        EXPECT_TRUE(form->PageShown(2));
        // Unticking the only report item must untick category 2 and hide its page; the result is
        // recorded and checked after the dialog closes.
        form->Items(2)->item(0)->setCheckState(Qt::Unchecked);
        pagesFollowed = form->Categories()->item(2)->checkState() == Qt::Unchecked && !form->PageShown(2);
        // An unticked category restores none of its items.
        form->Categories()->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(form->PageShown(1));
        form->RestoreButton()->click();
    };
    // Only the exam comes back: the gradebook file is not written, and no report is catalogued.
    EXPECT_TRUE(BackupCommands::RestoreFromDisk(target.Ctx(), nullptr)) << qPrintable(target.Messages());
    EXPECT_TRUE(pagesFollowed);
    EXPECT_EQ(ReadBytes(target.Path(QStringLiteral("TEST/algebra.tst"))), "[T]\r\nA=1\r\n");
    EXPECT_FALSE(QFile::exists(target.Path(QStringLiteral("GBOOKS/p1.csf"))));
    EXPECT_EQ(target.Ctx().Catalogue(Category::Test).Count(), 1);
    EXPECT_EQ(target.Ctx().Catalogue(Category::Reports).Count(), 0);
    EXPECT_TRUE(target.prompter.Messages().last().startsWith(
        QStringLiteral("Restore complete.  1 file has been restored and ")))
        << qPrintable(target.Messages());
}

TEST_F(DiskBackup, CancelEmptiesTheTransferFolder)
{
    BackupDesk target;
    target.chosenFile = usb.filePath(QStringLiteral("BACKUP.MKW"));
    // Cancelling must leave the transfer folder with no files and catalogue nothing.
    target.onDialog = [](QDialog& dialog) { qobject_cast<TRestoreForm*>(&dialog)->CancelButton()->click(); };
    EXPECT_FALSE(BackupCommands::RestoreFromDisk(target.Ctx(), nullptr));
    EXPECT_TRUE(QDir(target.Ctx().Paths().transferFolder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(target.Ctx().Catalogue(Category::Test).Count(), 0);

    // A chosen file that does not exist fails with a message naming its full path.
    target.chosenFile = usb.filePath(QStringLiteral("NOPE.MKW"));
    EXPECT_FALSE(BackupCommands::RestoreFromDisk(target.Ctx(), nullptr));
    EXPECT_EQ(target.prompter.Messages().last(),
              QStringLiteral("Sorry, ") + target.chosenFile + QStringLiteral(" could not be found."));
}

} // namespace
