// Filing enrollees from "TempEnr.ANS" into their class files: each record
// goes to the class with its ID as a new student whose scores are empty,
// values stay on one line, a record for an unknown class is reported and
// kept, and the enrolled records leave the file so nobody is enrolled twice.

#include "gradebookfixture.h"

#include "core/cataloguetransaction.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/enrollment.h"

#include <QFile>

namespace {

// Reads a fixture from the enroll test data directory. A failed open is only recorded as a
// non-fatal failure naming the file, so the test goes on, and readAll on the unopened file gives
// an empty array.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(MW_TEST_DATA_DIR "/classwindows/enroll/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
    return file.readAll();
}

class EnrollmentTest : public GradebookTest
{
protected:
    void SetUp() override
    {
        GradebookTest::SetUp();
        // Opens the Gbooks catalogue first, so the class files written next can be catalogued
        // under their display names.
        Ctx().Catalogue(Category::Gbooks).Open();
        // Each class file is copied in under GBOOKS. The returned paths are kept so later tests
        // can load, remove or compare them.
        bio = folder.WriteFile(QStringLiteral("GBOOKS/BIO.CSF"), Fixture(QStringLiteral("BIO.CSF")));
        chem = folder.WriteFile(QStringLiteral("GBOOKS/CHEM.CSF"), Fixture(QStringLiteral("CHEM.CSF")));
        folder.Catalogue(Category::Gbooks, {bio, QStringLiteral("Biology 9"), QString()});
        folder.Catalogue(Category::Gbooks, {chem, QStringLiteral("Chemistry 10"), QString()});
        // The enrollee list is written at the folder root, and every test reads its records from
        // this path.
        list = folder.WriteFile(QStringLiteral("TempEnr.ANS"), Fixture(QStringLiteral("TempEnr.ANS")));
    }
    // Loads with EXPECT rather than ASSERT, so a failed load is recorded but the caller still gets
    // a document back to inspect.
    classtype Load(const QString& path)
    {
        classtype doc;
        EXPECT_TRUE(LoadClass(doc, path, false, Ctx()).Ok());
        return doc;
    }
    QString bio, chem, list;
};

// Records come back in file order, and each keeps its class ID as text, including an ID that
// matches no catalogued class.
TEST_F(EnrollmentTest, ReadsTheRecordsOfTheFile)
{
    std::vector<Enrollee> records;
    ASSERT_TRUE(ReadEnrolleeFile(list, records).Ok());
    QStringList captions, ids;
    for (const Enrollee& e : records) {
        captions << e.Caption();
        ids << e.classId;
    }
    // The empty record is skipped.
    EXPECT_EQ(captions, (QStringList{"Maya Patel (maya.patel)", "No Class (nobody)", "Omar Haddad (omar.h)",
                                     "Lee Wong (lee.w)"}));
    EXPECT_EQ(ids, (QStringList{"21", "99", "22", "21"}));
    // The first record keeps a trailing empty value rather than dropping it, so it has five
    // values, not four.
    EXPECT_EQ(records[0].values,
              (QStringList{"Maya Patel", "maya@example.org", "3001", "parent.patel@example.org", ""}));
    // A NUL inside a value is dropped, not the rest of the file.
    EXPECT_EQ(records[2].values.value(0), QStringLiteral("Omar Haddad"));
}

// Parses text directly, with no file. A record after a separator reads as its class ID line
// followed by value lines, so "21, A, B" gives the caption "A (B)".
TEST_F(EnrollmentTest, ParsingEdges)
{
    const struct
    {
        const char* name;
        const char* text;
        QStringList captions;
    } cases[] = {
        {"lines before the first separator", "junk\n21\n-------------\n21\nA\nB\n", {"A (B)"}},
        {"lone carriage returns", "-------------\r21\rA\rB\r", {"A (B)"}},
        {"only separators", "-------------\n-------------\n", {}},
        {"empty", "", {}},
        {"no final line break", "-------------\n21\nA\nB", {"A (B)"}},
    };
    // SCOPED_TRACE labels any failure with the case name. The cases cover these rules: lines
    // before the first separator are ignored, a lone CR counts as a line break, separators alone
    // or empty text give no records, and a missing final break still ends the last record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList captions;
        for (const Enrollee& e : ParseEnrollees(QString::fromLatin1(c.text)))
            captions << e.Caption();
        EXPECT_EQ(captions, c.captions);
    }
    // The length 7 covers the embedded NUL, the c after it and the terminating NUL. CR, LF and
    // every NUL must all be stripped to leave "abc".
    EXPECT_EQ(CleanEnrolleeValue(QString::fromLatin1("a\r\nb\0c", 7)), QStringLiteral("abc"));
}

TEST_F(EnrollmentTest, FilesEachEnrolleeIntoTheClassWithItsId)
{
    std::vector<Enrollee> records;
    ASSERT_TRUE(ReadEnrolleeFile(list, records).Ok());
    // Classes come back in catalogue order with numeric IDs. Biology, which receives the ID 21
    // records below, is first, and Chemistry is 22.
    const std::vector<EnrollClass> classes = CataloguedClasses(Ctx());
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].name, QStringLiteral("Biology 9"));
    EXPECT_EQ(classes[1].classId, 22);

    QStringList messages, files;
    std::vector<Enrollee> left;
    // Enrolled records are tallied by target file name. Failed ones keep their message and are
    // collected in left, which becomes the rewritten list.
    for (const Enrollee& e : records) {
        const EnrollOutcome outcome = EnrollStudent(Ctx(), classes, e);
        if (outcome.enrolled)
            files << QFileInfo(outcome.file).fileName();
        else {
            messages << outcome.message;
            left.push_back(e);
        }
    }
    // Only the ID 99 record fails, and its message says the class was not found.
    EXPECT_EQ(messages, QStringList{"Could not enroll No Class; the class was not found on disk."});
    EXPECT_EQ(files, (QStringList{"BIO.CSF", "CHEM.CSF", "BIO.CSF"}));

    // Biology starts with one student, and the two new ones are appended at positions 2 and 3
    // (indexes start at 1).
    const classtype biology = Load(bio);
    ASSERT_EQ(biology.StudentCount(), 3);
    // The student who was there keeps the scores; the new ones have none
    // (not "0.0" on every exam already given).
    EXPECT_EQ(biology.StudentAt(1)->scores, (QStringList{"88", "92"}));
    EXPECT_EQ(biology.StudentAt(2)->Field(1), QStringLiteral("Maya Patel"));
    EXPECT_EQ(biology.StudentAt(2)->Field(4), QStringLiteral("parent.patel@example.org"));
    // A new student gets one empty score per exam already in the class (two here), not a zero for
    // each.
    EXPECT_EQ(biology.StudentAt(2)->scores, (QStringList{"", ""}));
    EXPECT_EQ(biology.StudentAt(3)->Field(1), QStringLiteral("Lee Wong"));
    EXPECT_EQ(biology.StudentAt(3)->scores, (QStringList{"", ""}));
    // The appended student ends up with exactly as many fields as the class defines.
    EXPECT_EQ(biology.StudentAt(3)->FieldCount(), biology.FieldCount());

    const classtype chemistry = Load(chem);
    ASSERT_EQ(chemistry.StudentCount(), 2);
    const studenttype& omar = *chemistry.StudentAt(2);
    // The whole field list is compared, so each value must stay in its own field, with none
    // merged, split or shifted.
    EXPECT_EQ(omar.fields, (QStringList{"Omar Haddad", "omar@example.org", "3002", "", "", "555-0100"}));
    EXPECT_EQ(omar.scores, QStringList{""});

    // What is left of the list is the one record that found no class.
    ASSERT_TRUE(WriteEnrolleeFile(list, left).Ok());
    std::vector<Enrollee> after;
    ASSERT_TRUE(ReadEnrolleeFile(list, after).Ok());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Caption(), QStringLiteral("No Class (nobody)"));
    // Writing an empty list deletes the file instead of leaving an empty one behind.
    ASSERT_TRUE(WriteEnrolleeFile(list, {}).Ok());
    EXPECT_FALSE(QFile::exists(list));
}

// The chemistry file is removed after the class list is taken. The ID still matches, so the
// failure comes from the missing file, reported with its path in brackets. Enrolling must not
// recreate the file.
TEST_F(EnrollmentTest, AClassFileGoneSinceTheListWasMadeIsReported)
{
    std::vector<Enrollee> records;
    ASSERT_TRUE(ReadEnrolleeFile(list, records).Ok());
    const std::vector<EnrollClass> classes = CataloguedClasses(Ctx());
    ASSERT_TRUE(QFile::remove(chem));
    const EnrollOutcome outcome = EnrollStudent(Ctx(), classes, records[2]);
    EXPECT_FALSE(outcome.enrolled);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Could not find class file on disk [") + chem + QLatin1Char(']'));
    EXPECT_FALSE(QFile::exists(chem));
}

// Two catalogued classes now share ID 21, and ClassOfEnrollee must return the one catalogued
// later. The enrollee is built by hand with only an ID, a name and one value.
TEST_F(EnrollmentTest, TheLastCataloguedClassWithTheIdWins)
{
    const QString copy =
        folder.WriteFile(QStringLiteral("GBOOKS/BIO2.CSF"), Fixture(QStringLiteral("BIO.CSF")));
    folder.Catalogue(Category::Gbooks, {copy, QStringLiteral("Biology 9 copy"), QString()});
    const std::vector<EnrollClass> classes = CataloguedClasses(Ctx());
    Enrollee e;
    e.classId = QStringLiteral("21");
    e.name = QStringLiteral("Kim");
    e.values = QStringList{"Kim"};
    const EnrollClass* target = ClassOfEnrollee(classes, e);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->file, copy);
}

} // namespace
