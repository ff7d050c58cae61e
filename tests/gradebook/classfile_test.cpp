// The class file and the class text form: a class with every kind of data
// comes back unchanged through both; a file in the original layout reads
// with its defaults and normalisation; damaged files load what they can
// without hanging or crashing; saving also saves the settings.

#include "gradebookfixture.h"

#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

// A class that uses every stored item, consistent with the load
// normalisation so that loading changes nothing.
classtype FullClass(AppContext& context)
{
    // NewClass supplies every default first, including one student, four attendance codes and the
    // default fields, and the lines below change them.
    classtype doc;
    NewClass(doc, context);
    // The name holds "=", "[" and "]", which in an ini store could read as a key separator or
    // section header, so the round trip tests them.
    doc.className = QStringLiteral("Chemistry = Fun [Period 2]");
    doc.courseId = QStringLiteral("CHEM-2");
    // A CR LF inside a verbatim value: the next tests show that on save each of CR and LF becomes
    // a space.
    doc.description = QStringLiteral("Line\r\nbreak in a verbatim value");
    doc.arrowMove = QStringLiteral("Right");
    doc.popupLesson = false;
    doc.sortMethod = 16;
    doc.synchronised = true;
    doc.viewTerms = true;
    doc.autoPost = false;
    doc.finalGradeMethod = kPassFailScaleName;
    doc.groupSize = 4;
    doc.examStatistics = QStringList{QStringLiteral("Mean"), QStringLiteral("Median")};
    doc.studentStatistics = QStringList{QStringLiteral("Raw Score"), QStringLiteral("Rank")};
    doc.terms = {{QStringLiteral("09-01-2026"), QStringLiteral("Fall"), QStringLiteral("01-15-2027")},
                 {QStringLiteral("01-16-2027"), QStringLiteral("Spring"), QStringLiteral("06-01-2027")}};
    doc.attendanceStart = QStringLiteral("09-01-2026");
    // 120 days is more than two chunks of 50, so the attendance keys are written as 50, 50 and 20
    // characters.
    doc.dayMarkers = std::vector<quint8>(120, 0);
    doc.dayMarkers[6] = 1;
    doc.schoolDays = {true, false, true, false, true, false, true};
    doc.showHolidays = false;
    doc.attendanceGrade = true;
    doc.attendanceMaxPoints = 3;
    // A fifth code after the four defaults; its 2.5 points are checked after loading.
    doc.codes.push_back({QStringLiteral("Late Bus"), 12345, false, 2.5, false});
    doc.pendingMessages = {
        {QStringLiteral("Ana"), QStringLiteral("09-03-2026"), QStringLiteral("p@example.org")}};
    // Category weights are kept as strings, including the fractional "60.5".
    doc.categories = {{QStringLiteral("Labs"), QStringLiteral("40"), kDefaultScaleName, 1},
                      {QStringLiteral("Tests"), QStringLiteral("60.5"), kPassFailScaleName, 0}};
    // The team project name is also added as a student field. The "2" stored in it for the second
    // student makes highestTeam 2 after RecomputeHighestTeam.
    doc.teamProjects = QStringList{QStringLiteral("Team Project 1")};
    doc.AddStudentField(QStringLiteral("Team Project 1"));
    doc.AddStudentField(QStringLiteral("Locker"));
    doc.generalNotes << QStringLiteral("Two\r\nlines");
    doc.examFieldNames << QStringLiteral("Room");
    AddExam(doc, context, QStringLiteral("Lab 1"), QString(), 0, 25);
    AddExam(doc, context, QStringLiteral("Test 1"), QStringLiteral("Tests"), 4, 100.5);
    AddExam(doc, context, QStringLiteral("Team Lab"), QString(), 1, 10);
    // Exam numbers are 1-based: exam 2 is "Test 1" and exam 3 is "Team Lab".
    doc.SetExamFieldValue(2, kExamTerm, QStringLiteral("01-16-2027"));
    doc.SetExamFieldValue(3, kExamTestStyle, QStringLiteral("Team Project 1"));
    doc.SetExamFieldValue(1, QStringLiteral("Room"), QStringLiteral("B12"));
    // Copies scale 1 under the name "~Curve:Test 1" for this class's ID, and exam 2 then uses it
    // as its grade method.
    GradeScales(context).CopyScale(1, QStringLiteral("~Curve:Test 1"), doc.classId);
    doc.SetExamFieldValue(2, kExamGradeMethod, QStringLiteral("~Curve:Test 1"));
    // NewClass already made one student, so two more give three, reached as students[0..2].
    AddStudent(doc, context);
    AddStudent(doc, context);
    doc.students[0].SetField(1, QStringLiteral("Ana Ruiz"));
    doc.students[1].SetField(1, QStringLiteral("Ben \u00c5berg \u4e2d"));
    doc.students[2].SetField(1, QStringLiteral("Cy Odd"));
    doc.students[1].SetField(doc.FieldIndex(QStringLiteral("Team Project 1")), QStringLiteral("2"));
    // One score per exam, three in all; an empty score is kept as empty.
    doc.students[0].scores = QStringList{QStringLiteral("20"), QStringLiteral("A"), QString()};
    doc.students[1].scores =
        QStringList{QStringLiteral("Exempt"), QStringLiteral("87.5"), QStringLiteral("9")};
    // Notes are expected back exactly, CR LF included, unlike the verbatim values that flatten
    // line breaks.
    doc.students[0].notes << QStringLiteral("{\\rtf1 note}\r\nsecond line") << QStringLiteral("plain");
    // d % 5 cycles through codes 0..4, so every one of the five codes, the added one included,
    // appears in the attendance.
    for (int d = 1; d <= 120; ++d)
        doc.students[1].attendance[size_t(d - 1)] = quint8(d % 5);
    doc.students[2].attendance[119] = 200; // a deleted code's number stays
    SChartType chart;
    chart.name = QStringLiteral("Lab benches");
    chart.studentsPerSeat = 2;
    chart.teamProject = true;
    chart.seats = {{{1, 3}, 10, 20, 30, 40}, {{2, 0}, 50, 60, 70, 80}};
    doc.charts.push_back(chart);
    // The team count is recomputed and modified cleared, so the loaded copy can be expected to be
    // unmodified too.
    doc.RecomputeHighestTeam();
    doc.modified = false;
    return doc;
}

} // namespace

class ClassFileTest : public GradebookTest
{
protected:
    static ScaleSet& Scales(AppContext& context) { return GradeScales(context); }

    // The class is copied before saving because SaveClass can change what it is given; the ID test
    // below shows it assigning classId.
    classtype SaveAndLoad(const classtype& doc, const QString& name)
    {
        const QString path = folder.Path(name);
        classtype saved = doc;
        // EXPECT rather than ASSERT: a failed save or load still returns a class, and the caller's
        // comparisons report the difference.
        EXPECT_TRUE(SaveClass(saved, path, Ctx()));
        classtype loaded;
        EXPECT_TRUE(LoadClass(loaded, path, false, Ctx()));
        return loaded;
    }
};

TEST_F(ClassFileTest, EveryKindOfDataRoundTripsThroughTheFile)
{
    const classtype doc = FullClass(Ctx());
    const classtype loaded = SaveAndLoad(doc, QStringLiteral("full.csf"));
    // The text form compares everything it shows; the checks that follow cover what it hides.
    EXPECT_EQ(ClassToText(loaded, Ctx()), ClassToText(doc, Ctx()));
    // What the text form would hide: trailing blanks and escaped line breaks.
    EXPECT_EQ(loaded.fieldNames[10], QStringLiteral("Address-1 "));
    EXPECT_EQ(loaded.students[0].notes[0], QStringLiteral("{\\rtf1 note}\r\nsecond line"));
    EXPECT_EQ(loaded.generalNotes.last(), QStringLiteral("Two\r\nlines"));
    EXPECT_EQ(loaded.students[1].Field(1), QStringLiteral("Ben \u00c5berg \u4e2d"));
    // A code number with no code behind it is kept as it was.
    EXPECT_EQ(loaded.students[2].attendance[119], 200);
    EXPECT_EQ(loaded.codes.back().points, 2.5);
    EXPECT_EQ(loaded.highestTeam, 2);
    EXPECT_FALSE(loaded.modified);
}

TEST_F(ClassFileTest, VerbatimValuesCannotBreakLinesOrForgeKeys)
{
    classtype doc = FullClass(Ctx());
    // A forged section header and key written into verbatim values. They must be flattened so that
    // neither a new section nor a new key comes into being.
    doc.className = QStringLiteral("Evil\r\n[STUD1]\r\nNF1=Forged");
    doc.students[0].SetField(2, QStringLiteral("a\nIDNOC=99"));
    const classtype loaded = SaveAndLoad(doc, QStringLiteral("evil.csf"));
    EXPECT_EQ(loaded.className, QStringLiteral("Evil  [STUD1]  NF1=Forged"));
    // The name field is not replaced by the forged NF1, so no [STUD1] section was injected.
    EXPECT_EQ(loaded.students[0].Field(1), QStringLiteral("Ana Ruiz"));
    // A lone LF also becomes a single space.
    EXPECT_EQ(loaded.students[0].Field(2), QStringLiteral("a IDNOC=99"));
    // The classId is unchanged, so the IDNOC=99 inside the field value was not read as a key.
    EXPECT_EQ(loaded.classId, doc.classId);
    EXPECT_EQ(loaded.description, QStringLiteral("Line  break in a verbatim value"));
}

TEST_F(ClassFileTest, EveryKindOfDataRoundTripsThroughTheTextForm)
{
    const classtype doc = FullClass(Ctx());
    // ClassTextToStore parses the text form into a store that LoadClass reads just like a file.
    const QString text = ClassToText(doc, Ctx());
    classtype loaded;
    LoadClass(loaded, ClassTextToStore(text), false, Ctx());
    EXPECT_EQ(ClassToText(loaded, Ctx()), text);
    EXPECT_EQ(loaded.students[0].notes[0], QStringLiteral("{\\rtf1 note}\r\nsecond line"));
    EXPECT_EQ(loaded.charts.size(), 1u);
}

TEST_F(ClassFileTest, TextFormOfOneStudentHasItsSectionsInWriteOrder)
{
    classtype doc;
    NewClass(doc, Ctx());
    const QString text = ClassToText(doc, Ctx());
    // The text form separates lines with CR alone and contains no LF.
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    QStringList sections;
    for (const QString& line : text.split(QLatin1Char('\r')))
        if (line.startsWith(QLatin1Char('[')))
            sections << line;
    // [ClassH] and [ClassHeaderFields] each appear twice in write order before the first student
    // and [GSH].
    EXPECT_EQ(sections.mid(0, 6), (QStringList{"[ClassH]", "[ClassHeaderFields]", "[ClassH]",
                                               "[ClassHeaderFields]", "[STUD1]", "[GSH]"}));
    EXPECT_TRUE(text.contains(QStringLiteral("\rF11=Address-1\r"))); // trailing blank removed
}

TEST_F(ClassFileTest, EmptyFileLoadsAsANewClassWithDefaults)
{
    TMemIniFile2 empty;
    classtype doc;
    LoadClass(doc, empty, false, Ctx());
    // An empty store reads as a new class: one term without dates, one Default category, 15
    // fields, four codes and one student.
    EXPECT_EQ(doc.className, QStringLiteral("Put Class Name Here"));
    ASSERT_EQ(doc.TermCount(), 1);
    EXPECT_TRUE(doc.terms[0].start.isEmpty());
    EXPECT_TRUE(doc.terms[0].end.isEmpty());
    ASSERT_EQ(doc.CategoryCount(), 1);
    EXPECT_EQ(doc.categories[0].name, QStringLiteral("Default"));
    EXPECT_EQ(doc.categories[0].scale, kDefaultScaleName);
    EXPECT_EQ(doc.FieldCount(), 15);
    ASSERT_EQ(doc.CodeCount(), 4);
    EXPECT_EQ(doc.codes[2].name, QStringLiteral("Excused"));
    EXPECT_EQ(doc.codes[2].colour, 16711680);
    EXPECT_EQ(doc.generalNotes.size(), 2);
    EXPECT_EQ(doc.StudentCount(), 1);
    EXPECT_EQ(doc.studentStatistics, QStringList{QStringLiteral("Raw Score")});
    EXPECT_EQ(doc.classId, -1); // given when it is saved
    // Loading assigns no class ID, so the settings counter stays at 0.
    EXPECT_EQ(Ctx().Settings().gradebookCounter, 0);
    EXPECT_EQ(doc.ExamFieldCount(), 7);
    EXPECT_EQ(doc.attendanceStart, QStringLiteral("09-01-2026"));
    EXPECT_EQ(doc.sortMethod, -1);
    EXPECT_FALSE(doc.modified);
}

TEST_F(ClassFileTest, OriginalLayoutReadsWithDefaultsAndNormalisation)
{
    // original.csf is the test data file in the original layout, read without the context, so no
    // settings or IDs are touched.
    TMemIniFile2 store(QStringLiteral(MW_TEST_DATA_DIR "/gradebook/original.csf"), {QString(), false});
    classtype doc;
    LoadClass(doc, store, false, Ctx());
    EXPECT_EQ(doc.className, QStringLiteral("Period 3 Biology"));
    EXPECT_EQ(doc.courseId, QStringLiteral("BIO-3"));
    EXPECT_EQ(doc.classId, 17);
    EXPECT_EQ(doc.finalGradeMethod, kDefaultScaleName);
    EXPECT_EQ(doc.categories[0].scale, kDefaultScaleName);
    EXPECT_TRUE(doc.modified); // a category's scale was replaced
    EXPECT_EQ(doc.categories[1].drops, 0);
    // Seven exam fields, in this fixed order.
    EXPECT_EQ(doc.examFieldNames, (QStringList{"Category", "Term", "Max Points", "Test Style", "Weight",
                                               "Grade Method", "Date"}));
    struct ExamCase
    {
        int exam;
        const char *category, *term, *points, *style;
    } exams[] = {
        {1, "Homework", "09-01-2026", "20", "Normal"},
        {2, "Homework", "09-01-2026", "100", "Normal"},
        {3, "Tests", "01-15-2027", "50", "Lab Teams"},
    };
    for (const ExamCase& c : exams) {
        EXPECT_EQ(doc.ExamFieldValue(c.exam, kExamCategory), QLatin1String(c.category)) << c.exam;
        EXPECT_EQ(doc.ExamFieldValue(c.exam, kExamTerm), QLatin1String(c.term)) << c.exam;
        EXPECT_EQ(doc.ExamFieldValue(c.exam, kExamMaxPoints), QLatin1String(c.points)) << c.exam;
        EXPECT_EQ(doc.ExamFieldValue(c.exam, kExamTestStyle), QLatin1String(c.style)) << c.exam;
    }
    EXPECT_EQ(doc.terms[0].name, QStringLiteral("09-01-2026"));
    EXPECT_EQ(doc.terms[1].name, QStringLiteral("Spring"));
    EXPECT_EQ(doc.CodeCount(), 4);
    EXPECT_TRUE(doc.pendingMessages.empty());
    EXPECT_EQ(doc.generalNotes.size(), 2);
    EXPECT_TRUE(doc.popupLesson);
    EXPECT_EQ(doc.arrowMove, QStringLiteral("Down"));
    EXPECT_EQ(doc.attendanceMaxPoints, 1);

    // Attendance moved to the first term start: two days dropped.
    EXPECT_EQ(doc.attendanceStart, QStringLiteral("09-01-2026"));
    // Moving the start forward by two days dropped the first two entries, leaving three days of
    // markers and attendance.
    EXPECT_EQ(doc.dayMarkers, (std::vector<quint8>{1, 0, 0}));
    EXPECT_EQ(doc.students[0].attendance, (std::vector<quint8>{2, 0, 0}));
    EXPECT_EQ(doc.students[1].attendance, (std::vector<quint8>{0, 0, 0}));

    ASSERT_EQ(doc.StudentCount(), 2);
    const studenttype& renee = doc.students[0];
    EXPECT_EQ(renee.Field(1), QStringLiteral("Ren\u00e9e Dubois"));
    EXPECT_EQ(renee.notes, QStringList{QStringLiteral("Line one\r\nLine two")});
    // Scores missing from the file are read as "0.0".
    EXPECT_EQ(renee.scores, (QStringList{"18", "A", "0.0"}));
    EXPECT_EQ(renee.studentPasswordState, 2);
    EXPECT_EQ(renee.parentPasswordState, 0);
    const studenttype& sam = doc.students[1];
    EXPECT_EQ(sam.FieldCount(), 6);
    EXPECT_EQ(sam.scores, (QStringList{"15", "0.0", "0.0"}));
    EXPECT_EQ(doc.highestTeam, 2);
}

// A brief load (third argument true) stops after the header and field names, so it has a student
// number and six field names but no students or exams.
TEST_F(ClassFileTest, BriefLoadReadsOnlyTheHeaderAndFieldNames)
{
    TMemIniFile2 store(QStringLiteral(MW_TEST_DATA_DIR "/gradebook/original.csf"), {QString(), false});
    classtype doc;
    LoadClass(doc, store, true, Ctx());
    EXPECT_EQ(doc.className, QStringLiteral("Period 3 Biology"));
    EXPECT_EQ(doc.classId, 17);
    EXPECT_EQ(doc.lastStudentNumber, 2);
    EXPECT_EQ(doc.FieldCount(), 6);
    EXPECT_EQ(doc.StudentCount(), 0);
    EXPECT_EQ(doc.ExamCount(), 0);
}

TEST_F(ClassFileTest, AttendanceIsWrittenInChunksOfFifty)
{
    struct Case
    {
        int days;
        QList<int> chunkSizes;
    } cases[] = {{120, {50, 50, 20}}, {100, {50, 50}}, {0, {}}, {1, {1}}};
    for (const Case& c : cases) {
        classtype doc;
        NewClass(doc, Ctx());
        doc.dayMarkers.assign(size_t(c.days), 0);
        doc.students[0].attendance.assign(size_t(c.days), 1);
        TMemIniFile2 store;
        WriteClass(doc, store);
        QList<int> sizes;
        // Counting stops at the first missing PSDIN_k key, so keys must be numbered from 1 with no
        // gap.
        for (int k = 1;
             store.KeyExists(QStringLiteral("STUD1"), QStringLiteral("PSDIN_") + QString::number(k)); ++k)
            sizes << int(
                store.ReadRaw(QStringLiteral("STUD1"), QStringLiteral("PSDIN_") + QString::number(k), {})
                    .size());
        EXPECT_EQ(sizes, c.chunkSizes) << c.days << " days";
        // Each day is written as a letter offset from 'A', so code 1 gives 'B'. Only the first
        // min(days, 2) characters are checked.
        if (c.days > 0)
            EXPECT_TRUE(store.ReadRaw(QStringLiteral("STUD1"), QStringLiteral("PSDIN_1"), {})
                            .startsWith(QString(std::min(c.days, 2), QLatin1Char('B'))));
    }
}

TEST_F(ClassFileTest, SavingAClassAlsoSavesTheSettings)
{
    classtype doc;
    NewClass(doc, Ctx());
    Ctx().Settings().schoolName = QStringLiteral("Hillside High");
    // The settings file is removed first, so finding it afterwards shows that the class save wrote
    // it.
    QFile::remove(folder.Path(QStringLiteral("TSETUP.TST")));
    TMemIniFile2 store(Ctx(), folder.Path(QStringLiteral("a.csf")));
    ASSERT_TRUE(SaveClass(doc, store, Ctx()));
    TMemIniFile2 master(folder.Path(QStringLiteral("TSETUP.TST")), {QString(), false});
    EXPECT_EQ(master.ReadRaw(QStringLiteral("GLOBALSETUP"), QStringLiteral("SCHN"), {}),
              QStringLiteral("Hillside High"));
    EXPECT_EQ(master.ReadRaw(QStringLiteral("GSH"), QStringLiteral("NGS"), {}), QStringLiteral("2"));
}

TEST_F(ClassFileTest, ReadingWritesNothingAndAClassGetsItsIdWhenSaved)
{
    // Settings are saved first so that the master file exists before the files are back-dated.
    ASSERT_TRUE(SaveSettings(Ctx()));
    const QString master = folder.Path(QStringLiteral("TSETUP.TST"));
    const QString path =
        folder.WriteFile(QStringLiteral("noid.csf"), "[ClassH]\r\nCLASSNAME=No ID\r\n[ClassHeaderFields]\r\n"
                                                     "NUMST=1\r\n[STUD1]\r\nNF1=Ana\r\n");
    // Back-dated, so that a rewrite within the same second still shows.
    const QDateTime past(QDate(2020, 1, 1), QTime(8, 0));
    // Both files are back-dated, so an unchanged modification time later shows that loading
    // rewrote neither.
    for (const QString& file : {master, path}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(past, QFileDevice::FileModificationTime));
    }
    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray masterBefore = bytes(master), classBefore = bytes(path);

    classtype doc;
    ASSERT_TRUE(LoadClass(doc, path, false, Ctx()));
    EXPECT_EQ(doc.className, QStringLiteral("No ID"));
    // Loading a class without IDNOC leaves classId at -1 and gives the student no ID.
    EXPECT_EQ(doc.classId, -1);
    EXPECT_TRUE(doc.students[0].studentId.isEmpty());
    classtype missing;
    // A failed load does not create the missing file.
    EXPECT_FALSE(LoadClass(missing, folder.Path(QStringLiteral("missing.csf")), false, Ctx()));
    EXPECT_FALSE(QFile::exists(folder.Path(QStringLiteral("missing.csf"))));
    for (const QString& file : {master, path})
        EXPECT_EQ(QFileInfo(file).lastModified(), past) << file.toStdString();
    EXPECT_EQ(bytes(master), masterBefore);
    EXPECT_EQ(bytes(path), classBefore);
    EXPECT_EQ(Ctx().Settings().gradebookCounter, 0);

    // Saving hands out the ID, and the student made without one gets its
    // own ID and both passwords.
    ASSERT_TRUE(SaveClass(doc, path, Ctx()));
    // The counter was 0, so the first ID handed out on save is 1.
    EXPECT_EQ(doc.classId, 1);
    EXPECT_NE(QFileInfo(master).lastModified(), past);
    classtype reloaded;
    ASSERT_TRUE(LoadClass(reloaded, path, false, Ctx()));
    EXPECT_EQ(reloaded.classId, 1);
    // Saving also gave the student an ID and both passwords, which the reload shows.
    EXPECT_EQ(reloaded.students[0].studentId, QStringLiteral("1I1"));
    EXPECT_EQ(reloaded.students[0].studentPasswordState, 2);
    EXPECT_TRUE(reloaded.students[0].parentPassword.startsWith(QStringLiteral("P1I")));
}

TEST_F(ClassFileTest, NewClassIdSkipsIdsInUseOnceTheCounterPassesOneHundred)
{
    // At 100 the counter has passed one hundred, so IDs already used by catalogued class files are
    // skipped.
    Ctx().Settings().gradebookCounter = 100;
    FileIoObj& catalogue = Ctx().Catalogue(Category::Gbooks);
    catalogue.Open();
    for (int id : {10, 11, 13}) {
        const QString path = folder.Path(QStringLiteral("c%1.csf").arg(id));
        TMemIniFile2 store(Ctx(), path);
        store.WriteRaw(QStringLiteral("ClassH"), QStringLiteral("IDNOC"), QString::number(id));
        ASSERT_TRUE(store.WriteToFile());
        folder.Catalogue(Category::Gbooks, {path, QStringLiteral("c"), QString()});
    }
    // A catalogued file that does not exist must not stop the search.
    folder.Catalogue(Category::Gbooks,
                     {folder.Path(QStringLiteral("missing.csf")), QStringLiteral("m"), QString()});
    // 12 fills the gap between the catalogued IDs 10, 11 and 13 instead of being 101, yet the
    // counter still advances to 101.
    EXPECT_EQ(NewClassId(Ctx()), 12);
    EXPECT_EQ(Ctx().Settings().gradebookCounter, 101);
    Ctx().Settings().gradebookCounter = 50;
    // At 50 the counter is used directly, giving 51.
    EXPECT_EQ(NewClassId(Ctx()), 51);
}

TEST_F(ClassFileTest, DamagedFilesLoadWhatTheyCanQuickly)
{
    // Every text keeps CLASSNAME=Kept and IDNOC=5, so a loader that reads what it can still
    // recovers them. The huge counts, negative values, bad dates, bad characters and malformed
    // lines probe the bounds.
    const char* const damaged[] = {
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nNE=2147483647\r\nNEF=2147483647\r\n[ClassHeaderFields]"
        "\r\nNUMST=999999999\r\n",
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nATTNDVD=99999999\r\nATTNDCN=999999\r\nAAEMPN=99999999\r\n",
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nNUMSCHA=1000000\r\nSCHART0_NS=2000000000\r\nSCHART0_NPS="
        "2000000000\r\n",
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nCN=-3\r\nTI=-1\r\nTEM=1e9\r\nNGENN=999999999\r\nNUMSSTAT="
        "77777777\r\n",
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nSMETHOD=3x\r\nATTNDS=13-45-2026\r\nTI=1\r\nTISD1="
        "garbage\r\n",
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nGROUPNUM=-7\r\n[ClassHeaderFields]\r\nNF=99999999\r\nNUMST="
        "1\r\n"
        "[STUD1]\r\nNF=2147483647\r\nNNOT=2147483647\r\nES0=x\r\nES01=y\r\nES99999999999=z\r\n",
        "[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\nNE=1\r\nATTNDVD=3\r\n[ClassHeaderFields]\r\nNUMST=1\r\n"
        "[STUD1]\r\nPSDIN_1=!\xff\xe9\r\nPSDIN_2=BBBB\r\n",
        "garbage\r\n[ClassH\r\n=\r\n[]\r\n\x01\x02\r\n[ClassH]\r\nCLASSNAME=Kept\r\nIDNOC=5\r\n",
    };
    for (const char* text : damaged) {
        TMemIniFile2 store;
        store.LoadFromBytes(QByteArray(text));
        classtype doc;
        QElapsedTimer timer;
        timer.start();
        LoadClass(doc, store, false, Ctx());
        // A ten-second limit catches loops driven by the huge counts.
        EXPECT_LT(timer.elapsed(), 10000) << text;
        EXPECT_EQ(doc.className, QStringLiteral("Kept")) << text;
        EXPECT_EQ(doc.classId, 5) << text;
        EXPECT_GE(doc.StudentCount(), 1) << text;
        EXPECT_GE(doc.CodeCount(), 1) << text;
        // Students times exams must stay within kScoreCells. max(…, 1) keeps the student count
        // bounded even when there are no exams.
        EXPECT_LE(qint64(doc.StudentCount()) * std::max(doc.ExamCount(), 1), ClassLimits::kScoreCells)
            << text;
        EXPECT_LE(doc.DayCount(), ClassLimits::kDays) << text;
        EXPECT_GE(doc.groupSize, 0) << text;
        // Every student's attendance must match the day count, however the days were bounded.
        for (const studenttype& s : doc.students)
            EXPECT_EQ(int(s.attendance.size()), doc.DayCount()) << text;
    }
}

TEST_F(ClassFileTest, DamagedValuesTakeTheirDefaults)
{
    TMemIniFile2 store;
    store.LoadFromBytes(QByteArray("[ClassH]\r\nIDNOC=5\r\nSMETHOD=3x\r\nATTNDS=13-45-2026\r\nTI=2\r\nTISD1="
                                   "garbage\r\nTISD2=02-01-2027\r\n"
                                   "ATTNDVD=3\r\nNE=1\r\n[ClassHeaderFields]\r\nNUMST=1\r\n[STUD1]\r\nPSDIN_"
                                   "1=!D\xe9\r\nES0=x\r\nES01=y\r\n"));
    classtype doc;
    LoadClass(doc, store, false, Ctx());
    // "3x" is not a whole number, so sortMethod falls back to -1.
    EXPECT_EQ(doc.sortMethod, -1);
    // The unreadable TISD1 leaves term 1 without a start date.
    EXPECT_TRUE(doc.terms[0].start.isEmpty());
    // The bad start date became today, then moved to the only real term start
    // (five months later, so all three days were dropped).
    EXPECT_EQ(doc.attendanceStart, QStringLiteral("02-01-2027"));
    EXPECT_EQ(doc.DayCount(), 0);
    // ES0 (index 0) and ES01 (leading zero) are not score keys, so exam 1 gets the default "0.0".
    EXPECT_EQ(doc.students[0].Score(1), QStringLiteral("0.0"));

    TMemIniFile2 letters;
    letters.LoadFromBytes(QByteArray("[ClassH]\r\nIDNOC=5\r\nATTNDS=09-01-2026\r\nTI=0\r\nATTNDVD=4\r\n"
                                     "[ClassHeaderFields]\r\nNUMST=1\r\n[STUD1]\r\nPSDIN_1=!D\xe9\r\n"));
    LoadClass(doc, letters, false, Ctx());
    // "!" is below "A"; "\xe9" (e acute) is 168 positions above it, a code number.
    EXPECT_EQ(doc.students[0].attendance, (std::vector<quint8>{0, 3, 168, 0}));
}

TEST_F(ClassFileTest, KeysAreFoundAsTheStoreFindsThem)
{
    // Any letter case, the first of equal keys, no leading zeros, and an
    // index far beyond the section's size still found.
    TMemIniFile2 store;
    store.LoadFromBytes(
        QByteArray("[ClassH]\r\nidnoc=5\r\nIDNOC=6\r\nNe=3\r\nne1=One\r\nNE01=Zero\r\nNE3=Three\r\n"
                   "NE3=Again\r\n[ClassHeaderFields]\r\nNUMST=1\r\n[STUD1]\r\nes2=b\r\nES2=c\r\n"
                   "ES3=x\r\nES0=y\r\nNF=2\r\nNF1=Ana\r\nnf2=Two\r\n"));
    classtype doc;
    LoadClass(doc, store, false, Ctx());
    // idnoc=5 comes before IDNOC=6, so the first of equal keys wins regardless of case.
    EXPECT_EQ(doc.classId, 5);
    ASSERT_EQ(doc.ExamCount(), 3);
    EXPECT_EQ(doc.exams[0].name, QStringLiteral("One"));
    EXPECT_EQ(doc.exams[1].name, QString());
    // NE01 is ignored for its leading zero, which leaves exam 2 empty. Of the two NE3 keys the
    // first, "Three", is read.
    EXPECT_EQ(doc.exams[2].name, QStringLiteral("Three"));
    // Exam 1 has no readable key ("ES0" and no ES1) and takes "0.0"; of es2 and ES2 the first,
    // "b", is read.
    EXPECT_EQ(doc.students[0].scores, (QStringList{"0.0", "b", "x"}));
    EXPECT_EQ(doc.students[0].Field(1), QStringLiteral("Ana"));
    EXPECT_EQ(doc.students[0].Field(2), QStringLiteral("Two"));

    TMemIniFile2 far;
    far.LoadFromBytes(QByteArray("[ClassH]\r\nIDNOC=5\r\nNE=4000\r\nNE4000=Last\r\n"));
    LoadClass(doc, far, false, Ctx());
    ASSERT_EQ(doc.ExamCount(), 100); // bounded by what the section can hold
    TMemIniFile2 wide;
    // 2999 filler keys make the section large enough for NE=3000. NE3000 comes first and NE last,
    // so key position does not matter.
    QByteArray text("[ClassH]\r\nIDNOC=5\r\nNE3000=Last\r\n");
    for (int e = 1; e <= 2999; ++e)
        text += "X" + QByteArray::number(e) + "=\r\n";
    text += "NE=3000\r\n";
    wide.LoadFromBytes(text);
    LoadClass(doc, wide, false, Ctx());
    ASSERT_EQ(doc.ExamCount(), 3000);
    EXPECT_EQ(doc.exams[2999].name, QStringLiteral("Last"));
}
