// Grade scales: the grade a score earns (plain and interpolated), how the set
// is stored beside the settings and in the text form, the first-run scale,
// and which scales a class may use.

#include "gradebookfixture.h"

#include "core/startup.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"

#include <QFile>

namespace {

// Searches with class ID -1. As the ownership test shows, this finds shared scales but not
// class-owned ones, and gives -1 when nothing matches. Scale indexes start at 1.
int ScaleNamed(const ScaleSet& set, const QString& name)
{
    return set.FindScale(name, -1);
}

} // namespace

TEST_F(GradebookTest, LookupGradeOnStandardAndGradePointScales)
{
    // Adds the grade-point scale if it is absent and sorts the grades before any lookup. Both
    // steps are needed for the table below.
    Scales().EnsureGradePointScale();
    Scales().SortGrades();
    // Scale indexes are looked up by name, not assumed from position.
    const int standard = ScaleNamed(Scales(), kDefaultScaleName);
    const int gpa = ScaleNamed(Scales(), kGpaScaleName);
    struct Case
    {
        int scale;
        double points, score;
        const char* expected;
    } cases[] = {
        {standard, 100, 89.99, "B"}, {standard, 100, 90, "A"}, {standard, 100, 0, "F"},
        {standard, 100, -1, ""},     {standard, 0, 45, "F"},   {standard, 0, 95, "A"},
        {standard, 50, 45, "A"},     {gpa, 100, 95, "3.50"},   {gpa, 100, 100, "4.00"},
        {gpa, 100, 90, "3.00"},      {gpa, 100, 55, "0.01"},   {0, 100, 50, "N/A"},
        {-1, 100, 50, "N/A"},        {99, 100, 50, ""},
    };
    // The cases cover these rules. 89.99 of 100 falls just below the A threshold. With 0 points,
    // the score is used as the percentage. 45 of 50 is 90 percent, an A. A score of -1 gives empty
    // text. The grade-point scale interpolates (95 gives 3.50). Scale 0 or -1 gives "N/A", and an
    // index past the end gives empty text.
    for (const Case& c : cases)
        EXPECT_EQ(Scales().LookupGrade(c.scale, c.points, c.score), QString::fromLatin1(c.expected))
            << "scale " << c.scale << " score " << c.score << " of " << c.points;
}

// Two grades share a minimum of 50. After sorting, the one added first must win for a score of 70.
TEST_F(GradebookTest, EqualMinimumScoresGiveTheEarlierGrade)
{
    const int k = Scales().AddScale(QStringLiteral("Ties"));
    GradeType first, second;
    first.description = QStringLiteral("First");
    second.description = QStringLiteral("Second");
    first.minScore = second.minScore = 50;
    Scales().AddGrade(k, first);
    Scales().AddGrade(k, second);
    Scales().SortGrades();
    EXPECT_EQ(Scales().LookupGrade(k, 100, 70), QStringLiteral("First"));
}

TEST_F(GradebookTest, ScalesRoundTripThroughTheMasterFileSorted)
{
    // The custom scale becomes scale 3. The copy owned by class 42 becomes scale 4, and its owner
    // must survive the round trip.
    const int k = Scales().AddScale(QStringLiteral("Custom"));
    Scales().Scale(k).interpolate = true;
    GradeType low, high;
    low.description = QStringLiteral("low");
    low.minScore = 10.25;
    low.pointsForAvg = 12.5;
    low.third = 3;
    low.specialScore = 1;
    low.multiplier = QStringLiteral("1.5");
    low.colour = 255;
    high.description = QStringLiteral("high");
    high.minScore = 80;
    Scales().AddGrade(k, low);
    Scales().AddGrade(k, high);
    Scales().CopyScale(k, QStringLiteral("~Curve:Quiz"), 42);
    ASSERT_TRUE(SaveSettings(Ctx()));
    // Read after SaveSettings, so the value compared is the one that was written.
    const qint32 changed = Scales().Scale(k).changeTime;

    TestDataFolder other;
    // The second folder's own settings file is removed first, because QFile::copy does not
    // overwrite an existing file.
    QFile::remove(other.Path(QStringLiteral("TSETUP.TST")));
    ASSERT_TRUE(
        QFile::copy(folder.Path(QStringLiteral("TSETUP.TST")), other.Path(QStringLiteral("TSETUP.TST"))));
    InstallGradeScales(other.Ctx());
    other.Ctx().OpenMaster();
    ReadSettings(other.Ctx());
    const ScaleSet& read = GradeScales(other.Ctx());
    // The reread set has the two standard scales plus the custom scale and its class-owned copy.
    ASSERT_EQ(read.ScaleCount(), 4);
    const ScaleType& custom = read.Scale(3);
    EXPECT_EQ(custom.name, QStringLiteral("Custom"));
    EXPECT_TRUE(custom.interpolate);
    EXPECT_EQ(custom.changeTime, changed);
    ASSERT_EQ(custom.GradeCount(), 2);
    // Grades are stored sorted, so "high" (minimum 80) is grade 1 even though it was added second.
    EXPECT_EQ(custom.Grade(1).description, QStringLiteral("high")); // sorted, highest first
    const GradeType& g = custom.Grade(2);
    EXPECT_EQ(g.minScore, 10.25);
    EXPECT_EQ(g.pointsForAvg, 12.5);
    EXPECT_EQ(g.third, 3);
    EXPECT_EQ(g.specialScore, 1);
    EXPECT_EQ(g.multiplier, QStringLiteral("1.5"));
    EXPECT_EQ(g.colour, 255);
    EXPECT_EQ(read.Scale(4).owner, 42);
    EXPECT_EQ(ScaleSet::UnpackChangeTime(changed), QDateTime(QDate(2026, 9, 1), QTime(9, 0)));
}

// Saves with three scales, then deletes scale 3 and the first grade of scale 1 and saves again.
// The GSH3 section and the sixth grade's NS6GD key must both be gone, and NS must drop from 6 to
// 5.
TEST_F(GradebookTest, SavingFewerScalesLeavesNoStaleSections)
{
    Scales().AddScale(QStringLiteral("Third"));
    ASSERT_TRUE(SaveSettings(Ctx()));
    Scales().DeleteScale(3);
    Scales().DeleteGrade(1, 1);
    ASSERT_TRUE(SaveSettings(Ctx()));
    const TMemIniFile2& master = Ctx().Master();
    EXPECT_FALSE(master.SectionExists(QStringLiteral("GSH3")));
    EXPECT_FALSE(master.KeyExists(QStringLiteral("GSH1"), QStringLiteral("NS6GD")));
    EXPECT_EQ(master.ReadRaw(QStringLiteral("GSH1"), QStringLiteral("NS"), QString()), QStringLiteral("5"));
}

// Counts that are missing, zero, negative or not numeric fall back to the two standard scales.
// Huge counts are capped at 100 scales and at most 100 grades per scale. A grade minimum that is
// not a number still loads its one scale.
TEST_F(GradebookTest, DamagedOrMissingScaleSectionsGiveStandardOrBoundedScales)
{
    struct Case
    {
        const char* text;
        int scales;
    } cases[] = {
        {"", 2},
        {"[GSH]\r\nNGS=0\r\n", 2},
        {"[GSH]\r\nNGS=-4\r\n", 2},
        {"[GSH]\r\nNGS=abc\r\n", 2},
        {"[GSH]\r\nNGS=99999999\r\n[GSH1]\r\nNAM=Only\r\nNS=2000000000\r\n", 100},
        {"[GSH]\r\nNGS=1\r\n[GSH1]\r\nNAM=Only\r\nNS=1\r\nNS1GD=A\r\nNS1GM=x9y0\r\n", 1},
    };
    for (const Case& c : cases) {
        TMemIniFile2 store;
        store.LoadFromText(QString::fromLatin1(c.text));
        ScaleSet set;
        set.LoadScales(store);
        EXPECT_EQ(set.ScaleCount(), c.scales) << c.text;
        // Only the fallback cases give two scales, and for them the first scale must be the
        // default.
        if (c.scales == 2)
            EXPECT_EQ(set.FirstScaleName(), kDefaultScaleName);
        if (c.scales >= 1 && c.scales != 2)
            EXPECT_LE(set.Scale(1).GradeCount(), 100);
    }
}

// An empty TINSTALL.TST is created before RunStartup. With it present, startup must add the
// grade-point scale and also write it to TSETUP.TST.
TEST_F(GradebookTest, FirstRunAddsTheGradePointScaleOnceAndSavesIt)
{
    QFile install(folder.Path(QStringLiteral("TINSTALL.TST")));
    ASSERT_TRUE(install.open(QIODevice::WriteOnly));
    install.close();
    RunStartup(Ctx());
    EXPECT_GE(Scales().FindScale(kGpaScaleName, -1), 1);
    // Reads the file on disk rather than the in-memory master, to prove the scale was saved. The
    // loop scans sections GSH1 to GSH<NGS> for a matching NAM.
    TMemIniFile2 onDisk(folder.Path(QStringLiteral("TSETUP.TST")), {});
    bool found = false;
    const int count = onDisk.ReadRaw(QStringLiteral("GSH"), QStringLiteral("NGS"), QString()).toInt();
    for (int i = 1; i <= count; ++i)
        found |= onDisk.ReadRaw(QStringLiteral("GSH") + QString::number(i), QStringLiteral("NAM"),
                                QString()) == kGpaScaleName;
    EXPECT_TRUE(found);
    const int before = Scales().ScaleCount();
    // A second call adds nothing and returns false, so the scale is added only once.
    EXPECT_FALSE(Scales().EnsureGradePointScale());
    EXPECT_EQ(Scales().ScaleCount(), before);
}

// After NormaliseDescriptions, the sixth grade of scale 1 is saved in upper case.
TEST_F(GradebookTest, DescriptionsSavedUpperCaseAfterNormalising)
{
    Scales().NormaliseDescriptions();
    ASSERT_TRUE(SaveSettings(Ctx()));
    EXPECT_EQ(Ctx().Master().ReadRaw(QStringLiteral("GSH1"), QStringLiteral("NS6GD"), QString()),
              QStringLiteral("EXEMPT"));
}

TEST_F(GradebookTest, ClassScalesAreFoundOnlyForTheirOwner)
{
    // The copy of scale 1 owned by class 12 becomes scale 3.
    Scales().CopyScale(1, QStringLiteral("~Curve:Quiz"), 12);
    struct Case
    {
        const char* name;
        int classId;
        int found;
        bool available;
    } cases[] = {
        {"~Curve:Quiz", 12, 3, true},          {"~Curve:Quiz", 13, -1, false},
        {"~Curve:Quiz", -1, -1, true},         {"Default GradeScale", 77, 1, true},
        {"default gradescale", 77, -1, false}, {"", 1, -1, false},
    };
    // The cases cover these rules. A class-owned scale is found only for its owner. Class 13
    // neither finds it nor may use it. ID -1 does not find it, yet reports it available. The
    // shared default is found for any class, but only with exact case. An empty name is neither
    // found nor available.
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(Scales().FindScale(name, c.classId), c.found) << c.name << " " << c.classId;
        EXPECT_EQ(Scales().ScaleIsAvailable(name, c.classId), c.available) << c.name << " " << c.classId;
    }
}

// The text form ends every line with a bare CR, leaves out CTIME and GPA4S keys, and writes each
// grade's keys in a fixed order.
TEST_F(GradebookTest, ScaleTextFormHasNoTimesAndEndsLinesWithCarriageReturns)
{
    const QString text = Scales().ScalesToText();
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("[GSH]\rNGS=2\r[GSH1]\rNAM=Default GradeScale\rCUSTS=-1\rNS=6\r")));
    EXPECT_FALSE(text.contains(QStringLiteral("CTIME")));
    EXPECT_FALSE(text.contains(QStringLiteral("GPA4S")));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(
        QStringLiteral("NS1GD=A\rNS1GM=90\rNS1GC=0\rNS1SPS=0\rNS1MUL=\rNS1GTA=95\rNS1GCL=0\r")));
}

// The text is turned back into a store, and scale 2 is deleted locally. Adopting then replaces the
// whole set with the three retrieved scales, and the grade-point scale still interpolates (95
// gives 3.50).
TEST_F(GradebookTest, RetrievedScalesReplaceTheSetButKeepLocalInterpolation)
{
    Scales().EnsureGradePointScale();
    const QString text = Scales().ScalesToText();
    TMemIniFile2 retrieved = ClassTextToStore(text);
    Scales().DeleteScale(2);
    ASSERT_TRUE(AdoptScalesFromClassStore(retrieved, Ctx()));
    ASSERT_EQ(Scales().ScaleCount(), 3);
    const int gpa = Scales().FindScale(kGpaScaleName, -1);
    EXPECT_TRUE(Scales().Scale(gpa).interpolate);
    EXPECT_EQ(Scales().LookupGrade(gpa, 100, 95), QStringLiteral("3.50"));

    // A store with no scale sections is refused, and the set is left at three scales.
    TMemIniFile2 withoutScales;
    withoutScales.LoadFromText(QStringLiteral("[ClassH]\r\nCLASSNAME=x\r\n"));
    EXPECT_FALSE(AdoptScalesFromClassStore(withoutScales, Ctx()));
    EXPECT_EQ(Scales().ScaleCount(), 3);
}

// Exam 1 is put in the appended Pass category, with a maximum of 50. A score of 30 is 60 percent,
// and ScaleForExam reports category 2.
TEST_F(GradebookTest, ExamGradeTextFollowsCategoryOrClassScale)
{
    classtype doc;
    NewClass(doc, Ctx());
    doc.categories.push_back({QStringLiteral("Pass"), QStringLiteral("50"), kPassFailScaleName, 0});
    doc.exams.push_back({QStringLiteral("Quiz"), QStringList(doc.ExamFieldCount())});
    doc.SetExamFieldValue(1, kExamCategory, QStringLiteral("Pass"));
    doc.SetExamFieldValue(1, kExamMaxPoints, QStringLiteral("50"));
    // Descriptions are in upper case once grades have been computed.
    EXPECT_EQ(GradeTextForExamScore(Scales(), doc, 1, 30).toUpper(), QStringLiteral("PASS"));
    EXPECT_EQ(PercentTextForExamScore(doc, 1, 30), QStringLiteral("60"));
    const ExamScale byCategory = ScaleForExam(doc, 1);
    EXPECT_EQ(byCategory.name, kPassFailScaleName);
    EXPECT_EQ(byCategory.category, 2);

    // A curve copy owned by this class, chosen as the grade method, overrides the category's
    // scale, so 60 percent grades D.
    Scales().CopyScale(1, QStringLiteral("~Curve:Quiz"), doc.classId);
    doc.SetExamFieldValue(1, kExamGradeMethod, QStringLiteral("~Curve:Quiz"));
    EXPECT_EQ(GradeTextForExamScore(Scales(), doc, 1, 30), QStringLiteral("D"));
    // With an unknown category and no method, category 1 is reported. A maximum of 0 gives "0"
    // percent, and with no categories at all the grade text is the score rounded to two decimals.
    doc.SetExamFieldValue(1, kExamCategory, QStringLiteral("Unknown"));
    doc.SetExamFieldValue(1, kExamGradeMethod, QString());
    EXPECT_EQ(ScaleForExam(doc, 1).category, 1);
    doc.SetExamFieldValue(1, kExamMaxPoints, QStringLiteral("0"));
    EXPECT_EQ(PercentTextForExamScore(doc, 1, 30), QStringLiteral("0"));
    doc.categories.clear();
    EXPECT_EQ(GradeTextForExamScore(Scales(), doc, 1, 12.345), QStringLiteral("12.35"));
    EXPECT_EQ(ScaleForExam(doc, 1).category, -1);
}
