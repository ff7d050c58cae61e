// Importing through a driver: each kind of item, line ends, encodings and
// field forms, as a table of drivers and files.

#include "driverfixture.h"

namespace {

// Runs a table of import cases through a driver and checks what lands in the class. Each
// ImportCase pairs a driver's item rows with the raw bytes of an input file, the tests the class
// starts with and the names, scores and optional extra field values expected afterwards.
// ReadsTheFileIntoTheClass writes the bytes to a file, imports them into a fresh class and
// compares the result row by row. Three further tests cover updating students already in the
// class, creating tests from a row of test names, and picking the target test at run time through
// the prompter.
struct ImportCase
{
    const char* name;
    std::vector<ItemRow> items;
    QByteArray file;
    QStringList tests; // the class's tests before the import
    QStringList names; // the students' names afterwards
    // One list of expected scores per student, in the class's test order; an empty string stands
    // for a score left blank.
    std::vector<QStringList> scores;
    QString field = QString(); // a second field to check, and its values
    QStringList values = {};
};

// The plain layout most cases share: a name ended by a comma, then the scores, one student per
// line.
const std::vector<ItemRow> kNameScores{Misc("Loop"), Student("Name", ","), Scores(","), Misc("Next Student"),
                                       Misc("End Loop")};
// Name and ID both enclosed in double quotes. The ID's follow of #13#10 still ends at a bare \n in
// the files that use this layout.
const std::vector<ItemRow> kNameId{Misc("Loop"), Student("Name", ",", "\""),
                                   Student("ID Number", "#13#10", "\""), Misc("Next Student"),
                                   Misc("End Loop")};

std::vector<ImportCase> Cases()
{
    std::vector<ImportCase> cases;
    cases.push_back({"lf",
                     kNameScores,
                     "Ann,90,80\nBob Ray,70,60\n",
                     {"T1", "T2"},
                     {"Ann", "Bob Ray"},
                     {{"90", "80"}, {"70", "60"}}});
    cases.push_back({"crlf",
                     kNameScores,
                     "Ann,90,80\r\nBob Ray,70,60\r\n",
                     {"T1", "T2"},
                     {"Ann", "Bob Ray"},
                     {{"90", "80"}, {"70", "60"}}});
    // No terminator after the last line, so the end of the file must also end the last student.
    cases.push_back({"cr",
                     kNameScores,
                     "Ann,90,80\rBob Ray,70,60",
                     {"T1", "T2"},
                     {"Ann", "Bob Ray"},
                     {{"90", "80"}, {"70", "60"}}});
    // The empty last score stays empty; the next line is the next student.
    cases.push_back({"empty_last_field",
                     kNameScores,
                     "Ann,1,2,3,\nBob Ray,1,2,3,4\n",
                     {"A", "B", "C", "D"},
                     {"Ann", "Bob Ray"},
                     {{"1", "2", "3", ""}, {"1", "2", "3", "4"}}});
    // The two blank lines after Ann must add no students.
    cases.push_back({"blank_trailing_lines", kNameScores, "Ann,1\n\n\n", {"A"}, {"Ann"}, {{"1"}}});
    // Bob's line has one score more than Ann's. Ann's missing second score comes back empty, and
    // reading stops at her line end instead of taking Bob's name as her score.
    cases.push_back(
        {"short_line", kNameScores, "Ann,1\nBob,2,3\n", {"A", "B"}, {"Ann", "Bob"}, {{"1", ""}, {"2", "3"}}});
    // A doubled quote inside an enclosed field gives one quote, so "O""Neil, Pat" becomes O"Neil,
    // Pat. The class has no tests, so each score list is empty.
    cases.push_back({"enclosed_commas",
                     kNameId,
                     "\"Ray, Bob\",\"12\"\n\"O\"\"Neil, Pat\",\"13\"\n",
                     {},
                     {"Ray, Bob", "O\"Neil, Pat"},
                     {{}, {}},
                     "ID Number",
                     {"12", "13"}});
    // Only the fields that need it are quoted, as spreadsheets write them.
    cases.push_back({"enclosed_where_needed",
                     kNameId,
                     "Ann,12\n\"Ray, Bob\",13\n",
                     {},
                     {"Ann", "Ray, Bob"},
                     {{}, {}},
                     "ID Number",
                     {"12", "13"}});
    {
        // Fixed-width fields with no follow character: 5 bytes of name and then 4 of ID, so "Ann
        // 0012" splits into "Ann  " and "0012", and the padding is trimmed off the name.
        ItemRow name = Student("Name", QString());
        name.fixed = 5;
        ItemRow id = Student("ID Number", QString());
        id.fixed = 4;
        cases.push_back({"fixed_blank_fill",
                         {Misc("Loop"), name, id, Misc("Next Student"), Misc("End Loop")},
                         "Ann  0012\nBo   0013\n",
                         {},
                         {"Ann", "Bo"},
                         {{}, {}},
                         "ID Number",
                         {"0012", "0013"}});
        // name was copied into the previous case, so changing its fill now affects only the next
        // case. id keeps its default fill.
        name.fill = QStringLiteral("#0");
        // The explicit length of 20 is needed because the data holds NUL bytes and would otherwise
        // end at the first one: 5 + 5 + 5 + 5 bytes, matching two rows of 5 bytes of name plus 4
        // of ID and a \n.
        cases.push_back({"fixed_nul_fill",
                         {Misc("Loop"), name, id, Misc("Next Student"), Misc("End Loop")},
                         QByteArray("Ann\0\0"
                                    "0012\nBo\0\0\0"
                                    "0013\n",
                                    20),
                         {},
                         {"Ann", "Bo"},
                         {{}, {}},
                         "ID Number",
                         {"0012", "0013"}});
    }
    {
        // maxSize 3 keeps only the first three characters, so "Annabel" becomes "Ann". The rest of
        // the field up to the comma is dropped, and the score is still read as 5.
        ItemRow name = Student("Name", ",");
        name.maxSize = 3;
        cases.push_back({"max_size",
                         {Misc("Loop"), name, Scores(","), Misc("Next Student"), Misc("End Loop")},
                         "Annabel,5\nBo,6\n",
                         {"T"},
                         {"Ann", "Bo"},
                         {{"5"}, {"6"}}});
    }
    // The skip item consumes the header row, so "Name,Quiz" is not read as a student. The class
    // already has the Quiz test.
    cases.push_back({"header_skipped",
                     {Misc("Skip Line", 1), Misc("Loop"), Student("Name", ","), Scores(","),
                      Misc("Next Student"), Misc("End Loop")},
                     "Name,Quiz\nAnn,7\nBo,8\n",
                     {"Quiz"},
                     {"Ann", "Bo"},
                     {{"7"}, {"8"}}});
    cases.push_back({"ignore_field",
                     {Misc("Loop"), Misc("Ignore Field"), Student("Name", ","), Scores(","),
                      Misc("Next Student"), Misc("End Loop")},
                     "x,Ann,7\ny,Bo,8\n",
                     {"Q"},
                     {"Ann", "Bo"},
                     {{"7"}, {"8"}}});
    // The ignored field's own follow character ends it.
    cases.back().items[1].follow = QStringLiteral(",");
    // Index 1 is the Ignore Field item, since index 0 is Loop. cases.back() is the case just
    // pushed.
    cases.back().items[1].key.clear();
    cases.push_back(
        {"tab_separated",
         {Misc("Loop"), Student("Name", "#9"), Scores("#9"), Misc("Next Student"), Misc("End Loop")},
         "Ann\t1\t2\nBo\t3\t4\n",
         {"A", "B"},
         {"Ann", "Bo"},
         {{"1", "2"}, {"3", "4"}}});
    // This case and the next two feed single-byte, UTF-8 and BOM-prefixed text with no encoding
    // passed in. The importer must therefore tell them apart by itself to give the expected names,
    // and the BOM must not become part of the first name.
    cases.push_back({"windows_1252",
                     kNameScores,
                     "Ren\xe9 Dupr\xe9,9\n\x80uro,8\n",
                     {"A"},
                     {"René Dupré", "€uro"},
                     {{"9"}, {"8"}}});
    cases.push_back(
        {"utf8", kNameScores, "Ren\xc3\xa9,9\n\xe2\x82\xac,8\n", {"A"}, {"René", "€"}, {{"9"}, {"8"}}});
    cases.push_back({"utf8_bom", kNameScores, "\xef\xbb\xbfZo\xc3\xab,9\n", {"A"}, {"Zoë"}, {{"9"}}});
    // Two lines with the same name are two students.
    cases.push_back(
        {"same_name_twice", kNameScores, "Lee,1\nLee,2\n", {"A"}, {"Lee", "Lee"}, {{"1"}, {"2"}}});
    // Two items on one field join their values: last name, first name.
    cases.push_back({"joined_name",
                     {Misc("Loop"), Student("Name", ","), Student("Name", ","), Scores(","),
                      Misc("Next Student"), Misc("End Loop")},
                     "Ray,Bob,5\nLee,Ann,6\n",
                     {"A"},
                     {"Ray, Bob", "Lee, Ann"},
                     {{"5"}, {"6"}}});
    // The current test's raw score, written through the field tags.
    cases.push_back({"raw_score_of_current_test",
                     {Misc("Loop"),
                      Student("Name", ","),
                      {QStringLiteral("Current Stud/Current Test:Raw Score"),
                       QStringLiteral("<STUDTF:Raw Score>"), QStringLiteral("#13#10")},
                      Misc("Next Student"),
                      Misc("End Loop")},
                     "Ann,88\nBo,77\n",
                     {"A", "B"},
                     {"Ann", "Bo"},
                     {{"88", ""}, {"77", ""}}});
    // Returned by value and handed to ValuesIn, which copies each case into the parameter list.
    return cases;
}

class ImportTable : public DriverTest, public ::testing::WithParamInterface<ImportCase>
{
};

// Each instance starts from a class holding only c.tests, so every name in the result comes from
// the file.
TEST_P(ImportTable, ReadsTheFileIntoTheClass)
{
    const ImportCase& c = GetParam();
    classtype doc = Class(c.tests);
    const QString path = folder.WriteFile(QStringLiteral("in.txt"), c.file);
    const DriverRunResult result = RunDriver(MakeDriver(c.items), doc, Ctx(), DriverDirection::Import, path);
    ASSERT_TRUE(result.Ok()) << qPrintable(result.status.Error());
    EXPECT_EQ(Names(doc), c.names);
    // The loop is bounded by both the expected rows and the students actually present, so a short
    // import fails the Names check instead of indexing past the end.
    for (size_t i = 0; i < c.scores.size() && i < size_t(doc.StudentCount()); ++i)
        EXPECT_EQ(ScoresOf(doc, int(i) + 1), c.scores[i]) << "student " << i + 1;
    // Only cases that set field check a second field. The index is looked up by name for each
    // student, and values follow student order.
    if (!c.field.isEmpty()) {
        QStringList values;
        for (const studenttype& s : doc.students)
            values << s.Field(doc.FieldIndex(c.field));
        EXPECT_EQ(values, c.values);
    }
    EXPECT_EQ(result.Message(DriverDirection::Import), QStringLiteral("Done Importing"));
}

// Each case's name becomes its test name, so names must stay unique and hold only letters, digits
// and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Drivers, ImportTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Ann is already in the class with a score of 50. Her line replaces that score with 95 instead of
// adding a second Ann, so only New counts as added. Compare same_name_twice, where both lines of
// one file become students in an empty class.
TEST_F(DriverTest, ImportUpdatesExistingStudentsByName)
{
    classtype doc = Class({"Quiz"});
    AddStudentRow(doc, QStringLiteral("Ann"), QStringLiteral("1"), {QStringLiteral("50")});
    const QString path = folder.WriteFile(QStringLiteral("in.txt"), "Ann,95\nNew,60\n");
    const DriverRunResult result =
        RunDriver(MakeDriver(kNameScores), doc, Ctx(), DriverDirection::Import, path);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(Names(doc), (QStringList{"Ann", "New"}));
    EXPECT_EQ(ScoresOf(doc, 1), QStringList{"95"});
    EXPECT_EQ(result.studentsAdded, 1);
}

// "Quiz 1" matches the existing test, and the other two names each make a new test at indexes 1
// and 2. That gives three tests, with two added.
TEST_F(DriverTest, ImportOfTestNamesMakesTheTests)
{
    classtype doc = Class({"Quiz 1"});
    const QString path = folder.WriteFile(QStringLiteral("in.txt"), "Quiz 1,Quiz 2,Final\n");
    const Driver driver =
        MakeDriver({Misc("Loop"),
                    {QStringLiteral("Test Fields:Name"), QStringLiteral("<EXAMF:Name>"), QStringLiteral(",")},
                    Misc("Next Exam"),
                    Misc("End Loop")});
    const DriverRunResult result = RunDriver(driver, doc, Ctx(), DriverDirection::Import, path);
    ASSERT_TRUE(result.Ok());
    ASSERT_EQ(doc.ExamCount(), 3);
    EXPECT_EQ(doc.exams[1].name, QStringLiteral("Quiz 2"));
    EXPECT_EQ(doc.exams[2].name, QStringLiteral("Final"));
    EXPECT_EQ(result.examsAdded, 2);
}

// The prompter is primed to choose entry 2, so the raw score goes to test B and test A stays
// blank. The test list is offered exactly once, in the class's order.
TEST_F(DriverTest, SelectExamAtRunAsksForTheTest)
{
    classtype doc = Class({"A", "B"});
    folder.prompter.Then(Prompter::FileChoice{Prompter::FileChoice::Kind::Chosen, 2});
    const QString path = folder.WriteFile(QStringLiteral("in.txt"), "Ann,88\n");
    const Driver driver = MakeDriver({Misc("Select Exam at run"),
                                      Misc("Loop"),
                                      Student("Name", ","),
                                      {QStringLiteral("Current Stud/Current Test:Raw Score"),
                                       QStringLiteral("<STUDTF:Raw Score>"), QStringLiteral("#13#10")},
                                      Misc("Next Student"),
                                      Misc("End Loop")});
    ASSERT_TRUE(RunDriver(driver, doc, Ctx(), DriverDirection::Import, path).Ok());
    EXPECT_EQ(ScoresOf(doc, 1), (QStringList{"", "88"}));
    ASSERT_EQ(folder.prompter.OfferedLists().size(), 1);
    EXPECT_EQ(folder.prompter.OfferedLists()[0], (QStringList{"A", "B"}));
}

} // namespace
