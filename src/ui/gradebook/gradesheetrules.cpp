/*
 * Applies the grade sheet's edit rules to the class document: typed, pasted and team scores, check
 * marks, exam names and exam header fields. How an exam behaves comes from its test-style text,
 * mapped by KindOfStyle; Fixed and Attendance exams refuse typed scores, and team-project styles
 * spread a score to every member of a team. Each public edit checks its bounds and style, calls
 * session.BeginEdit before it changes the document, then recomputes either one student or the
 * whole class. After that, CheckScore reads the recomputed working scores to warn about invalid
 * letters or scores over the maximum. Questions and warnings go through the session's Prompter.
 */
#include "ui/gradebook/gradesheetrules.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/testfile.h"
#include "exams/testpoints.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/workingscores.h"
#include "ui/classsession/classeditsession.h"

#include <QSet>
#include <cmath>

namespace GradeSheetRules {

namespace {

// The style names an exam's test-style field is compared against; any other name is either a team
// project or Normal.
const QString kCheckMark = QStringLiteral("Check Mark");
const QString kFixed = QStringLiteral("Fixed");
const QString kAttendance = QStringLiteral("Attendance");
const QString kExtraCredit = QStringLiteral("Extra Credit");
const QString kNormal = QStringLiteral("Normal");

Prompter& Ask(ClassEditSession& session)
{
    return session.Context().GetPrompter();
}

// A team-project style names a student field holding the team number; field indices are 1-based,
// so a style with no such field gives team 0.
int TeamOf(const classtype& doc, const studenttype& student, const QString& project)
{
    const int field = doc.FieldIndex(project);
    return field < 1 ? 0 : ToIntLoose(student.Field(field));
}

// Gives the text to every member of the team (the student alone when it
// has no team); the typed text itself, so a grade letter stays a letter.
void StoreTeamScore(classtype& doc, int exam, const QString& project, int team, const QString& text)
{
    const int field = doc.FieldIndex(project);
    for (studenttype& s : doc.students)
        if (field >= 1 && ToIntLoose(s.Field(field)) == team)
            s.SetScore(exam, text);
}

// Any letter marks the text as a grade symbol rather than a number, which CheckScore then
// validates.
bool HasLetter(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// Whether storing `text` as the student's score changes anything; stores it.
bool ApplyScore(classtype& doc, int student, int exam, const QString& text, QList<int>* touched)
{
    // Out-of-range students or exams store nothing and report no change.
    studenttype* s = doc.StudentAt(student);
    if (!s || exam < 1 || exam > doc.ExamCount())
        return false;
    const QString style = doc.ExamFieldValue(exam, kExamTestStyle);
    if (doc.IsTeamProject(style)) {
        const int team = TeamOf(doc, *s, style);
        // For a team-project exam every member of the student's team whose score differs gets the
        // text. Example: students 2 and 5 both in team 3 with different scores; typing for student
        // 2 changes both and touched becomes {2, 5}. A student with team 0 falls through and is
        // changed alone.
        if (team > 0) {
            bool changed = false;
            const int field = doc.FieldIndex(style);
            for (int n = 1; n <= doc.StudentCount(); ++n) {
                studenttype& member = doc.students[size_t(n - 1)];
                if (ToIntLoose(member.Field(field)) != team || member.Score(exam) == text)
                    continue;
                member.SetScore(exam, text);
                changed = true;
                if (touched)
                    touched->append(n);
            }
            return changed;
        }
    }
    // The same text again counts as no change, so callers skip the recompute and the warnings.
    if (s->Score(exam) == text)
        return false;
    s->SetScore(exam, text);
    if (touched)
        touched->append(student);
    return true;
}

// The warnings after a score was stored and the student recomputed; may
// turn the exam into an extra-credit one. Returns the message or question
// shown, so a paste can show each only once.
QString CheckScore(ClassEditSession& session, int student, int exam, const QString& text,
                   const QSet<QString>* alreadyShown)
{
    classtype& doc = session.Class();
    const studenttype* s = doc.StudentAt(student);
    if (!s)
        return {};
    // Runs after the recompute: a letter whose working score is still the typed text was not
    // turned into a number, so it is reported as not a valid grade. A missing working score reads
    // as empty.
    if (HasLetter(text)) {
        const QString working = exam <= s->workingScores.size() ? s->workingScores[exam - 1] : QString();
        if (working == text) {
            const QString message = QStringLiteral("Warning: The grade symbol ") + text +
                                    QStringLiteral(" is not a valid grade.");
            if (!alreadyShown || !alreadyShown->contains(message))
                Ask(session).Inform(message);
            return message;
        }
    }
    // Extra-credit exams and cleared scores have no maximum to exceed.
    if (ExamStyleKind(doc, exam) == StyleKind::ExtraCredit || text.isEmpty())
        return {};
    const QString maxText = doc.ExamFieldValue(exam, kExamMaxPoints);
    const double maxPoints = ToFloatLoose(maxText);
    // Scores at or under the maximum need no warning; e.g. max 20 and typed 25 goes on to the
    // warning.
    if (!(ScoreValue(text) > maxPoints))
        return {};
    // With a maximum of 0 the question offers to turn the exam into extra credit. When a paste has
    // already asked, it returns without asking again.
    if (maxPoints == 0) {
        const QString question = QStringLiteral(
            "Warning: The grade you entered is more than the current maximum for this exam.  Do you want to "
            "change this exam to only be for extra credit points?");
        if (alreadyShown && alreadyShown->contains(question))
            return question;
        if (Ask(session).AskYesNo(question)) {
            doc.SetExamFieldValue(exam, kExamTestStyle, kExtraCredit);
            session.Recompute();
        }
        return question;
    }
    // The text shows the score and maximum as typed, e.g. "...entered 25 is more than the maximum
    // points for this exam 20."
    const QString message = QStringLiteral("Warning: The grade you entered ") + text +
                            QStringLiteral(" is more than the maximum points for this exam ") + maxText +
                            QLatin1Char('.');
    if (!alreadyShown || !alreadyShown->contains(message))
        Ask(session).Inform(message);
    return message;
}

} // namespace

// The four fixed names are tested first; another non-empty style that the document calls a team
// project is Team, and any other name, including an unknown one, counts as Normal.
StyleKind KindOfStyle(const classtype& doc, const QString& style)
{
    if (style == kCheckMark)
        return StyleKind::CheckMark;
    if (style == kFixed)
        return StyleKind::Fixed;
    if (style == kAttendance)
        return StyleKind::Attendance;
    if (style == kExtraCredit)
        return StyleKind::ExtraCredit;
    if (!style.isEmpty() && style != kNormal && doc.IsTeamProject(style))
        return StyleKind::Team;
    return StyleKind::Normal;
}

StyleKind ExamStyleKind(const classtype& doc, int exam)
{
    return KindOfStyle(doc, doc.ExamFieldValue(exam, kExamTestStyle));
}

// Refusing also informs the user, so callers that only need the message (as PasteScores does) call
// it for that alone.
bool MayTypeScore(AppContext& context, const classtype& doc, int exam)
{
    const StyleKind kind = ExamStyleKind(doc, exam);
    if (kind != StyleKind::Fixed && kind != StyleKind::Attendance)
        return true;
    context.GetPrompter().Inform(QStringLiteral("This exam style is of type ") +
                                 doc.ExamFieldValue(exam, kExamTestStyle) +
                                 QStringLiteral(" and the grade may not be changed without changing the test "
                                                "style to ") +
                                 QStringLiteral("Normal."));
    return false;
}

bool TypeScore(ClassEditSession& session, int student, int exam, const QString& typed)
{
    classtype& doc = session.Class();
    if (!doc.StudentAt(student) || exam < 1 || exam > doc.ExamCount())
        return false;
    if (!MayTypeScore(session.Context(), doc, exam))
        return false;
    // Leading and trailing spaces are dropped, so " 7" stores as "7" and equals an existing "7".
    const QString text = typed.trimmed();
    session.BeginEdit();
    QList<int> touched;
    if (!ApplyScore(doc, student, exam, text, &touched))
        return false;
    // One touched student means only that student's grades are recomputed; a team change touching
    // several students recomputes the whole class.
    if (touched.size() == 1)
        session.RecomputeStudent(touched.front());
    else
        session.Recompute();
    CheckScore(session, student, exam, text, nullptr);
    return true;
}

bool TypeTeamScore(ClassEditSession& session, int team, int exam, const QString& typed)
{
    classtype& doc = session.Class();
    if (exam < 1 || exam > doc.ExamCount() || team < 1)
        return false;
    const QString project = doc.ExamFieldValue(exam, kExamTestStyle);
    if (!doc.IsTeamProject(project))
        return false;
    const QString text = typed.trimmed();
    const int field = doc.FieldIndex(project);
    int first = 0;
    // Finds the lowest-numbered member of the team; only that member's score decides whether
    // anything changed, and the warnings run for that member.
    for (int n = 1; n <= doc.StudentCount() && first == 0; ++n)
        if (ToIntLoose(doc.students[size_t(n - 1)].Field(field)) == team)
            first = n;
    if (first == 0 || doc.students[size_t(first - 1)].Score(exam) == text)
        return false;
    session.BeginEdit();
    // The text is written to every member of the team, then the whole class is recomputed.
    StoreTeamScore(doc, exam, project, team, text);
    session.Recompute();
    CheckScore(session, first, exam, text, nullptr);
    return true;
}

void SetCheck(ClassEditSession& session, int student, int exam, bool checked)
{
    classtype& doc = session.Class();
    studenttype* s = doc.StudentAt(student);
    if (!s || exam < 1 || exam > doc.ExamCount())
        return;
    const QString maxText = doc.ExamFieldValue(exam, kExamMaxPoints);
    // A check is worth the exam's maximum, so checking is refused while that maximum is 0;
    // unchecking always stores "0".
    if (checked && ToFloatLoose(maxText) == 0) {
        Ask(session).Inform(QStringLiteral(
            "Warning: You may not check this assignment until you set the maximum number of points."));
        return;
    }
    session.BeginEdit();
    s->SetScore(exam, checked ? maxText : QStringLiteral("0"));
    session.RecomputeStudent(0);
}

bool PasteScores(ClassEditSession& session, const QList<PastedScore>& scores)
{
    classtype& doc = session.Class();
    // The paste is one edit, begun before any cell is looked at; cells with an unknown student or
    // exam are skipped without a message.
    session.BeginEdit();
    QList<PastedScore> stored;
    QSet<int> refusedExams;
    for (const PastedScore& cell : scores) {
        if (!doc.StudentAt(cell.student) || cell.exam < 1 || cell.exam > doc.ExamCount())
            continue;
        const StyleKind kind = ExamStyleKind(doc, cell.exam);
        if (kind == StyleKind::Fixed || kind == StyleKind::Attendance) {
            // Each refused Fixed or Attendance exam shows its message once, however many of its
            // cells were pasted.
            if (!refusedExams.contains(cell.exam)) {
                refusedExams.insert(cell.exam);
                MayTypeScore(session.Context(), doc, cell.exam);
            }
            continue;
        }
        QString text = cell.text.trimmed();
        if (kind == StyleKind::CheckMark) {
            // A pasted check mark is a number: anything but 0 ticks the box.
            const QString maxText = doc.ExamFieldValue(cell.exam, kExamMaxPoints);
            // Example: with max 10, "1" stores "10" and "0" stores "0"; with max 0 every cell
            // stores "0".
            text = ScoreValue(text) != 0 && ToFloatLoose(maxText) != 0 ? maxText : QStringLiteral("0");
        }
        // Only cells that changed are kept for the warnings; team exams still spread to the whole
        // team here.
        if (ApplyScore(doc, cell.student, cell.exam, text, nullptr))
            stored << PastedScore{cell.student, cell.exam, text};
    }
    if (stored.isEmpty())
        return false;
    // One recompute covers the whole paste, and the warnings that follow read its results.
    session.Recompute();
    QSet<QString> shown;
    // Check-mark cells are skipped since they can only hold 0 or the maximum. Every message or
    // question returned is added to `shown`, so each distinct warning appears once per paste.
    for (const PastedScore& cell : stored)
        if (ExamStyleKind(doc, cell.exam) != StyleKind::CheckMark)
            if (const QString said = CheckScore(session, cell.student, cell.exam, cell.text, &shown);
                !said.isEmpty())
                shown.insert(said);
    return true;
}

QStringList CataloguedTestNames(AppContext& context)
{
    QStringList names;
    FileIoObj& tests = context.Catalogue(Category::Test);
    for (int i = 1; i <= tests.Count(); ++i)
        names << tests.GetEntry(i).name;
    return names;
}

void SetExamName(ClassEditSession& session, int exam, const QString& name)
{
    classtype& doc = session.Class();
    // An unchanged name makes no edit.
    if (exam < 1 || exam > doc.ExamCount() || doc.exams[size_t(exam - 1)].name == name)
        return;
    session.BeginEdit();
    doc.exams[size_t(exam - 1)].name = name;
    session.Recompute();
    // The catalogue lookup only runs while the exam's maximum points read as 0, so a set maximum
    // is never overwritten.
    if (ToFloatLoose(doc.ExamFieldValue(exam, kExamMaxPoints)) != 0)
        return;
    AppContext& context = session.Context();
    FileIoObj& tests = context.Catalogue(Category::Test);
    const int found = [&] {
        for (int i = 1; i <= tests.Count(); ++i)
            if (tests.GetEntry(i).name == name)
                return i;
        return -1;
    }();
    // The first catalogued test with exactly this name is used, and only when its file exists and
    // the user agrees.
    if (found < 0)
        return;
    const QString file = tests.GetEntry(found).fileName;
    if (!FileExists(file))
        return;
    if (!Ask(session).AskYesNo(QStringLiteral("Would you like to set Max Points based on ") + name +
                               QLatin1Char('?')))
        return;
    const TMemIniFile2 store(file, TMemIniFile2::OpenOptions{context.DataFolder(), false});
    testtype test;
    ReadTestDocument(context, store, test);
    // Decimals stay: a test worth 12.5 points is out of 12.5, not 13.
    doc.SetExamFieldValue(exam, kExamMaxPoints, FloatToText2(TestPoints(test)));
    session.Recompute();
}

namespace {

// Changes an exam's test style with the side effects its new kind needs; Refused leaves the
// document unchanged.
HeaderOutcome SetTestStyle(ClassEditSession& session, int exam, const QString& style)
{
    classtype& doc = session.Class();
    const QString maxText = doc.ExamFieldValue(exam, kExamMaxPoints);
    switch (KindOfStyle(doc, style)) {
    case StyleKind::CheckMark: {
        // Scores are compared as whole numbers taken from the working scores. Example: max 10;
        // working 7.5 gives 7 and is reset to "0", while 10.4 gives 10 and is kept. The user is
        // only asked when some score would be reset.
        const int maxWhole = int(ToFloatLoose(maxText));
        std::vector<int> reset;
        for (int n = 1; n <= doc.StudentCount(); ++n) {
            const studenttype& s = doc.students[size_t(n - 1)];
            const QString working = exam <= s.workingScores.size() ? s.workingScores[exam - 1] : QString();
            const int whole = int(ToFloatLoose(working));
            if (whole != 0 && whole != maxWhole)
                reset.push_back(n);
        }
        if (!reset.empty() &&
            !Ask(session).AskYesNo(
                QStringLiteral("Are you sure you want to switch to checkmark grades?  Any raw grade which is "
                               "not of value ") +
                maxText + QStringLiteral(" will be reset to 0 or no check.")))
            return HeaderOutcome::Refused;
        session.BeginEdit();
        for (int n : reset)
            doc.students[size_t(n - 1)].SetScore(exam, QStringLiteral("0"));
        doc.SetExamFieldValue(exam, kExamTestStyle, style);
        session.Recompute();
        return HeaderOutcome::Done;
    }
    case StyleKind::ExtraCredit:
        session.BeginEdit();
        // Extra credit keeps a maximum of 0; any other stored text, even "0.0", is replaced with
        // "0" after informing the user.
        if (maxText.trimmed() != QLatin1String("0")) {
            Ask(session).Inform(QStringLiteral("The maximum number of points will be changed to 0.  To give "
                                               "extra credit, enter any value more than 0."));
            doc.SetExamFieldValue(exam, kExamMaxPoints, QStringLiteral("0"));
        }
        doc.SetExamFieldValue(exam, kExamTestStyle, style);
        session.Recompute();
        return HeaderOutcome::Done;
    case StyleKind::Team: {
        if (!Ask(session).AskYesNo(QStringLiteral("Student grades will be based on team scores instead of "
                                                  "individual scores.  Are you sure you want to switch to ") +
                                   style + QLatin1Char('?')))
            return HeaderOutcome::Refused;
        session.BeginEdit();
        doc.SetExamFieldValue(exam, kExamTestStyle, style);
        const int field = doc.FieldIndex(style);
        // For each team number up to the highest in use, the lowest-numbered member's score is
        // copied to the whole team, so members agree from now on.
        for (int team = 1; team <= doc.MaxTeamNumber(style); ++team) {
            for (const studenttype& s : doc.students) {
                if (ToIntLoose(s.Field(field)) != team)
                    continue;
                StoreTeamScore(doc, exam, style, team, s.Score(exam));
                break;
            }
        }
        session.Recompute();
        // Tells the caller to show the team rows, where team scores are typed.
        return HeaderOutcome::ShowTeamRows;
    }
    case StyleKind::Normal:
    case StyleKind::Fixed:
    case StyleKind::Attendance:
        break;
    }
    session.BeginEdit();
    doc.SetExamFieldValue(exam, kExamTestStyle, style);
    session.Recompute();
    return HeaderOutcome::Done;
}

} // namespace

HeaderOutcome SetExamField(ClassEditSession& session, int exam, const QString& field, const QString& value)
{
    classtype& doc = session.Class();
    // Only existing exams and named exam fields can be set; weight and grading method are never
    // editable from the sheet.
    if (exam < 1 || exam > doc.ExamCount() || doc.ExamFieldIndex(field) < 1)
        return HeaderOutcome::Refused;
    if (field == kExamWeight || field == kExamGradeMethod)
        return HeaderOutcome::Refused;
    const QString old = doc.ExamFieldValue(exam, field);
    if (field == kExamTestStyle) {
        // Choosing the current style again is accepted without an edit.
        if (value == old)
            return HeaderOutcome::Done;
        return SetTestStyle(session, exam, value);
    }
    QString stored = value;
    if (field == kExamMaxPoints) {
        const StyleKind kind = ExamStyleKind(doc, exam);
        if (kind == StyleKind::ExtraCredit) {
            // An extra-credit maximum can only be set to a value reading as 0 that matches the
            // stored text; anything else is refused with a message.
            if (ToFloatLoose(value) == 0 && value.trimmed() == old.trimmed())
                return HeaderOutcome::Done;
            Ask(session).Inform(
                QStringLiteral("This exam is currently set to be an extra credit exam.  The max "
                               "points for an extra credit exam must always be 0."));
            return HeaderOutcome::Refused;
        }
        // For attendance exams the typed value is not stored; the caller is sent to the attendance
        // option instead.
        if (kind == StyleKind::Attendance) {
            Ask(session).Inform(QStringLiteral(
                "You can set the maximum number of points per day here.  When you are done, return to the "
                "attendance setup and set points for each attendance item."));
            return HeaderOutcome::ShowAttendanceOption;
        }
    } else if (field == kExamTerm) {
        // Terms are shown by name and stored as their start date.
        stored.clear();
        // The first term with this name gives the stored start date; a name matching no term is
        // refused.
        for (const TermType& term : doc.terms)
            if (term.name == value) {
                stored = term.start;
                break;
            }
        if (stored.isEmpty())
            return HeaderOutcome::Refused;
    }
    // A value equal to the stored one makes no edit and no recompute.
    if (stored == old)
        return HeaderOutcome::Done;
    session.BeginEdit();
    doc.SetExamFieldValue(exam, field, stored);
    session.Recompute();
    return HeaderOutcome::Done;
}

} // namespace GradeSheetRules
