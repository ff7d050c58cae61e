// Every derived value of every student of a few generated classes, written
// as text and compared with the expected files in
// tests/data/gradebook/golden/, so that any change in a computed grade,
// weight, rank or count shows. MW_UPDATE_GOLDEN=1 writes the files anew.

#include "computation_fixture.h"

#include "core/textutil.h"
#include "gradebook/attendance.h"

#include <QFile>
#include <QTextStream>

namespace {

// Ten significant digits keep the files short and stable, so 40/3 is written as 13.33333333.
QString Num(double v)
{
    return QString::number(v, 'g', 10);
}

// Each element goes through double and Num, so the same template serves int and double vectors.
template <typename T> QString Join(const std::vector<T>& list)
{
    QStringList parts;
    for (const T& v : list)
        parts.append(Num(double(v)));
    return parts.join(QLatin1Char(' '));
}

// An empty entry is written as "_", so every item stays visible and the space-separated items
// still line up with their exams or terms.
QString Join(const QStringList& list)
{
    QStringList parts;
    for (const QString& v : list)
        parts.append(v.isEmpty() ? QStringLiteral("_") : v);
    return parts.join(QLatin1Char(' '));
}

// The lines come in a fixed order: class-wide vectors, then one line per exam, then each student's
// block. Reordering or renaming any line changes every expected file.
QString Dump(const classtype& doc)
{
    QString out;
    QTextStream s(&out);
    s << "exam weights: " << Join(doc.examWeights) << "\n";
    s << "exam categories: " << Join(doc.examCategoryPositions) << "\n";
    s << "points possible: " << Join(doc.termPointsPossible) << "\n";
    s << "category maxima: " << Join(doc.categoryMaximum) << "\n";
    s << "class days: " << Join(doc.classDaysPerTerm) << "\n";
    for (int e = 1; e <= doc.ExamCount(); ++e)
        s << "exam " << e << " " << doc.exams[size_t(e - 1)].name << ": max " << doc.ExamFieldValue(e, kExamMaxPoints)
          << ", scale " << doc.ExamFieldValue(e, kExamGradeMethod) << "\n";
    for (int n = 1; n <= doc.StudentCount(); ++n) {
        const studenttype& st = doc.students[size_t(n - 1)];
        s << "student " << n << " " << st.Field(1) << "\n";
        s << "  entered: " << Join(st.scores) << "\n";
        s << "  working: " << Join(st.workingScores) << "\n";
        s << "  weights: " << Join(st.examWeights) << "\n";
        s << "  term grades: " << Join(st.termGrades) << "\n";
        s << "  earned: " << Join(st.pointsEarned) << "\n";
        s << "  possible: " << Join(st.pointsPossible) << "\n";
        s << "  category earned: " << Join(st.categoryEarned) << "\n";
        s << "  category possible: " << Join(st.categoryPossible) << "\n";
        s << "  category percent: " << Join(st.categoryPercent) << "\n";
        s << "  exam ranks: " << Join(st.examRanks) << "\n";
        s << "  exam percentiles: " << Join(st.examPercentiles) << "\n";
        s << "  exam groups: " << Join(st.examGroups) << "\n";
        s << "  term ranks: " << Join(st.termRanks) << "\n";
        s << "  term percentiles: " << Join(st.termPercentiles) << "\n";
        s << "  term groups: " << Join(st.termGroups) << "\n";
        s << "  category ranks: " << Join(st.categoryRanks) << "\n";
        s << "  category percentiles: " << Join(st.categoryPercentiles) << "\n";
        // One line per attendance row; the number of rows follows attendanceCounts as computed.
        for (size_t r = 0; r < st.attendanceCounts.size(); ++r)
            s << "  attendance row " << r << ": " << Join(st.attendanceCounts[r]) << "\n";
        s << "  attendance points: " << Join(st.attendancePoints) << "\n";
    }
    return out;
}

// Each test gets a new fixture, so m_seed starts from the same value in every test and the
// generated classes do not depend on which tests run.
class GoldenTest : public ComputationTest
{
protected:
    // A fixed generator, so the classes are the same on every platform.
    int Next(int n)
    {
        // A linear congruential step in unsigned 32-bit arithmetic, which wraps the same way on
        // every compiler. The low 8 bits are discarded before the modulo. n must be positive, and
        // every call advances the sequence, so adding, removing or reordering a call changes all
        // later values and the expected files.
        m_seed = m_seed * 1103515245u + 12345u;
        return int((m_seed >> 8) % quint32(n));
    }

    // A whole score from 0 up to and including the Max Points, cut down to an integer first, so
    // 7.5 gives 0..7.
    QString NumericScore(double maxPoints) { return QString::number(Next(int(maxPoints) + 1)); }

    void Check(const QString& name)
    {
        const QString actual = Dump(doc);
        const QString path = QStringLiteral(MW_TEST_DATA_DIR "/gradebook/golden/") + name + QStringLiteral(".txt");
        QFile file(path);
        // With MW_UPDATE_GOLDEN=1 the file is rewritten from the current output and nothing is
        // compared, so the test passes whatever was computed.
        if (qEnvironmentVariableIntValue("MW_UPDATE_GOLDEN") == 1) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(actual.toUtf8());
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QStringList lines = actual.split(QLatin1Char('\n'));
        // Running to the longer of the two lists and reading a missing line as empty makes an
        // extra or missing line fail at its position. The message gives 1-based line numbers.
        for (int i = 0; i < std::max(expected.size(), lines.size()); ++i) {
            const QString want = i < expected.size() ? expected[i] : QString();
            const QString got = i < lines.size() ? lines[i] : QString();
            ASSERT_EQ(got, want) << name.toStdString() << " line " << i + 1;
        }
    }

    quint32 m_seed = 20260901;
};

TEST_F(GoldenTest, OneTermTwoCategories)
{
    const char* maxPoints[] = {"10", "20", "100", "15", "50", "100"};
    for (int e = 0; e < 6; ++e)
        Exam(QStringLiteral("E%1").arg(e + 1), e % 3 == 2 ? "Tests" : "Homework", maxPoints[e]);
    for (int n = 0; n < 8; ++n) {
        QStringList scores;
        for (int e = 0; e < 6; ++e)
            scores.append(Next(8) == 0 ? QString() : NumericScore(QString::fromLatin1(maxPoints[e]).toDouble()));
        Student(QStringLiteral("Student%1").arg(n + 1), scores);
    }
    Recompute();
    Check(QStringLiteral("one_term"));
}

TEST_F(GoldenTest, ThreeTermsDropsLettersAndExtraCredit)
{
    doc.groupSize = 4;
    // The third term has no exams at all, because only the first two term starts are used below.
    doc.terms = {{"09-01-2026", "Fall", "11-30-2026"},
                 {"12-01-2026", "Winter", "02-28-2027"},
                 {"03-01-2027", "Spring", "05-31-2027"}};
    SetCategories({{"Homework", "25", 1}, {"Quizzes", "25", 2}, {"Tests", "50"}});
    const char* categories[] = {"Homework", "Quizzes", "Tests"};
    const char* letters[] = {"A", "b", "C", "d", "F", "Exempt", ""};
    for (int e = 0; e < 14; ++e) {
        // The first eight exams go to the first term and the other six to the second.
        const QString term = e < 8 ? QStringLiteral("09-01-2026") : QStringLiteral("12-01-2026");
        const QString max = QString::number(5 * (1 + Next(20)));
        Exam(QStringLiteral("E%1").arg(e + 1), categories[e % 3], max, term);
    }
    // A 0-point Extra Credit exam, so it adds earned points without adding points possible.
    Exam(QStringLiteral("Bonus"), "Homework", "0", QStringLiteral("12-01-2026"), "Extra Credit");
    for (int n = 0; n < 12; ++n) {
        QStringList scores;
        for (int e = 1; e <= 14; ++e)
            scores.append(Next(4) == 0 ? QString::fromLatin1(letters[Next(7)])
                                       : NumericScore(ToFloatLoose(doc.ExamFieldValue(e, kExamMaxPoints))));
        // The bonus is filled for about one student in three, with 0..5 points.
        scores.append(Next(3) == 0 ? QString::number(Next(6)) : QString());
        Student(QStringLiteral("Student%1").arg(n + 1), scores);
    }
    Recompute();
    Check(QStringLiteral("three_terms"));
}

TEST_F(GoldenTest, ScalesCurvesAndAttendance)
{
    EnsureGradePointScale(Ctx());
    doc.groupSize = 3;
    doc.terms = {{"09-01-2026", "One", "09-20-2026"}, {"09-21-2026", "Two", "10-11-2026"}};
    doc.attendanceStart = QStringLiteral("09-01-2026");
    doc.dayMarkers.assign(41, 0);
    doc.dayMarkers[10] = 1;
    doc.attendanceGrade = true;
    doc.attendanceMaxPoints = 1;
    const double points[] = {1, 0, 0.75, 0.5};
    for (int c = 0; c < 4; ++c)
        doc.codes[size_t(c)].points = points[c];
    SetCategories({{"Homework", "30", 0, QStringLiteral("GPA GradeScale")},
                   {"Tests", "50"},
                   {"Participation", "20", 0, QStringLiteral("Pass/Fail GradeScale")}});
    // A class-owned copy of scale 1 with every minimum score lowered by 15 and floored at 0, so 10
    // becomes 0.
    const int curve = Scales().CopyScale(1, QStringLiteral("~Curve:T1"), doc.classId);
    for (GradeType& g : Scales().Scale(curve).grades)
        g.minScore = std::max(0.0, g.minScore - 15);
    Exam("H1", "Homework", "100", "09-01-2026");
    Exam("H2", "Homework", "50", "09-21-2026");
    const int t1 = Exam("T1", "Tests", "80", "09-01-2026");
    doc.SetExamFieldValue(t1, kExamGradeMethod, QStringLiteral("~Curve:T1"));
    Exam("T2", "Tests", "100", "09-21-2026");
    Exam("P1", "Participation", "10", "09-01-2026");
    Exam("Attendance", "Participation", "100", "09-01-2026", "Attendance");
    Exam("Attendance 2", "Participation", "100", "09-21-2026", "Attendance");
    const char* gpa[] = {"4.0", "3.5", "2.7", "3.0", "1.2", "0.5", ""};
    const char* pass[] = {"Pass", "fail", "PASS", ""};
    for (int n = 0; n < 10; ++n) {
        // A braced list evaluates its elements left to right, so the seven draws happen in a
        // defined order on every compiler.
        QStringList scores = {QString::fromLatin1(gpa[Next(7)]), QString::fromLatin1(gpa[Next(7)]),
                              NumericScore(80), Next(5) == 0 ? QStringLiteral("A") : NumericScore(100),
                              QString::fromLatin1(pass[Next(4)]), QString(), QString()};
        Student(QStringLiteral("Student%1").arg(n + 1), scores);
        // The day loop below needs one slot for each of the 41 days.
        doc.students.back().attendance.assign(41, 0);
        for (int d = 1; d <= 41; ++d)
            doc.students.back().SetDay(d, Next(6) == 0 ? 1 + Next(4) : 0);
    }
    Recompute();
    Check(QStringLiteral("scales_attendance"));
}

} // namespace
