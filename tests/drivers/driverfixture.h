/*
 * Shared setup for the driver tests: it builds drivers from short item rows, makes classes in a
 * fresh data folder and reads back the files written. MakeDriver turns each ItemRow into a FieldR
 * appended after the items NewDriver supplies, setting each use flag from whether the matching row
 * value is filled in. DriverTest::SetUp installs grade scales, opens the master file and reads
 * settings, in that order, before a test calls Class or AddStudentRow. Ready and Fixture read from
 * the test data tree rather than the temporary folder.
 */
#pragma once

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "drivers/driverfile.h"
#include "drivers/driverinput.h"
#include "drivers/driverrun.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <QFile>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

// Lets gtest print a QString in quotes when an expectation fails.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Item builders: a field with its tag and characters, or a Misc step.
struct ItemRow
{
    // item is the "Category:Entry" label and key is the tag a field reads or writes; Misc rows
    // leave key empty.
    QString item;
    QString key;
    QString follow;  // empty: no follow character
    QString enclose; // empty: not enclosed
    int fixed = 0;   // > 0: a fixed field of that size
    QString fill = QStringLiteral(" ");
    int maxSize = 0; // > 0: at most that many characters
    int lines = 0;
};

// The field name builds both the "Student Fields:" label and its "<STUDF:...>" tag.
inline ItemRow Student(const QString& field, const QString& follow, const QString& enclose = QString())
{
    return {QStringLiteral("Student Fields:") + field, QStringLiteral("<STUDF:") + field + QLatin1Char('>'),
            follow, enclose};
}
inline ItemRow Misc(const QString& entry, int lines = 0)
{
    ItemRow row{QStringLiteral("Misc:") + entry};
    row.lines = lines;
    return row;
}
// One item for all of a student's scores, each followed by the given character.
inline ItemRow Scores(const QString& follow)
{
    return {DriverItems::kAllScores, QStringLiteral("<STUDF:All Scores>"), follow};
}

inline Driver MakeDriver(const std::vector<ItemRow>& specs,
                         const QString& type = QStringLiteral("IMPORTEXPORT"))
{
    Driver driver = NewDriver();
    driver.name = QStringLiteral("Test driver");
    driver.type = type;
    for (const ItemRow& s : specs) {
        FieldR item = NewItem(driver, s.item, s.key);
        // An empty follow or enclose text switches that option off.
        item.useFollow = !s.follow.isEmpty();
        item.follow = s.follow;
        item.useEnclose = !s.enclose.isEmpty();
        item.enclose = s.enclose;
        item.fixedField = s.fixed > 0;
        item.useMaxSize = s.maxSize > 0;
        // Size is shared: a fixed size wins, and otherwise the max size is used.
        item.size = s.fixed > 0 ? s.fixed : s.maxSize;
        item.fill = s.fill;
        item.linesToSkip = s.lines;
        driver.items.push_back(item);
    }
    return driver;
}

// A data folder with its master file and grade scales, and classes made in it.
class DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallGradeScales(Ctx());
        Ctx().OpenMaster();
        ReadSettings(Ctx());
    }
    AppContext& Ctx() { return folder.Ctx(); }

    // A new class with no students and the given tests (100 points each).
    classtype Class(const QStringList& tests = {})
    {
        classtype doc;
        NewClass(doc, Ctx());
        // NewClass may create students; clearing them makes every test start from an empty roll.
        doc.students.clear();
        for (const QString& name : tests)
            AddExam(doc, Ctx(), name, QString(), 0, 100);
        return doc;
    }
    void AddStudentRow(classtype& doc, const QString& name, const QString& id, const QStringList& scores)
    {
        AddStudent(doc, Ctx());
        studenttype& s = doc.students.back();
        // Field 1 holds the name, as Names also assumes. Scores go to tests 1, 2, … in list order,
        // and tests without a score are left as they were.
        s.SetField(1, name);
        s.SetField(doc.FieldIndex(QStringLiteral("ID Number")), id);
        for (int k = 0; k < scores.size(); ++k)
            s.SetScore(k + 1, scores[k]);
    }
    QStringList Names(const classtype& doc) const
    {
        QStringList names;
        for (const studenttype& s : doc.students)
            names << s.Field(1);
        return names;
    }
    QStringList ScoresOf(const classtype& doc, int student) const
    {
        QStringList scores;
        for (int k = 1; k <= doc.ExamCount(); ++k)
            scores << doc.students[size_t(student - 1)].Score(k);
        return scores;
    }
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        // EXPECT rather than ASSERT: a file that will not open gives empty bytes, and the
        // comparison after it fails as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        return file.readAll();
    }
    static QString Fixture(const QString& name)
    {
        return QStringLiteral(MW_TEST_DATA_DIR "/drivers/") + name;
    }
    // A ready driver as the program installs it.
    static Driver Ready(const QString& file)
    {
        // The driver comes from the program's installed data folder, not from the test folder.
        TMemIniFile2 store(QStringLiteral(MW_TEST_DATA_DIR "/../../data/DRIVERS/") + file,
                           TMemIniFile2::OpenOptions{QString(), false});
        EXPECT_TRUE(store.OpenStatus().Ok()) << qPrintable(file);
        Driver driver;
        ReadDriver(store, driver);
        return driver;
    }

    // The folder owns the context that Ctx returns, so it lives as long as the test.
    TestDataFolder folder;
};
