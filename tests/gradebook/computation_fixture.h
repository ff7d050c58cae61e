#pragma once

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A new class on a fresh data folder (the two standard scales), emptied of
// students and exams so each test builds exactly the grade sheet it needs.
// The categories default to "Homework" 40 % and "Tests" 60 % on the
// "Default GradeScale"; the single term starts on 09-01-2026.
class ComputationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallGradeScales(Ctx());
        Ctx().OpenMaster();
        ReadSettings(Ctx());
        NewClass(doc, Ctx());
        doc.students.clear();
        doc.exams.clear();
        SetCategories({{"Homework", "40"}, {"Tests", "60"}});
        doc.terms = {{"09-01-2026", "Fall", "12-31-2026"}};
    }

    AppContext& Ctx() { return folder.Ctx(); }
    ScaleSet& Scales() { return GradeScales(Ctx()); }

    struct Category
    {
        QString name;
        QString weight;
        int drops = 0;
        QString scale = QStringLiteral("Default GradeScale");
    };
    void SetCategories(const std::vector<Category>& list)
    {
        doc.categories.clear();
        for (const Category& c : list)
            doc.categories.push_back({c.name, c.weight, c.scale, c.drops});
    }

    // Appends an exam and returns its 1-based position.
    int Exam(const QString& name, const QString& category, const QString& maxPoints, const QString& term = {},
             const QString& style = QStringLiteral("Normal"))
    {
        ExamType exam;
        exam.name = name;
        exam.values = QStringList(doc.ExamFieldCount(), QString());
        doc.exams.push_back(exam);
        const int e = doc.ExamCount();
        doc.SetExamFieldValue(e, kExamCategory, category);
        doc.SetExamFieldValue(e, kExamMaxPoints, maxPoints);
        doc.SetExamFieldValue(e, kExamTerm, term.isEmpty() && !doc.terms.empty() ? doc.terms.front().start : term);
        doc.SetExamFieldValue(e, kExamTestStyle, style);
        for (studenttype& s : doc.students)
            s.SetScore(e, QString());
        return e;
    }

    // Appends a student with the given scores and returns its 1-based position.
    int Student(const QString& name, const QStringList& scores)
    {
        studenttype s;
        s.fields = QStringList(doc.FieldCount(), QString());
        s.fields[0] = name;
        s.scores = scores;
        while (s.scores.size() < doc.ExamCount())
            s.scores.append(QString());
        s.attendance.assign(size_t(doc.DayCount()), 0);
        doc.students.push_back(s);
        return doc.StudentCount();
    }

    void Recompute() { RecomputeClass(doc, Ctx()); }
    const studenttype& S(int n) const { return doc.students[size_t(n - 1)]; }

    TestDataFolder folder;
    classtype doc;
};
