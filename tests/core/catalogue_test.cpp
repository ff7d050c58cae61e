// The file catalogue in the master document: entries by category, deletion
// with the dense numbering, lookups, unique file names and the class picker.

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "core/inidocument.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
}

} // namespace

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.Ctx().OpenMaster();
        for (int i = 0; i < kCategoryCount; ++i)
            data.Ctx().Catalogue(Category(i)).Open();
    }
    FileIoObj& Tests() { return data.Ctx().Catalogue(Category::Test); }
    FileIoObj& Reports() { return data.Ctx().Catalogue(Category::Reports); }
    TestDataFolder data;
};

TEST_F(Catalogue, DeletingShiftsLaterEntriesDownAndLeavesTheLastSectionBehind)
{
    Tests().AddEntry({"/a/ONE.TST", "One", "Math"});
    Tests().AddEntry({"/a/TWO.TST", "Two", ""});
    Tests().AddEntry({"/a/THREE.TST", "Three", "Science"});
    Tests().DeleteEntry(2);
    EXPECT_EQ(Tests().Count(), 2);
    EXPECT_EQ(Tests().GetEntry(2).name, "Three");
    EXPECT_EQ(Tests().GetEntry(2).category, "Science");
    EXPECT_EQ(data.Ctx().Master().ReadRaw("TEST3", "N", ""), "Three");
    Tests().DeleteEntry(0);
    Tests().DeleteEntry(3);
    EXPECT_EQ(Tests().Count(), 2);
}

TEST_F(Catalogue, LookupsByFileAndByName)
{
    Tests().AddEntry({"/a/ONE.TST", "Unit Test   ", ""});
    Tests().AddEntry({"C:\\Data\\TEST\\OLD.TST", "Old", ""});
    EXPECT_EQ(Tests().FindByName("unit test"), 1);
    EXPECT_EQ(Tests().FindByName("Unit Test  "), 1);
    EXPECT_EQ(Tests().FindByName("Unit"), -1);
    EXPECT_EQ(Tests().FindByFile("/A/one.tst"), 1);
    EXPECT_EQ(Tests().FindByFile("/a/ONE.TST "), -1);
    EXPECT_EQ(Tests().FindByFile("C:/Data/TEST/OLD.TST"), 2);
}

TEST_F(Catalogue, ValuesWithLineBreaksAndAnUnparseableCount)
{
    Tests().AddEntry({"/a/X.TST", "Line1\r\nLine2", "Cat"});
    EXPECT_EQ(Tests().GetEntry(1).name, "Line1\r\nLine2");
    data.Ctx().Master().WriteRaw("TESTs", "NT", "lots");
    EXPECT_EQ(Tests().Count(), 0);
    data.Ctx().Master().WriteRaw("TESTs", "NT", "-4");
    EXPECT_EQ(Tests().Count(), 0);
}

TEST_F(Catalogue, AddingTheCurrentDocumentTakesItsFileName)
{
    data.Ctx().CurrentFile(Category::Reports) = data.Path("REPORTS/GRADES.RPT");
    const int index = Reports().AddEntryCurrent("Grades", "Term");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Reports().GetEntry(1).fileName, data.Path("REPORTS/GRADES.RPT"));

    FileIoObj odd(data.Ctx(), "ODD");
    odd.SetEntryCurrent(1, "n", "c");
    EXPECT_EQ(data.prompter.Messages(), QStringList({"FileIoObj, unknown [ODD]"}));
    EXPECT_EQ(data.Ctx().Master().ReadRaw("ODD1", "N", ""), "n");
    EXPECT_FALSE(data.Ctx().Master().KeyExists("ODD1", "FN"));
}

TEST_F(Catalogue, UniqueFileNamesFromTheDocumentName)
{
    const QString folder = data.Path("REPORTS/");
    struct Case
    {
        const char* name;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"Science Quiz 2", ".RPT", "SCIENCEQUIZ2.RPT"},
        {"A1 B2", ".RPT", "AB2.RPT"},           // digits count only after two letters
        {"100 Questions", ".RPT", "QUESTIONS.RPT"}, // zero never counts
        {"1234", ".RPT", "RPT.RPT"},            // nothing left: the extension
        {"Abcdefghijklmnopqrstuvwxyz", ".RPT", "ABCDEFGHIJKLMNO.RPT"},
        {"\u00e9t\u00e9 Math", ".RPT", "TMATH.RPT"},
    };
    for (const Case& c : cases) {
        QString file = "REPORTNONAME";
        Reports().MakeUniqueFileName(file, QString::fromUtf8(c.name), "REPORTNONAME", c.ext);
        EXPECT_EQ(file, folder + c.expected) << c.name;
    }

    QString file = "REPORTNONAME";
    Touch(folder + "SCIENCEQUIZ2.RPT");
    Reports().AddEntry({folder + "SCIENCEQUIZ21.RPT", "catalogued only", ""});
    Reports().MakeUniqueFileName(file, "Science Quiz 2", "REPORTNONAME", ".RPT");
    EXPECT_EQ(file, folder + "SCIENCEQUIZ22.RPT");

    QString named = folder + "KEEP.RPT";
    Reports().MakeUniqueFileName(named, "Science Quiz 2", "REPORTNONAME", ".RPT");
    EXPECT_EQ(named, folder + "KEEP.RPT");
}

TEST_F(Catalogue, UniqueFileNamesGoOnCountingPastFourHundred)
{
    const QString folder = data.Path("REPORTS/");
    Touch(folder + "QUIZ.RPT");
    for (int i = 1; i <= 400; ++i)
        Touch(folder + "QUIZ" + QString::number(i) + ".RPT");
    QString file = "REPORTNONAME";
    Reports().MakeUniqueFileName(file, "Quiz", "REPORTNONAME", ".RPT");
    EXPECT_EQ(file, folder + "QUIZ401.RPT");
}

TEST_F(Catalogue, PickClassOffersTheGradebooksAndChecksTheFile)
{
    FileIoObj& books = data.Ctx().Catalogue(Category::Gbooks);
    PickClassResult none = PickClass(data.Ctx(), false);
    EXPECT_FALSE(none.chosen);
    EXPECT_EQ(data.prompter.Messages(),
              QStringList({"There are currently no classes.  Please select GradeBook to create one first."}));

    const QString present = data.Path("GBOOKS/PERIOD.CSF");
    Touch(present);
    books.AddEntry({present, "Period 1", "Math"});
    books.AddEntry({data.Path("GBOOKS/GONE.CSF"), "Period 2", ""});

    using Kind = Prompter::FileChoice::Kind;
    data.prompter.Clear();
    data.prompter.Then(Prompter::FileChoice{Kind::Chosen, 1})
        .Then(Prompter::FileChoice{Kind::Chosen, 2})
        .Then(Prompter::FileChoice{Kind::NewFile, -1})
        .Then(Prompter::FileChoice{Kind::Cancelled, -1});

    PickClassResult first = PickClass(data.Ctx(), true);
    EXPECT_TRUE(first.chosen);
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.fileName, present);
    EXPECT_EQ(first.category, "Math");
    EXPECT_EQ(data.prompter.OfferedLists().first(), QStringList({"Period 1", "Period 2"}));

    PickClassResult missing = PickClass(data.Ctx(), true);
    EXPECT_FALSE(missing.chosen);
    EXPECT_EQ(data.prompter.Messages().last(), "Could not load class file [" + data.Path("GBOOKS/GONE.CSF") + "]");

    PickClassResult fresh = PickClass(data.Ctx(), true);
    EXPECT_TRUE(fresh.chosen);
    EXPECT_EQ(fresh.index, -1);

    EXPECT_FALSE(PickClass(data.Ctx(), true).chosen);
}
