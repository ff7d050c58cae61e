/*
 * Keeps team assignments as a student field named after the team project, holding each student's
 * team number as text. SetTeamNumber checks a typed number before storing it. CreateRandomTeams
 * adds a new project field and deals the students into teams at random. DeleteTeamProject removes
 * the field and resets exams whose test style named the project. Each change recomputes the
 * highest team where numbers can change and marks the class modified.
 */
#include "gradebook/teams.h"

#include "core/appcontext.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"

#include <algorithm>

TeamNumberEdit SetTeamNumber(classtype& doc, const QString& project, int student, const QString& typed)
{
    const int field = doc.FieldIndex(project);
    studenttype* s = doc.StudentAt(student);
    if (field < 1 || !s)
        return TeamNumberEdit::Ignored;
    // Only a whole number counts: "3.7" is no team, not team 37.
    bool ok = false;
    const int number = typed.trimmed().toInt(&ok);
    if (!ok || number <= 0)
        return TeamNumberEdit::Ignored;
    // Values above 999 are reported separately from rejected input.
    if (number > 999)
        return TeamNumberEdit::TooLarge;
    const QString text = QString::number(number);
    // An unchanged value returns without marking the class modified.
    if (s->Field(field) == text)
        return TeamNumberEdit::Unchanged;
    s->SetField(field, text);
    doc.MarkModified();
    return TeamNumberEdit::Stored;
}

QString CreateRandomTeams(classtype& doc, AppContext& context, int teamSize)
{
    teamSize = std::clamp(teamSize, 2, 20);
    const QString project = doc.NextTeamProjectName();
    doc.AddStudentField(project);
    doc.teamProjects.append(project);
    const int field = doc.FieldIndex(project);
    const int count = doc.StudentCount();
    // The team count is rounded up and students are dealt in turn: 10 students with size 3 give 4
    // teams of 3, 3, 2 and 2.
    const int teams = (count + teamSize - 1) / teamSize;
    std::vector<int> waiting(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n)
        waiting[size_t(n)] = n + 1;
    // Drawing among the students still waiting is the same uniform choice
    // as redrawing until a waiting student comes up, and always ends.
    for (int i = 0; i < count; ++i) {
        const int pick = context.Random(int(waiting.size()));
        const int student = waiting[size_t(pick)];
        waiting.erase(waiting.begin() + pick);
        doc.StudentAt(student)->SetField(field, QString::number(i % teams + 1));
    }
    doc.RecomputeHighestTeam();
    doc.MarkModified();
    return project;
}

bool DeleteTeamProject(classtype& doc, AppContext& context, const QString& project)
{
    // When the field cannot be deleted, the project list and the exams are left untouched.
    if (!DeleteStudentField(doc, context, project))
        return false;
    doc.teamProjects.removeAll(project);
    for (int e = 1; e <= doc.ExamCount(); ++e)
        if (doc.ExamFieldValue(e, kExamTestStyle) == project)
            doc.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
    doc.RecomputeHighestTeam();
    doc.MarkModified();
    return true;
}
