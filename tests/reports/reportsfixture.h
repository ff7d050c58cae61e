#pragma once

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/attendance.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The text of a PDF file as pdftotext reads it, page by page (a form feed
// ends each page).
inline QString PdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    EXPECT_FALSE(tool.isEmpty()) << "pdftotext (poppler-utils) is needed; scripts/setup installs it";
    QProcess process;
    process.start(tool, {"-layout", pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A data folder (today is 09-01-2026) and a small class whose values are
// worked out by hand:
//   terms    1 "Fall" 09-01-2026..10-31-2026, 2 "Spring" 11-01-2026..12-31-2026
//   category 1 "Homework" 40 %, 2 "Tests" 60 %, both on the Default GradeScale
//   exams    1 "HW 1" Homework 10 pts term 1; 2 "Quiz" Tests 20 pts term 1;
//            3 "HW 2" Homework 10 pts term 2
//   students 1 "Ann Lee" 8 15 10; 2 "Ben Ray" 6 20 5
//   attendance from 09-01-2026 (Tuesday), ten days; Ann is absent on days
//   2 and 3 (09-02, 09-03), Ben is tardy on day 2.
class ReportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallGradeScales(Ctx());
        Ctx().OpenMaster();
        ReadSettings(Ctx());
        BuildClass(doc);
    }

    void BuildClass(classtype& c)
    {
        NewClass(c, Ctx());
        c.className = QStringLiteral("Biology 1");
        c.courseId = QStringLiteral("BIO-1");
        c.description = QStringLiteral("Room 12");
        c.finalGradeMethod = QStringLiteral("Default GradeScale");
        c.students.clear();
        c.exams.clear();
        c.categories = {
            {QStringLiteral("Homework"), QStringLiteral("40"), QStringLiteral("Default GradeScale"), 0},
            {QStringLiteral("Tests"), QStringLiteral("60"), QStringLiteral("Default GradeScale"), 0}};
        c.terms = {{QStringLiteral("09-01-2026"), QStringLiteral("Fall"), QStringLiteral("10-31-2026")},
                   {QStringLiteral("11-01-2026"), QStringLiteral("Spring"), QStringLiteral("12-31-2026")}};
        c.attendanceStart = QStringLiteral("09-01-2026");
        c.dayMarkers.assign(10, 0);
        Exam(c, "HW 1", "Homework", "10", "09-01-2026");
        Exam(c, "Quiz", "Tests", "20", "09-01-2026");
        Exam(c, "HW 2", "Homework", "10", "11-01-2026");
        Student(c, "Ann Lee", {"8", "15", "10"});
        Student(c, "Ben Ray", {"6", "20", "5"});
        SetDayCode(c, 1, 2, QStringLiteral("Absent"));
        SetDayCode(c, 1, 3, QStringLiteral("Absent"));
        SetDayCode(c, 2, 2, QStringLiteral("Tardy"));
        c.pendingMessages.clear();
        RecomputeClass(c, Ctx());
    }

    static void Exam(classtype& c, const char* name, const char* category, const char* maxPoints,
                     const char* term)
    {
        ExamType exam;
        exam.name = QString::fromUtf8(name);
        exam.values = QStringList(c.ExamFieldCount(), QString());
        c.exams.push_back(exam);
        const int e = c.ExamCount();
        c.SetExamFieldValue(e, kExamCategory, QString::fromUtf8(category));
        c.SetExamFieldValue(e, kExamMaxPoints, QString::fromUtf8(maxPoints));
        c.SetExamFieldValue(e, kExamTerm, QString::fromUtf8(term));
        c.SetExamFieldValue(e, kExamWeight, QStringLiteral("100"));
        c.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
    }

    static void Student(classtype& c, const char* name, const QStringList& scores)
    {
        studenttype s;
        s.fields = QStringList(c.FieldCount(), QString());
        s.fields[0] = QString::fromUtf8(name);
        s.scores = scores;
        s.attendance.assign(size_t(c.DayCount()), 0);
        c.students.push_back(s);
    }

    AppContext& Ctx() { return folder.Ctx(); }

    TestDataFolder folder;
    classtype doc;
};
