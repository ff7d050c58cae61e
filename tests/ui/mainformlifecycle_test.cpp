// The main window's showing and closing: captions, the page remembered in
// "LPI" restored at the first showing, and the close in its order (the
// remembered page saved, the master file written with its backups rotated,
// the temporary server files deleted, a failed master write reported).

#include "core/inidocument.h"
#include "core/settings.h"
#include "ui/main/themainform.h"
#include "uitestsupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBox>
#include <gtest/gtest.h>

namespace {

// Opens a separate reader on the master path on disk, using the context's data folder. The checks
// therefore see only what was actually written, and not the master the context holds in memory.
TMemIniFile2 MasterOnDisk(UiTestFolder& f)
{
    return TMemIniFile2(f.Ctx().Paths().master, TMemIniFile2::OpenOptions{f.Ctx().DataFolder(), false});
}

TEST(MainFormShowing, CaptionsAndTheWrittenMasterFile)
{
    UiTestFolder f;
    f.Ctx().Settings().email = QStringLiteral("pat@school.example");
    f.Ctx().Settings().fullName = QStringLiteral("Pat Doe");
    // A single Test document, so the count the showing writes under TESTs/NT is 1.
    f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
    TTheMainForm form(f.Ctx());
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Markwright (July 2000)"));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("programCaption"))->text(),
              QStringLiteral("Markwright (v1.66 released on ") + Build::ReleaseDate() + QLatin1Char(')'));
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("siteLink"))
                    ->text()
                    .contains(QStringLiteral("Access on-line at ") + Build::kSiteAddress));
    EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("backupName"))
                    ->text()
                    .startsWith(QStringLiteral("Backup ")));
    // Showing writes the master file.
    EXPECT_EQ(MasterOnDisk(f).ReadRaw(QStringLiteral("TESTs"), QStringLiteral("NT"), QString()),
              QStringLiteral("1"));

    // Choosing the Support page also moves the side bar to its third folder. The "from" label then
    // joins the settings' e-mail and full name as "e-mail (name)".
    form.Pages()->setCurrentIndex(TTheMainForm::SupportPage);
    EXPECT_EQ(form.SideBar()->currentIndex(), 2); // the "Help" folder
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("from"))->text(),
              QStringLiteral("pat@school.example (Pat Doe)"));
}

// The table pairs a remembered LPI value with the page the first showing selects. 0, 3 and 9 are
// kept as they are, while 10, -1 and 12345 all fall back to page 0.
TEST(MainFormShowing, TheFirstShowingRestoresTheRememberedPage)
{
    struct Case
    {
        int remembered;
        int shown;
    };
    const Case cases[] = {{3, 3}, {9, 9}, {0, 0}, {10, 0}, {-1, 0}, {12345, 0}};
    for (const Case& c : cases) {
        // Tags any failure with the remembered value, so a bad row in the table can be told apart.
        SCOPED_TRACE(c.remembered);
        UiTestFolder f;
        f.Ctx().Settings().lastMainPage = c.remembered;
        TTheMainForm form(f.Ctx());
        form.show();
        EXPECT_EQ(form.Pages()->currentIndex(), c.shown);
        // Only the first showing: after an editor the window stays where it was.
        form.Pages()->setCurrentIndex(TTheMainForm::ReportsPage);
        form.hide();
        form.show();
        EXPECT_EQ(form.Pages()->currentIndex(), int(TTheMainForm::ReportsPage));
    }
}

TEST(MainFormClosing, RunsItsStepsInOrder)
{
    UiTestFolder f;
    // Every feature is recorded as available, so the close confirmation is asked and the close
    // goes ahead.
    f.RecordAllFeatures();
    // Empty server data files are created so the close has something to delete.
    for (const QString& file : f.Ctx().Paths().serverDataFiles)
        QFile(file).open(QIODevice::WriteOnly);
    // A file with a similar name that is not in serverDataFiles; it must survive, which shows
    // deletion keeps to the listed files.
    const QString unrelated = f.Path(QStringLiteral("SDATA21"));
    QFile(unrelated).open(QIODevice::WriteOnly);
    f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
    {
        TTheMainForm form(f.Ctx());
        form.show();
        form.Pages()->setCurrentIndex(TTheMainForm::ReportsPage);
        // A second Test entry is catalogued after showing, so the master has changed and the close
        // must write NT as 2.
        f.Catalogue(Category::Test, CatalogueEntry{QStringLiteral("/x/N.TST"), QStringLiteral("New"), {}});
        EXPECT_TRUE(form.close());
    }
    EXPECT_TRUE(f.prompter.Messages().isEmpty())
        << f.prompter.Messages().join(QLatin1Char('\n')).toStdString();
    // Exactly these two features, in this order: the confirmation comes before the server
    // connection is stopped.
    EXPECT_EQ(f.CalledFeatures(), (QList<Feature>{Feature::ConfirmClose, Feature::StopServerConnection}));
    for (const QString& file : f.Ctx().Paths().serverDataFiles)
        EXPECT_FALSE(FileExists(file)) << file.toStdString();
    EXPECT_TRUE(FileExists(unrelated));
    // The master file was written whole and its rotation finished.
    EXPECT_FALSE(f.Ctx().HasMaster());
    EXPECT_FALSE(FileExists(f.Ctx().Paths().backup1));
    EXPECT_FALSE(FileExists(f.Ctx().Paths().backup2));
    TMemIniFile2 master = MasterOnDisk(f);
    EXPECT_EQ(master.ReadRaw(QStringLiteral("TESTs"), QStringLiteral("NT"), QString()), QStringLiteral("2"));
    // PageToRemember may swap the open Reports page for one of the two advert pages, so any of
    // these three values is accepted.
    const int lpi = master.ReadRaw(QStringLiteral("GLOBALSETUP"), QStringLiteral("LPI"), QString()).toInt();
    EXPECT_TRUE(lpi == TTheMainForm::ReportsPage || lpi == TTheMainForm::CustomPage ||
                lpi == TTheMainForm::ProPage);
}

TEST(MainFormClosing, ARefusedCloseChangesNothing)
{
    UiTestFolder f;
    // The confirmation answers no, so each later step must not happen.
    f.Record(Feature::ConfirmClose, false);
    QFile(f.Ctx().Paths().serverDataFiles.first()).open(QIODevice::WriteOnly);
    TTheMainForm form(f.Ctx());
    form.show();
    // A refused close returns false and keeps the window, the master and the server files as they
    // were.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(f.Ctx().HasMaster());
    EXPECT_TRUE(FileExists(f.Ctx().Paths().serverDataFiles.first()));
}

TEST(MainFormClosing, AFailedMasterWriteIsReportedAndTheProgramStillCloses)
{
    UiTestFolder f;
    f.RecordAllFeatures();
    QFile(f.Ctx().Paths().serverDataFiles.first()).open(QIODevice::WriteOnly);
    TTheMainForm form(f.Ctx());
    form.show();
    // A folder where the master file should be: no write can replace it.
    QFile::remove(f.Ctx().Paths().master);
    ASSERT_TRUE(QDir().mkpath(f.Ctx().Paths().master + QStringLiteral("/blocked")));
    // Only a master file that changed is written at close.
    f.Ctx().Master().WriteRaw(QStringLiteral("GLOBALSETUP"), QStringLiteral("SCHN"),
                              QStringLiteral("Changed"));
    // Drops the messages produced by showing, so only what the close reports is searched below.
    f.prompter.Clear();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(
        f.prompter.Messages().contains(QStringLiteral("The master file [") + f.Ctx().Paths().master +
                                       QStringLiteral("] could not be written, so the changes to the "
                                                      "document lists and settings since it was last "
                                                      "written are lost. Markwright will now close.")))
        << f.prompter.Messages().join(QLatin1Char('\n')).toStdString();
    // Even after the failed write, the server file is deleted and the connection is stopped.
    EXPECT_FALSE(FileExists(f.Ctx().Paths().serverDataFiles.first()));
    EXPECT_TRUE(f.CalledFeatures().contains(Feature::StopServerConnection));
}

TEST(MainFormClosing, RemembersTheOpenPageMostOfTheTimeAndTheAdvertPagesNowAndThen)
{
    UiTestFolder f;
    int same = 0, custom = 0, pro = 0;
    // 3000 draws make the thresholds below safe margins. Same is expected near 2700 against a
    // floor of 2550, custom near 100 against 30, and pro near 200 against 120.
    const int closes = 3000;
    for (int i = 0; i < closes; ++i) {
        // Gradebooks is the open page; each result must be that page or one of the two advert
        // pages.
        const int page = TTheMainForm::PageToRemember(f.Ctx(), TTheMainForm::GradebooksPage);
        same += page == TTheMainForm::GradebooksPage;
        custom += page == TTheMainForm::CustomPage;
        pro += page == TTheMainForm::ProPage;
    }
    // Every draw lands on one of the three pages, so no other page can come back.
    EXPECT_EQ(same + custom + pro, closes);
    // 1/30 then 1/15: about 3.1% custom and 6.7% pro.
    EXPECT_GT(same, closes * 85 / 100);
    EXPECT_GT(custom, closes / 100);
    EXPECT_GT(pro, closes * 4 / 100);
}

} // namespace
