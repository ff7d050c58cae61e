/*
 * Carries out the shared student and exam commands on the session's class. Each change is wrapped
 * with BeginEdit before it and Recompute after it. Both deletions first check the position, then
 * ask the teacher through the context's prompter with "no" as the default; declining changes
 * nothing.
 */
#include "ui/gradebook/classcommands.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"

namespace ClassCommands {

int AddStudent(ClassEditSession& session)
{
    session.BeginEdit();
    ::AddStudent(session.Class(), session.Context());
    session.Recompute();
    // Students are appended, so the new student's position equals the new student count.
    const int student = session.Class().StudentCount();
    session.SetCurrentStudent(student);
    return student;
}

bool DeleteStudent(ClassEditSession& session, int student)
{
    classtype& doc = session.Class();
    Prompter& ask = session.Context().GetPrompter();
    const studenttype* s = doc.StudentAt(student);
    if (!s) {
        ask.Inform(QStringLiteral("No student is selected."));
        return false;
    }
    // Field 1 supplies the name in the question; a blank name leaves just "Are you sure you want
    // to delete?".
    const QString name = s->Field(1).trimmed();
    if (!ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete") +
                               (name.isEmpty() ? QString() : QLatin1Char(' ') + name) + QLatin1Char('?')))
        return false;
    session.BeginEdit();
    doc.DeleteStudent(student);
    session.Recompute();
    // Keeps the current position. When the last student was deleted it moves to the new last one,
    // and it becomes 0 once the class is empty.
    session.SetCurrentStudent(std::min(student, doc.StudentCount()));
    return true;
}

int AddTest(ClassEditSession& session)
{
    session.BeginEdit();
    ::AddExam(session.Class(), session.Context(), QString(), QString(), 0, 0);
    session.Recompute();
    // Exams are appended, so the count is the new exam's position.
    return session.Class().ExamCount();
}

bool DeleteTest(ClassEditSession& session, int exam)
{
    classtype& doc = session.Class();
    Prompter& ask = session.Context().GetPrompter();
    // DeleteStudent relies on a lookup on the class for its check; here the range is checked by
    // hand against ExamCount.
    if (exam < 1 || exam > doc.ExamCount()) {
        ask.Inform(QStringLiteral("No test selected"));
        return false;
    }
    if (!ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete ") +
                               doc.exams[size_t(exam - 1)].name + QLatin1Char('?')))
        return false;
    session.BeginEdit();
    doc.DeleteExam(exam);
    session.Recompute();
    return true;
}

} // namespace ClassCommands
