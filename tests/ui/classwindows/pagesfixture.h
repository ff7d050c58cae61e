#pragma once

#include "classwindowsfixture.h"

#include "gradebook/classdocument.h"
#include "gradebook/gradecomputation.h"
#include "ui/classsession/classeditsession.h"

#include <memory>

// The sample class open in an editing session, with two exams of Max
// Points 100 scored 90, 80, 70 and 100, 85, 60 for its three students, and
// a clock two weeks into its term.
struct PagesFolder : ClassWindowsFolder
{
    ClassEditSession session{Ctx()};

    PagesFolder()
    {
        Ctx().SetClock([] { return QDateTime(QDate(2026, 9, 14), QTime(9, 0)); });
        auto document = std::make_unique<ClassDocument>(Path(QStringLiteral("GBOOKS/SCIENCE7.CSF")));
        document->Class() = SampleClass();
        classtype& doc = document->Class();
        AddExam(doc, Ctx(), QStringLiteral("Cells Quiz"), QString(), 0, 100);
        AddExam(doc, Ctx(), QStringLiteral("Microscope Lab"), QString(), 0, 100);
        const char* scores[3][2] = {{"90", "100"}, {"80", "85"}, {"70", "60"}};
        for (int n = 1; n <= 3; ++n)
            for (int e = 1; e <= 2; ++e)
                doc.StudentAt(n)->SetScore(e, QString::fromLatin1(scores[n - 1][e - 1]));
        RecomputeClass(doc, Ctx());
        doc.modified = false;
        session.Replace(std::move(document), 1);
        prompter.Clear();
    }
    classtype& Class() { return session.Class(); }
};
