// Exporting through a driver: the bytes written for each kind of item.

#include "driverfixture.h"

namespace {

// One export layout: the test name suffix, the item rows, the exact bytes expected, and any notes
// the run must report (none by default).
struct ExportCase
{
    const char* name;
    std::vector<ItemRow> items;
    QByteArray expected;
    QStringList notes = {};
};

// Every case runs on the class built in WritesTheLayout: Ann with 90 and 80, and "Ray, Bob" with
// 70 and an empty second score. The quote marks are part of Ray's stored name.
std::vector<ExportCase> Cases()
{
    std::vector<ExportCase> cases;
    const ItemRow next = Misc("Next Student");
    // Names are written exactly as stored, and each pass ends in "\r\n" even though the scores are
    // followed by a comma.
    cases.push_back({"name_and_scores",
                     {Misc("Loop"), Student("Name", ","), Scores(","), next, Misc("End Loop")},
                     "Ann,90,80\r\n\"Ray, Bob\",70,\r\n"});
    {
        // Fixed size 5 with "#0" pads "Ann" with two NUL bytes and cuts the quoted name to five
        // characters. There is no follow character, so the result is 10 bytes with no line break.
        ItemRow name = Student("Name", QString());
        name.fixed = 5;
        name.fill = QStringLiteral("#0");
        cases.push_back({"fixed_nul_fill",
                         {Misc("Loop"), name, next, Misc("End Loop")},
                         QByteArray("Ann\0\0\"Ray,", 10)});
        // The same item reused with '*' fill and size 4 gives "Ann*" and the cut "\"Ray".
        name.fill = QStringLiteral("*");
        name.fixed = 4;
        cases.push_back({"fixed_fill_char",
                         {Misc("Loop"), name, Student("ID Number", "#13#10"), next, Misc("End Loop")},
                         "Ann*1\r\n\"Ray2\r\n"});
    }
    {
        // A max size of 3 cuts long values but pads nothing.
        ItemRow name = Student("Name", "#9");
        name.maxSize = 3;
        cases.push_back({"max_size",
                         {Misc("Loop"), name, Student("ID Number", "#13#10"), next, Misc("End Loop")},
                         "Ann\t1\r\n\"Ra\t2\r\n"});
    }
    // Enclosing in '"' doubles every quote already inside the value, so the stored "Ray, Bob" with
    // its quotes becomes three quotes on each side.
    cases.push_back({"enclosed_doubles_quotes",
                     {Misc("Loop"), Student("Name", ",", "\""), Student("ID Number", "#13#10", "\""), next,
                      Misc("End Loop")},
                     "\"Ann\",\"1\"\r\n\"\"\"Ray, Bob\"\"\",\"2\"\r\n"});
    // Score columns before a last field keep their own separator.
    cases.push_back({"scores_then_a_field",
                     {Misc("Loop"), Student("Name", ","), Scores(","), Student("ID Number", "#13#10"), next,
                      Misc("End Loop")},
                     "Ann,90,80,1\r\n\"Ray, Bob\",70,,2\r\n"});
    // Next Exam steps through the tests, writing each name with its comma and no line break.
    cases.push_back(
        {"test_names",
         {Misc("Loop"),
          {QStringLiteral("Test Fields:Name"), QStringLiteral("<EXAMF:Name>"), QStringLiteral(",")},
          Misc("Next Exam"),
          Misc("End Loop")},
         "Quiz,Final,"});
    // After a loop the first skipped line only clears the loop's end.
    cases.push_back({"skip_lines",
                     {Misc("Skip Line", 1), Misc("Loop"), Student("Name", "#13#10"), next, Misc("End Loop"),
                      Misc("Skip Line", 2), Student("ID Number", "#13#10")},
                     "\r\nAnn\r\n\"Ray, Bob\"\r\n\r\n1\r\n"});
    // A field the class does not have writes an empty value followed by its follow character.
    cases.push_back({"unknown_tag_is_empty",
                     {{QStringLiteral("Student Fields:Shoe Size"), QStringLiteral("<STUDF:Shoe Size>"),
                       QStringLiteral("#13#10")}},
                     "\r\n"});
    // A loop that moves to no new student would write the first one for
    // ever: it runs once and says so.
    cases.push_back(
        {"loop_without_next_student",
         {Misc("Loop"), Student("Name", "#13#10"), Misc("End Loop")},
         "Ann\r\n",
         {"The loop from item 1 to item 3 read nothing and moved to no new student or test, so it was "
          "ended."}});
    return cases;
}

class ExportTable : public DriverTest, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(ExportTable, WritesTheLayout)
{
    const ExportCase& c = GetParam();
    classtype doc = Class({"Quiz", "Final"});
    AddStudentRow(doc, QStringLiteral("Ann"), QStringLiteral("1"),
                  {QStringLiteral("90"), QStringLiteral("80")});
    AddStudentRow(doc, QStringLiteral("\"Ray, Bob\""), QStringLiteral("2"), {QStringLiteral("70")});
    RecomputeClass(doc, Ctx());
    const QString path = folder.Path(QStringLiteral("out.txt"));
    const DriverRunResult result = RunDriver(MakeDriver(c.items), doc, Ctx(), DriverDirection::Export, path);
    ASSERT_TRUE(result.Ok()) << qPrintable(result.status.Error());
    EXPECT_EQ(Read(path), c.expected);
    // Notes are compared exactly, so the wording of the loop message is part of what is tested.
    EXPECT_EQ(result.notes, c.notes);
}

// The case name becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(Drivers, ExportTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// "Ł" is not in Windows-1252, so the file is written as UTF-8 with the EF BB BF mark, and "Ł"
// becomes C5 81.
TEST_F(DriverTest, ExportOfCharactersOutsideWindows1252IsUtf8)
{
    classtype doc = Class();
    AddStudentRow(doc, QStringLiteral("Łukasz"), QStringLiteral("1"), {});
    const QString path = folder.Path(QStringLiteral("out.txt"));
    const Driver driver =
        MakeDriver({Misc("Loop"), Student("Name", "#13#10"), Misc("Next Student"), Misc("End Loop")});
    ASSERT_TRUE(RunDriver(driver, doc, Ctx(), DriverDirection::Export, path).Ok());
    EXPECT_EQ(Read(path), QByteArray("\xEF\xBB\xBF\xC5\x81ukasz\r\n"));
}

TEST_F(DriverTest, FailedExportKeepsTheOldFile)
{
    classtype doc = Class();
    AddStudentRow(doc, QStringLiteral("Ann"), QStringLiteral("1"), {});
    const QString target = folder.WriteFile(QStringLiteral("sub/out.txt"), "old");
    // A folder that can be read but not written makes the export fail. The permissions are
    // restored before any check so the folder can still be cleaned up.
    QFile::setPermissions(folder.Path(QStringLiteral("sub")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Driver driver =
        MakeDriver({Misc("Loop"), Student("Name", "#13#10"), Misc("Next Student"), Misc("End Loop")});
    const DriverRunResult result = RunDriver(driver, doc, Ctx(), DriverDirection::Export, target);
    QFile::setPermissions(folder.Path(QStringLiteral("sub")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Folder permissions do not stop root, so the check is skipped there.
    if (::getuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.status.Error().startsWith(QStringLiteral("Error trying to output to ") + target));
    EXPECT_EQ(Read(target), QByteArray("old"));
}

} // namespace
