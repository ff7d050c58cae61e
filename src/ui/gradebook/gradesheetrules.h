#pragma once

#include <QList>
#include <QString>

class AppContext;
class ClassEditSession;
class classtype;

// What typing into the grade sheet does to the class, with the questions
// and warnings the teacher sees. Students, exams and teams are 1-based.
// Every function makes the automatic save check first and leaves the class
// recomputed and marked modified when it changed anything.
namespace GradeSheetRules {

enum class StyleKind { Normal, CheckMark, Fixed, Attendance, ExtraCredit, Team };
StyleKind KindOfStyle(const classtype& doc, const QString& style);
StyleKind ExamStyleKind(const classtype& doc, int exam);

// Fixed and attendance exams take no typed score; says so and returns false.
bool MayTypeScore(AppContext& context, const classtype& doc, int exam);

// A typed score (leading and trailing blanks removed). A team exam gives it
// to the student's whole team. Only the student is recomputed, and only
// when the score changed; then the symbol and Max Points warnings follow.
// True when the class changed.
bool TypeScore(ClassEditSession& session, int student, int exam, const QString& typed);
// A score typed into a team's row, given to every member of the team.
bool TypeTeamScore(ClassEditSession& session, int team, int exam, const QString& typed);
// A check-mark exam's box: Max Points when ticked, "0" when cleared.
void SetCheck(ClassEditSession& session, int student, int exam, bool checked);

// One pasted cell of scores: row student (1-based), exam (1-based), text.
struct PastedScore
{
    int student = 0;
    int exam = 0;
    QString text;
};
// Applies the scores by the rules of typing, recomputes the class once, then
// gives the warnings (each different text once). True when anything changed.
bool PasteScores(ClassEditSession& session, const QList<PastedScore>& scores);

// The name row: typed or picked from the catalogued tests; a pick of a test
// whose file exists may set Max Points from the test's total.
void SetExamName(ClassEditSession& session, int exam, const QString& name);

// What the page does after a header edit.
enum class HeaderOutcome { Done, Refused, ShowTeamRows, ShowAttendanceOption };
// A header row of exam fields: "Test Style", "Max Points", "Term" (the
// term's name), "Date" (stored "mm-dd-yyyy") and the others as typed.
HeaderOutcome SetExamField(ClassEditSession& session, int exam, const QString& field, const QString& value);

// The test names a name cell offers (the TEST catalogue).
QStringList CataloguedTestNames(AppContext& context);

} // namespace GradeSheetRules
