/*
 * Checks OpenCommandLineFiles and CommandLineFilePaths against a started test data folder.
 * OpenFolder runs startup, clears the prompter, and registers handlers for five features that only
 * record the feature and the request and report the request done, so each check sees which editor
 * a path reached without any window opening. The table test opens one path at a time and expects
 * either exactly one recorded call with that same path and no message, or no call and exactly one
 * message starting with the given text; the other tests cover several paths in one call, an
 * unregistered editor, and argument resolution.
 */
#include "app/commandlinefiles.h"
#include "common/testdatafolder.h"
#include "core/startup.h"
#include "ui/dispatch/featuredispatch.h"

#include <QDir>
#include <QUrl>
#include <optional>
#include <vector>

namespace {

// A started data folder whose editors record what they were asked to open.
struct OpenFolder : TestDataFolder
{
    struct Call
    {
        Feature feature;
        FeatureRequest request;
        // The file the editor was asked to open.
        QString Path() const
        {
            // request is a variant; alternatives with a path member give it, all others give an
            // empty string.
            return std::visit(
                [](const auto& r) {
                    // The requires-expression is checked for each alternative at compile time, so
                    // alternatives without a path still compile.
                    if constexpr (requires { r.path; })
                        return r.path;
                    else
                        return QString();
                },
                request);
        }
    };
    std::vector<Call> calls;

    OpenFolder()
    {
        RunStartup(Ctx());
        // Startup may leave messages behind; clearing them makes every later message count start
        // from zero.
        prompter.Clear();
        for (Feature feature : {Feature::OpenTest, Feature::OpenGradebook, Feature::OpenReport,
                                Feature::OpenLessonPlan, Feature::EditDrivers})
            FeatureDispatch::Of(Ctx()).Register(
                feature, [this, feature](AppContext&, const FeatureRequest& r, QWidget*) {
                    calls.push_back(Call{feature, r});
                    FeatureResult result;
                    // A done result is what lets the open count as successful, as the expected
                    // count of 1 shows.
                    result.done = true;
                    return result;
                });
    }
};

} // namespace

TEST(CommandLineFiles, EachKindOpensInItsEditorAndOthersAreRefusedByName)
{
    struct Case
    {
        const char* file;
        bool exists;
        std::optional<Feature> feature; // nothing: refused with a message naming the file
        // A prefix: %1 is replaced by the full path before startsWith compares.
        const char* message;
    };
    // The table expects extensions in any letter case, only as the last suffix (QUIZ.TST.bak is
    // refused), and the catalogue name refused in any folder and any case.
    const Case cases[] = {
        {"TEST/QUIZ.TST", true, Feature::OpenTest, nullptr},
        {"Downloads/quiz.tst", true, Feature::OpenTest, nullptr},
        {"GBOOKS/SCIENCE7.CSF", true, Feature::OpenGradebook, nullptr},
        {"REPORTS/Grades.Rpt", true, Feature::OpenReport, nullptr},
        {"LESSONS/WEEK1.LSN", true, Feature::OpenLessonPlan, nullptr},
        {"DRIVERS/CSV.IO", true, Feature::EditDrivers, nullptr},
        {"notes.txt", true, std::nullopt, "Markwright cannot open \"%1\": it opens tests (.TST)"},
        {"README", true, std::nullopt, "Markwright cannot open \"%1\""},
        {"QUIZ.TST.bak", true, std::nullopt, "Markwright cannot open \"%1\""},
        {"TEST/GONE.TST", false, std::nullopt, "Sorry, %1 could not be found."},
        {"TSETUP.TST", true, std::nullopt,
         "\"%1\" is the catalogue of a Markwright data folder, not a test."},
        {"other/tsetup.tst", true, std::nullopt, "\"%1\" is the catalogue of a Markwright data folder"},
    };
    OpenFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        folder.calls.clear();
        folder.prompter.Clear();
        const QString path = folder.Path(QString::fromLatin1(c.file));
        // Files are written only for cases that need one to exist, so the missing-file case stays
        // missing; an existing file is left as it is.
        if (c.exists && !QFileInfo::exists(path))
            folder.WriteFile(c.file, "[Main]\r\n");

        const int opened = OpenCommandLineFiles(folder.Ctx(), {path}, nullptr);

        if (c.feature) {
            EXPECT_EQ(opened, 1);
            ASSERT_EQ(folder.calls.size(), 1u);
            EXPECT_EQ(folder.calls[0].feature, *c.feature);
            EXPECT_EQ(folder.calls[0].Path(), path);
            EXPECT_TRUE(folder.prompter.Messages().isEmpty())
                << qPrintable(folder.prompter.Messages().join('\n'));
        } else {
            EXPECT_EQ(opened, 0);
            EXPECT_TRUE(folder.calls.empty());
            ASSERT_EQ(folder.prompter.Messages().size(), 1);
            EXPECT_TRUE(folder.prompter.Messages()[0].startsWith(QString::fromLatin1(c.message).arg(path)))
                << qPrintable(folder.prompter.Messages()[0]);
        }
    }
}

TEST(CommandLineFiles, SeveralFilesOpenInOrderAndARefusedOneDoesNotStopTheRest)
{
    OpenFolder folder;
    const QString test = folder.WriteFile("TEST/A.TST", "[Main]\r\n");
    const QString text = folder.WriteFile("notes.txt", "x");
    const QString book = folder.WriteFile("GBOOKS/B.CSF", "[Main]\r\n");

    // The text file in the middle is refused with one message, yet the gradebook after it still
    // opens: 2 of the 3 paths.
    EXPECT_EQ(OpenCommandLineFiles(folder.Ctx(), {test, text, book}, nullptr), 2);

    ASSERT_EQ(folder.calls.size(), 2u);
    EXPECT_EQ(folder.calls[0].Path(), test);
    EXPECT_EQ(folder.calls[1].Path(), book);
    EXPECT_EQ(folder.prompter.Messages().size(), 1);
}

TEST(CommandLineFiles, AnEditorThatIsNotInThisVersionSaysSo)
{
    OpenFolder folder;
    // With the report handler removed, the dispatch has no editor for the .RPT file, and the
    // message names the missing designer.
    FeatureDispatch::Of(folder.Ctx()).Unregister(Feature::OpenReport);
    const QString report = folder.WriteFile("REPORTS/R.RPT", "[Main]\r\n");

    EXPECT_EQ(OpenCommandLineFiles(folder.Ctx(), {report}, nullptr), 0);

    EXPECT_EQ(folder.prompter.Messages(),
              QStringList{
                  QStringLiteral("The report designer is not available yet in this version of Markwright.")});
}

TEST(CommandLineFiles, ArgumentsBecomeAbsolutePathsForTheProgramThatOpensThem)
{
    struct Case
    {
        QString argument;
        QString expected;
    };
    const QString work = QStringLiteral("/home/teacher/work");
    // Relative arguments resolve against work with "." and ".." removed, and file URLs are
    // decoded, so %20 becomes a space.
    const Case cases[] = {
        {QStringLiteral("QUIZ.TST"), QStringLiteral("/home/teacher/work/QUIZ.TST")},
        {QStringLiteral("../classes/./B.CSF"), QStringLiteral("/home/teacher/classes/B.CSF")},
        {QStringLiteral("/srv/tests/C.TST"), QStringLiteral("/srv/tests/C.TST")},
        {QStringLiteral("file:///srv/My%20Tests/D.TST"), QStringLiteral("/srv/My Tests/D.TST")},
        {QStringLiteral("name with spaces.LSN"), QStringLiteral("/home/teacher/work/name with spaces.LSN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.argument));
        EXPECT_EQ(CommandLineFilePaths({c.argument}, work), QStringList{c.expected});
    }
    // An empty argument yields no path at all rather than the working folder.
    EXPECT_TRUE(CommandLineFilePaths({QString()}, work).isEmpty());
}
