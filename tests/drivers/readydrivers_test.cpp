// The drivers a first start installs, on files shaped like the ones the
// school office sends and the spreadsheets teachers open.

#include "driverfixture.h"

namespace {

// Exercises the driver files that a first start installs, using sample files kept as fixtures.
// Roster import goes into a freshly saved class file and is checked after reloading it from disk.
// Grade export for both the comma and tab drivers is compared byte for byte with checked files and
// then read back through the same driver. The install catalogue must list the same three drivers,
// under the names and types their files carry. NewClassFile and GradedClass build the starting
// classes, and Field reads a named field using a 1-based student number.
class ReadyDrivers : public DriverTest
{
protected:
    // A class as the program makes it for an import: new, saved, one blank row.
    QString NewClassFile()
    {
        classtype doc;
        NewClass(doc, Ctx());
        doc.className = QStringLiteral("Biology 2");
        // The GBOOKS folder must exist before SaveClass can write into it.
        QDir().mkpath(folder.Path(QStringLiteral("GBOOKS")));
        const QString path = folder.Path(QStringLiteral("GBOOKS/BIOLOGY.CSF"));
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(SaveClass(doc, path, Ctx()).Ok());
        return path;
    }
    // Four students, three tests of 100 points, one score missing.
    classtype GradedClass()
    {
        classtype doc = Class({"Quiz 1", "Lab", "Unit Test"});
        AddStudentRow(doc, QStringLiteral("Abbott, Grace"), QStringLiteral("100201"), {"95", "88", "91"});
        AddStudentRow(doc, QStringLiteral("Brown, Jr., James"), QStringLiteral("100230"), {"72", "", "65"});
        AddStudentRow(doc, QStringLiteral("O'Brien, Ciara"), QStringLiteral("100215"), {"81", "79", "85"});
        AddStudentRow(doc, QStringLiteral("Müller, Jonas"), QStringLiteral("100229"), {"58", "62", "49"});
        // Rows added by hand are recomputed so the class matches what the program would hold
        // before export.
        RecomputeClass(doc, Ctx());
        return doc;
    }
    QString Field(const classtype& doc, int student, const QString& name) const
    {
        // student is 1-based, so student 1 reads students[0].
        return doc.students[size_t(student - 1)].Field(doc.FieldIndex(name));
    }
};

TEST_F(ReadyDrivers, RosterOf35IntoANewClass)
{
    const QString classPath = NewClassFile();
    // The import goes through the class file on disk rather than an open class. The reload below
    // checks that the 35 students were saved and that the class name set before import survived.
    const DriverRunResult result =
        ImportIntoClassFile(Ready(QStringLiteral("CSVROSTR.IO")), Ctx(), classPath, Fixture("roster35.csv"));
    ASSERT_TRUE(result.Ok()) << qPrintable(result.status.Error());
    EXPECT_EQ(result.studentsAdded, 35);

    classtype doc;
    ASSERT_TRUE(LoadClass(doc, classPath, false, Ctx()).Ok());
    ASSERT_EQ(doc.StudentCount(), 35);
    EXPECT_EQ(doc.className, QStringLiteral("Biology 2"));
    // Field 1 holds the student's name. Note that students[n] is 0-based while the Field helper is
    // 1-based: students[30] and Field(doc, 31, ...) are the same student.
    EXPECT_EQ(doc.students[0].Field(1), QStringLiteral("Abbott, Grace"));
    EXPECT_EQ(Field(doc, 1, QStringLiteral("ID Number")), QStringLiteral("100201"));
    EXPECT_EQ(Field(doc, 1, QStringLiteral("Student Email Address")),
              QStringLiteral("gabbott@school.example"));
    EXPECT_EQ(doc.students[14].Field(1), QStringLiteral("O'Brien, Ciara"));
    // Two students of one family name stay two students.
    EXPECT_EQ(doc.students[18].Field(1), QStringLiteral("Smith, Ava"));
    EXPECT_EQ(doc.students[19].Field(1), QStringLiteral("Smith, Ethan"));
    EXPECT_EQ(doc.students[28].Field(1), QStringLiteral("Müller, Jonas"));
    EXPECT_EQ(doc.students[29].Field(1), QStringLiteral("Brown, Jr., James"));
    // An empty e-mail at the end of a line stays empty.
    EXPECT_EQ(doc.students[30].Field(1), QStringLiteral("Novak, Petra"));
    EXPECT_EQ(Field(doc, 31, QStringLiteral("Student Email Address")), QString());
    EXPECT_EQ(Field(doc, 32, QStringLiteral("ID Number")), QStringLiteral("100232"));
    EXPECT_EQ(doc.students[34].Field(1), QStringLiteral("Thompson, Ella"));
}

TEST_F(ReadyDrivers, GradesExportMatchesTheCheckedFiles)
{
    classtype doc = GradedClass();
    const struct
    {
        const char* driver;
        const char* expected;
    } cases[] = {{"CSVGRADE.IO", "grades_expected.csv"}, {"TABGRADE.IO", "grades_expected.txt"}};
    for (const auto& c : cases) {
        // Both drivers write to the same output path. Each pass overwrites it before the
        // comparison reads it.
        const QString out = folder.Path(QStringLiteral("grades.out"));
        const DriverRunResult result =
            RunDriver(Ready(QString::fromLatin1(c.driver)), doc, Ctx(), DriverDirection::Export, out);
        ASSERT_TRUE(result.Ok()) << qPrintable(result.status.Error());
        EXPECT_EQ(Read(out), Read(Fixture(QString::fromLatin1(c.expected)))) << c.driver;
    }
}

// What one driver writes, the same layout reads back into a class that has
// the tests but no students.
TEST_F(ReadyDrivers, ExportThenImportGivesTheSameStudentsAndScores)
{
    classtype doc = GradedClass();
    for (const char* file : {"CSVGRADE.IO", "TABGRADE.IO"}) {
        Driver driver = Ready(QString::fromLatin1(file));
        const QString out = folder.Path(QStringLiteral("grades.out"));
        ASSERT_TRUE(RunDriver(driver, doc, Ctx(), DriverDirection::Export, out).Ok());

        // The target has the same three tests but no rows. Names are compared with ASSERT so the
        // score loop below cannot index past the target's students.
        classtype target = Class({"Quiz 1", "Lab", "Unit Test"});
        const DriverRunResult result = RunDriver(driver, target, Ctx(), DriverDirection::Import, out);
        ASSERT_TRUE(result.Ok()) << qPrintable(result.status.Error());
        ASSERT_EQ(Names(target), Names(doc)) << file;
        for (int n = 1; n <= doc.StudentCount(); ++n) {
            EXPECT_EQ(ScoresOf(target, n), ScoresOf(doc, n)) << file << " student " << n;
            EXPECT_EQ(Field(target, n, QStringLiteral("ID Number")),
                      Field(doc, n, QStringLiteral("ID Number")));
        }
    }
}

TEST_F(ReadyDrivers, FirstStartCataloguesThem)
{
    // The install catalogue lists them for the program's first start.
    TMemIniFile2 install(QStringLiteral(MW_TEST_DATA_DIR "/../../data/TINSTALL.TST"),
                         TMemIniFile2::OpenOptions{QString(), false});
    // The count key says how many DRIVERSn sections follow, and the loop below reads sections 1 to
    // 3.
    EXPECT_EQ(install.ReadRaw(QStringLiteral("DRIVERSs"), QStringLiteral("NT"), QString()),
              QStringLiteral("3"));
    QStringList names;
    for (int i = 1; i <= 3; ++i) {
        const QString section = QStringLiteral("DRIVERS") + QString::number(i);
        names << install.ReadRaw(section, QStringLiteral("N"), QString());
        // The first 8 characters of the catalogue's file entry are dropped before the remainder is
        // passed to Ready. Each loaded driver's name and type must match the catalogue's N and C
        // entries.
        const QString file = install.ReadRaw(section, QStringLiteral("FN"), QString()).mid(8);
        const Driver driver = Ready(file);
        EXPECT_EQ(driver.name, names.back());
        EXPECT_EQ(driver.type, install.ReadRaw(section, QStringLiteral("C"), QString()));
    }
    EXPECT_EQ(names, (QStringList{"CSV roster import", "CSV grades export", "Tab-separated grades export"}));
}

} // namespace
