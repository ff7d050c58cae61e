// The report designer: it opens a catalogued report on the class last used,
// adds objects within their limits, asks before dropping unsaved changes,
// saves through the catalogue, and exports what it shows to PDF and HTML.
#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/gradescales.h"
#include "reports/reportdocument.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/reports/reportpreview.h"
#include "ui/reports/reportsform.h"

#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// Sample report and class files are read from two folders above the test data folder.
const QString kSamples = QStringLiteral(MW_TEST_DATA_DIR "/../../data");

class ReportsFormTest : public ::testing::Test
{
protected:
    // Grade scales, the master file and settings are set up before the sample files are copied and
    // catalogued, so every form built in a test finds them.
    void SetUp() override
    {
        InstallGradeScales(Ctx());
        Ctx().OpenMaster();
        ReadSettings(Ctx());
        // Each sample is copied into the test folder, and a missing sample fails the setup.
        for (const char* name : {"REPORTS/GRADEBK.RPT", "GBOOKS/SCIENCE7.CSF"}) {
            QFile file(kSamples + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            folder.WriteFile(name, file.readAll());
        }
        folder.Catalogue(Category::Reports, {folder.Path("REPORTS/GRADEBK.RPT"), "Gradebook", {}});
        folder.Catalogue(Category::Gbooks, {folder.Path("GBOOKS/SCIENCE7.CSF"), "Science 7 - Period 2", {}});
    }
    AppContext& Ctx() { return folder.Ctx(); }
    TestDataFolder folder;
};

TEST_F(ReportsFormTest, OpensTheGradebookReportOnTheFirstClass)
{
    TReportsForm form(Ctx());
    form.resize(1100, 800);
    // The catalogued report opens on the class catalogued in setup, which is the only class there.
    ASSERT_TRUE(form.OpenReport(FindReport(Ctx(), "Gradebook")));
    EXPECT_EQ(form.windowTitle(), "Report - Gradebook");
    EXPECT_EQ(form.ObjectList()->count(), 5); // the report, then its four objects
    EXPECT_EQ(form.ObjectList()->item(4)->text(), "Grid");
    form.show();
    const QImage shot = form.grab().toImage();
    const QString keep = qEnvironmentVariable("MW_REPORTS_KEEP_DIR");
    // The screenshot is saved only when MW_REPORTS_KEEP_DIR names a folder.
    if (!keep.isEmpty())
        shot.save(keep + "/designer.png");
    EXPECT_FALSE(shot.isNull());
    EXPECT_FALSE(form.Document().IsModified());
}

TEST_F(ReportsFormTest, AddsObjectsWithinTheirLimitsAndAsksBeforeDroppingThem)
{
    TReportsForm form(Ctx());
    // Five chart requests leave four charts and one message, so the fifth request is refused.
    for (int i = 0; i < 5; ++i)
        form.AddObject(ReportKind::Chart);
    EXPECT_EQ(form.Document().Report().objects.size(), 4u);
    EXPECT_EQ(folder.prompter.Messages().size(), 1);
    // The last chart added is selected, and the report itself is selection 0.
    EXPECT_EQ(form.SelectedObject(), 4);
    EXPECT_TRUE(form.Document().IsModified());

    // A Cancel at the save question keeps the report and its objects.
    folder.prompter.Then(Prompter::Answer::Cancel);
    EXPECT_FALSE(form.NewReport());
    EXPECT_EQ(form.Document().Report().objects.size(), 4u);
    folder.prompter.Then(Prompter::Answer::Yes);
    // Yes saves the unnamed report before starting a new one, which adds it to the catalogue
    // beside Gradebook.
    EXPECT_TRUE(form.NewReport());
    EXPECT_TRUE(form.Document().Report().objects.empty());
    EXPECT_EQ(folder.prompter.Questions().last(),
              "Do you want to save the changes you made to REPORTNONAME?");
    EXPECT_EQ(Ctx().Catalogue(Category::Reports).Count(), 2);
}

TEST_F(ReportsFormTest, ExportsToPdfAndHtml)
{
    TReportsForm form(Ctx());
    ASSERT_TRUE(form.OpenReport(FindReport(Ctx(), "Gradebook")));
    EXPECT_TRUE(form.ExportToPdf(folder.Path("sheet.pdf")));
    // The PDF must be over 1000 bytes, not merely created.
    EXPECT_GT(QFileInfo(folder.Path("sheet.pdf")).size(), 1000);
    EXPECT_TRUE(form.SaveAsHtml(folder.Path("sheet.html")));
    QFile html(folder.Path("sheet.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(text.contains("Science 7 - Period 2"));
    EXPECT_TRUE(text.contains("<td>Avery Brooks</td>"));
}

TEST_F(ReportsFormTest, TheDispatchOpensTheDesigner)
{
    QWidget owner;
    // The reports feature must be registered before the dispatch can run an open request for it.
    RegisterReports(Ctx(), &owner);
    const FeatureResult result =
        FeatureDispatch::Of(Ctx()).Run(Ctx(), OpenReportRequest{folder.Path("REPORTS/GRADEBK.RPT"), -1});
    EXPECT_TRUE(result.available);
    EXPECT_TRUE(result.done);
    ASSERT_NE(result.editor, nullptr);
    EXPECT_EQ(result.editor->windowTitle(), "Report - Gradebook");
    result.editor->hide();
}

} // namespace
