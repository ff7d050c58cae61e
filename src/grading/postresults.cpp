/*
 * Posts handed-in exams of one test into one class gradebook and builds the texts for mailing
 * students. PostExamResults picks the exams whose test name matches, finds the student of each
 * with FindExamStudent, scores the exam, and stores the score in the test's exam column. When mail
 * is on, it appends an e-mail message to texts.messages and a results entry to texts.results.
 * Every line of both texts goes through Lines, so it ends in CR and holds no line break. Each
 * entry begins with kStart, and kAnswers separates the answer lines that AppendAnswers writes.
 */
#include "grading/postresults.h"

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"
#include "grading/scoring.h"

namespace {

const QString kEmailField = QStringLiteral("Student Email Address");
const QString kStart = QString(QChar(8)) + QStringLiteral("---");
const QString kAnswers = QString(QChar(7)) + QStringLiteral("---");

bool SameIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines of a message or results text: each ends with CR, none holds a break.
struct Lines
{
    QString& out;
    void operator<<(const QString& line) { out += EscapeLineBreaks(line) + u'\r'; }
};

// Gives false when the student has no fields. Otherwise it checks each input request of the test
// against every class field with the same name, ignoring case, and compares the student's value
// there with the exam's input at the same position. Any pair that can't be formed is skipped and
// counts as agreeing. For example, if request 1 is "Period" and class field 3 is "period", the
// student's field 3 must equal exam.inputs[0].
bool InputsAgree(const classtype& doc, const studenttype& student, const HandedInExam& exam,
                 const testtype& test)
{
    if (student.FieldCount() == 0)
        return false;
    for (int i = 1; i <= test.inputRequests.size(); ++i) {
        if (student.FieldCount() < i)
            continue;
        const QString& request = test.inputRequests[i - 1];
        for (int f = 1; f <= doc.FieldCount(); ++f) {
            if (!SameIgnoringCase(doc.fieldNames[f - 1], request))
                continue;
            if (f > student.FieldCount() || i > exam.inputs.size())
                continue;
            if (!SameIgnoringCase(student.Field(f), exam.inputs[i - 1]))
                return false;
        }
    }
    return true;
}

// Writes nothing when the exam has no response for the item. A points list that is too short gives
// 0 points. A comment is framed by a "#6:" line before and after it.
void AppendPointsLines(Lines& out, const HandedInExam& exam, const questiontype& question, int item)
{
    const int r = FindResponse(exam, item);
    if (r < 0)
        return;
    const double points = size_t(r) < exam.points.size() ? exam.points[size_t(r)] : 0;
    out << QStringLiteral(" Scored: ") + FloatToText2(points) + QStringLiteral(" out of ") +
               FloatToText2(question.QP) + QStringLiteral(" points.");
    const QString comment = r < exam.comments.size() ? exam.comments[r] : QString();
    if (!comment.isEmpty()) {
        out << QStringLiteral("#6:");
        out << comment;
        out << QStringLiteral("#6:");
    }
}

// Writes a key line and an answer line for each question, with the key built from the question's
// item number. Multiple choice and true/false give the raw choice in upper case. Matching and
// crossword give one key per part, 1..QC, with the points shown once, after part 1. Essay and
// fill-in give the interpreted response, which is "?" when there is none. Other question types
// write nothing.
void AppendAnswers(Lines& out, const HandedInExam& exam, const testtype& test)
{
    for (int s = 0; s < test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s)];
        for (int q = 0; q < section.QuestionCount(); ++q) {
            const questiontype& question = *section.questions[size_t(q)];
            const int item = ItemNumber(test, s, q);
            const QString key = QStringLiteral("QNAME_QN") + QString::number(item);
            switch (question.QT) {
            case kMultipleChoice:
            case kTrueFalse:
                out << key;
                out << u' ' + GetRawResponse(exam, item, -1).toUpper();
                AppendPointsLines(out, exam, question, item);
                break;
            case kMatching:
            case kCrossword:
                for (int i = 1; i <= std::clamp(question.QC, 0, kMaxChoices); ++i) {
                    out << key + u'_' + QString::number(i);
                    out << u' ' + GetRawResponse(exam, item, i).toUpper();
                    if (i == 1)
                        AppendPointsLines(out, exam, question, item);
                }
                break;
            case kEssay:
            case kFillInBlank:
                out << key;
                out << u' ' + GetResponse(exam, question, item, -1);
                AppendPointsLines(out, exam, question, item);
                break;
            default:
                break;
            }
        }
    }
}

} // namespace

// Scans the students in order, 1-based, and returns the first one that matches, or 0. An empty
// exam name or password never matches. In name mode the match is on the class's "Name" field,
// ignoring case. In password mode the stored password must be exact and the student's
// studentPasswordState must be 2. With test.MATA set, a password match must also pass InputsAgree.
int FindExamStudent(const classtype& doc, const HandedInExam& exam, const testtype& test, bool nameOnly)
{
    const int nameField = doc.FieldIndex(QStringLiteral("Name"));
    for (int k = 1; k <= doc.StudentCount(); ++k) {
        const studenttype& student = *doc.StudentAt(k);
        bool match = false;
        if (nameOnly)
            match = !exam.studentName.isEmpty() && nameField >= 1 &&
                    SameIgnoringCase(exam.studentName, student.Field(nameField));
        else
            match = !exam.studentPassword.isEmpty() && student.studentPasswordState == 2 &&
                    student.studentPassword == exam.studentPassword;
        if (match && test.MATA && !nameOnly && !InputsAgree(doc, student, exam, test))
            match = false;
        if (match)
            return k;
    }
    return 0;
}

void PostExamResults(AppContext& context, classtype& doc, TestData& list, const testtype& test,
                     const PostOptions& options, const PostServices& services, PostTexts& texts)
{
    const double testPoints = TestPoints(test);
    const int nameField = doc.FieldIndex(QStringLiteral("Name"));
    const int emailField = doc.FieldIndex(kEmailField);
    const ScaleSet& scales = GradeScales(context);
    for (HandedInExam& exam : list.exams) {
        if (!SameIgnoringCase(exam.testName, test.TestName))
            continue;
        // In password mode, exams whose password does not belong to this class are passed over
        // before any student search.
        if (!options.nameOnly && !PasswordBelongsToClass(doc, exam.studentPassword))
            continue;
        const int k = FindExamStudent(doc, exam, test, options.nameOnly);
        if (k == 0)
            continue;
        int column = doc.ExamIndex(test.TestName);
        // A class without a column for this test gets one, and the index is read again. The check
        // at the store covers the case where the column still can't be found.
        if (column < 1) {
            AddExam(doc, context, test.TestName, QString(), 1, testPoints);
            column = doc.ExamIndex(test.TestName);
        }
        // Scoring here makes exam.score current before it is stored, mailed and graded.
        ScoreExam(exam, test);
        studenttype& student = *doc.StudentAt(k);
        const QString previous = student.Score(column);
        bool store = true;
        // The question is asked only when a real earlier score exists (not empty and not "0.0"),
        // gradebook posting is on, and a callback is set. If any of these is missing, the new
        // score is stored without asking.
        if (!previous.isEmpty() && previous != QStringLiteral("0.0") && options.toGradebook &&
            services.askOverwrite)
            store = services.askOverwrite(
                QStringLiteral("Warning, ") + student.Field(1) +
                QStringLiteral(" has already taken this exam according to the gradebook. ") +
                QStringLiteral(" Do you want to over-write the new grade? "));
        if (store && column >= 1) {
            student.SetScore(column, FloatToTextGeneral(exam.score));
            doc.MarkModified();
        }
        if (options.toGradebook)
            exam.gradebookInLastPost = true;
        if (!options.mailStudents)
            continue;
        // This is marked before the address check, so a student with no usable address is flagged
        // as well.
        exam.webInLastPost = true;
        const QString address = emailField >= 1 ? student.Field(emailField).trimmed() : QString();
        const QString name = nameField >= 1 ? student.Field(nameField) : QString();
        // A student with no address gets no message or results entry. A warning is added only when
        // the student also has a name to show.
        if (address.isEmpty()) {
            if (!name.isEmpty())
                texts.warnings << QStringLiteral("Warning: The email address for student ") + name +
                                      QStringLiteral(" in class ") + doc.className +
                                      QStringLiteral(" is invalid.");
            continue;
        }
        // The grade comes from the scale lookup against the test's total points, not against
        // exam.maximum.
        const QString grade = scales.LookupGrade(0, testPoints, exam.score);
        Lines message{texts.messages};
        message << kStart;
        message << address;
        message << QStringLiteral("The following exam has been graded by your teacher ") +
                       context.Settings().fullName + u'.';
        message << QString();
        message << QStringLiteral("Exam: ") + test.TestName;
        message << QStringLiteral("Raw Score: ") + FloatToText2(exam.score);
        message << QStringLiteral("Grade: ") + grade;
        message << QString();
        // The address names the student but never carries the password: an
        // e-mail is no place for it, and the page asks for it.
        message << QStringLiteral("You can login automatically and view your exam on-line at ") +
                       services.formHandler + QStringLiteral("?FX=A&T=") +
                       QString::number(context.Settings().accountNumber) + QStringLiteral("&C=") +
                       student.studentId + u' ';
        message << QString();
        message << QStringLiteral("Or you can manually login at:");
        message << services.siteAddress + u' ';
        message << QString();
        ++texts.messageCount;

        // Fields go in a fixed order: name, student password, parent password, test, score, grade,
        // then the answers marker. In name mode both password slots hold "~". Otherwise a password
        // slot is empty unless its state is 2.
        Lines results{texts.results};
        results << kStart;
        results << name;
        if (options.nameOnly) {
            results << QStringLiteral("~");
            results << QStringLiteral("~");
        } else {
            results << (student.studentPasswordState == 2 ? student.studentPassword : QString());
            results << (student.parentPasswordState == 2 ? student.parentPassword : QString());
        }
        results << test.TestName;
        results << FloatToText2(exam.score);
        results << grade;
        results << kAnswers;
        AppendAnswers(results, exam, test);
    }
}
