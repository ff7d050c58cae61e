#pragma once

#include "common/testdatafolder.h"
#include "core/settings.h"
#include "core/startup.h"
#include "gradebook/attendance.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/studenttype.h"
#include "ui/email/sendemailform.h"
#include "ui/online/onlinesession.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A started data folder with one small class "Period 1" (class 7) of three
// students: Ann with both addresses, Bob with neither usable (one lacks
// "@", one names two people) and no passwords yet, Cy with a student
// address only.
struct EmailDesk : TestDataFolder
{
    QString classPath;
    std::function<void(QDialog&)> onDialog;

    EmailDesk()
    {
        InstallGradeScales(Ctx());
        RunStartup(Ctx());
        prompter.Clear();
        globalsetuptype& s = Ctx().Settings();
        s.accountNumber = 42;
        s.registered = true;
        s.fullName = QStringLiteral("Pat Teacher");
        s.email = QStringLiteral("pat@school.example");
        RegisterEmail(Ctx(), nullptr);
        OnlineSession::Of(Ctx()).SetDialogRunner([this](QDialog& dialog) {
            if (onDialog)
                onDialog(dialog);
            return dialog.result();
        });

        classtype doc;
        NewClass(doc, Ctx());
        doc.className = QStringLiteral("Period 1");
        doc.classId = 7;
        struct Row
        {
            const char *name, *mail, *parentMail, *password, *parentPassword;
        };
        const Row rows[] = {{"Ann", "ann@school.example", "mom@home.example", "abc1", "pqr2"},
                            {"Bob", "bob.school.example", "dad@home.example, evil@x.example", "", ""},
                            {"Cy", "cy@school.example", "", "cyp1", "cyq1"}};
        while (doc.StudentCount() < 3)
            AddStudent(doc, Ctx());
        for (int n = 1; n <= 3; ++n) {
            const Row& row = rows[n - 1];
            studenttype& student = *doc.StudentAt(n);
            student.SetField(1, QString::fromLatin1(row.name));
            student.SetField(doc.FieldIndex(QStringLiteral("Student Email Address")),
                             QString::fromLatin1(row.mail));
            student.SetField(doc.FieldIndex(QStringLiteral("Parent Email Address")),
                             QString::fromLatin1(row.parentMail));
            student.studentPassword = QString::fromLatin1(row.password);
            student.parentPassword = QString::fromLatin1(row.parentPassword);
            student.studentId = QStringLiteral("7I") + QString::number(n);
            // A student without passwords has none made yet.
            student.studentPasswordState = student.studentPassword.isEmpty() ? 0 : 2;
            student.parentPasswordState = student.parentPassword.isEmpty() ? 0 : 2;
        }
        classPath = Path(QStringLiteral("GBOOKS/PERIOD1.CSF"));
        EXPECT_TRUE(SaveClass(doc, classPath, Ctx()).Ok());
        Catalogue(Category::Gbooks, {classPath, QStringLiteral("Period 1"), QString()});
    }

    classtype Reread()
    {
        classtype doc;
        EXPECT_TRUE(LoadClass(doc, classPath, false, Ctx()).Ok());
        return doc;
    }

    // Absences on the second and third day of a term that starts on
    // 09-01-2026: Ann absent, then tardy; Bob and Cy absent. Cy has no
    // parent address, so three notices are queued.
    classtype QueueAbsences()
    {
        classtype doc = Reread();
        for (TermType& term : doc.terms) {
            term.start = QStringLiteral("09-01-2026");
            term.end = QStringLiteral("12-18-2026");
        }
        doc.attendanceStart = QStringLiteral("09-01-2026");
        ExtendDays(doc, 5);
        SetDayCode(doc, 1, 2, QStringLiteral("Absent"));
        SetDayCode(doc, 1, 3, QStringLiteral("Tardy"));
        SetDayCode(doc, 2, 2, QStringLiteral("Absent"));
        SetDayCode(doc, 3, 2, QStringLiteral("Absent"));
        EXPECT_TRUE(SaveClass(doc, classPath, Ctx()).Ok());
        return Reread();
    }
};
