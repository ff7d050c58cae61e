// Files and drivers that must not hang the program or damage a class: each
// run ends with a clear message and the class file as it was.

#include "driverfixture.h"

namespace {

struct HostileCase
{
    const char* name;
    QByteArray file;
    QString message; // the start of the failure text
};

class HostileImport : public DriverTest, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostileImport, StopsAndLeavesTheClassFile)
{
    const HostileCase& c = GetParam();
    classtype doc = Class({"Quiz"});
    AddStudentRow(doc, QStringLiteral("Ann"), QStringLiteral("1"), {QStringLiteral("90")});
    const QString classPath = folder.Path(QStringLiteral("GBOOKS/CLASS.CSF"));
    QDir().mkpath(folder.Path(QStringLiteral("GBOOKS")));
    ASSERT_TRUE(SaveClass(doc, classPath, Ctx()).Ok());
    const QByteArray before = Read(classPath);
    const QString data = folder.WriteFile(QStringLiteral("in.txt"), c.file);

    const Driver driver =
        MakeDriver({Misc("Loop"), Student("Name", ","), Scores(","), Misc("Next Student"), Misc("End Loop")});
    const DriverRunResult result = ImportIntoClassFile(driver, Ctx(), classPath, data);
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.Message(DriverDirection::Import).startsWith(c.message))
        << qPrintable(result.Message(DriverDirection::Import));
    EXPECT_EQ(Read(classPath), before);
}

QByteArray HugeLine()
{
    QByteArray bytes = "Ann,1\nBob,2\n";
    bytes += QByteArray(DriverInput::kMaxLine + 10, 'x');
    bytes += "\nCy,3\n";
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, HostileImport,
    ::testing::Values(HostileCase{"empty_file", QByteArray(), "The file is empty"},
                      HostileCase{"binary_file",
                                  QByteArray("\x7f"
                                             "ELF\x02\x01\x01\0\0\0\x03\0>\0",
                                             16),
                                  "Line 1 holds characters that are not text"},
                      HostileCase{"binary_after_text", QByteArray("Ann,1\nBob,2\n\x01\x02\x03\n"),
                                  "Line 3 holds characters that are not text"},
                      HostileCase{"huge_line", HugeLine(), "Line 3 is longer than 1 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverTest, MissingFileIsReported)
{
    classtype doc = Class();
    const QString path = folder.Path(QStringLiteral("nothere.csv"));
    const DriverRunResult result =
        RunDriver(MakeDriver({Student("Name", ",")}), doc, Ctx(), DriverDirection::Import, path);
    EXPECT_EQ(result.status.Error(), QStringLiteral("Error trying to read file ") + path);
    EXPECT_EQ(doc.StudentCount(), 0);
}

// A loop that reads nothing (no field inside it) ends after one pass.
TEST_F(DriverTest, ImportLoopThatReadsNothingEnds)
{
    classtype doc = Class();
    const QString path = folder.WriteFile(QStringLiteral("in.txt"), "Ann\n");
    const Driver driver =
        MakeDriver({Misc("Loop"), Misc("Next Student"), Misc("End Loop"), Student("Name", "#13#10")});
    const DriverRunResult result = RunDriver(driver, doc, Ctx(), DriverDirection::Import, path);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.notes.size(), 1);
    EXPECT_EQ(Names(doc), QStringList{"Ann"});
}

// Without "Next Student" each pass of an import loop still starts a new
// record and reads a line, so the file's end ends it.
TEST_F(DriverTest, ImportLoopWithoutNextStudentReadsEveryLine)
{
    classtype doc = Class();
    const QString path = folder.WriteFile(QStringLiteral("in.txt"), "Ann\nBo\nCy\n");
    const Driver driver = MakeDriver({Misc("Loop"), Student("Name", "#13#10"), Misc("End Loop")});
    const DriverRunResult result = RunDriver(driver, doc, Ctx(), DriverDirection::Import, path);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(Names(doc), (QStringList{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(result.line, 3);
}

// End Loop without its Loop, loops that end before they start, and a
// driver of Misc items alone: every one ends.
TEST_F(DriverTest, MalformedLoopsEnd)
{
    const std::vector<std::vector<ItemRow>> drivers{
        {Misc("End Loop"), Misc("End Loop"), Student("Name", ",")},
        {Misc("Loop"), Misc("Loop"), Misc("End Loop"), Misc("End Loop")},
        {Misc("Loop"), Misc("Next Exam"), Misc("Next Student"), Misc("End Loop")},
        {Misc("Loop"), Misc("Skip Line", 1000), Misc("End Loop")},
    };
    for (const auto& items : drivers) {
        for (const DriverDirection direction : {DriverDirection::Import, DriverDirection::Export}) {
            classtype doc = Class({"Q"});
            AddStudentRow(doc, QStringLiteral("Ann"), QStringLiteral("1"), {});
            const QString path = folder.WriteFile(QStringLiteral("in.txt"), "Ann,1\nBo,2\n");
            const DriverRunResult result = RunDriver(MakeDriver(items), doc, Ctx(), direction, path);
            EXPECT_TRUE(result.Ok()) << qPrintable(result.status.Error());
        }
    }
}

} // namespace
