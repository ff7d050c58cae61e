/*
 * Builds the text of one e-mail batch for the server to send. AddStudent is called once per
 * student: it appends the optional password records, then for the student side and then the parent
 * side reads the address field, checks it with IsUsableAddress and hands usable ones to AddRecord.
 * AddRecord expands the subject and body through Expand, appends one record to m_messages and one
 * label to m_recipients, and keeps the first record as a readable preview. Expand folds every line
 * end to a bare CR before the TagEvaluator sees the text, so records and password lists separate
 * their fields with CR alone.
 */
#include "reports/emailbatch.h"

#include "core/appcontext.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/studenttype.h"
#include "reports/fieldtags.h"

namespace Email {

namespace {

// The field and line separator inside records; CR LF in typed text is folded into this.
const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

// A FieldIndex below 1 means the class has no such column, which gives an empty string and so an
// unusable address; otherwise the value with surrounding blanks trimmed.
QString FieldOf(const classtype& doc, const studenttype& student, const QString& field)
{
    const int n = doc.FieldIndex(field);
    return n < 1 ? QString() : student.Field(n).trimmed();
}

} // namespace

bool IsUsableAddress(const QString& address)
{
    if (address.count(QLatin1Char('@')) != 1)
        return false;
    for (QChar c : address)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(',') ||
            c == QLatin1Char(';') || c.unicode() < 0x20)
            return false;
    return true;
}

// The tags stay unexpanded here: Expand fills in the class number and the password itself and
// leaves the rest to the TagEvaluator. The last line is the teacher's full name from the settings.
QString PasswordMessage(const globalsetuptype& settings, const QString& siteAddress)
{
    return QStringList{
        QStringLiteral("<STUDF:Name>,"),
        QString(),
        QStringLiteral("Your teacher has created an account for you to take exams and check your "
                       "grades."),
        QStringLiteral("You can login at ") + siteAddress + QStringLiteral(" "),
        QString(),
        QStringLiteral("Your access code for on-line access to <MISC:ClassName> is: "),
        QStringLiteral("Class Code #: <MISC:Class Id>"),
        QStringLiteral("Name: <STUDF:Name>"),
        QStringLiteral("Password: <STUDF:Password>"),
        QString(),
        QStringLiteral("Additionally, you can use the following URL for instant access: "),
        QStringLiteral("<MISC:InstantURL> "),
        QString(),
        settings.fullName}
        .join(kCRLF);
}

QString GradesPreset()
{
    return QStringLiteral("Your grade for the assignment is enclosed.") + kCRLF + kCRLF +
           QStringLiteral("Additionally, you can use the following URL to access your account: ") + kCRLF +
           QStringLiteral("<MISC:InstantURL> ");
}

QString AttendancePreset()
{
    return QStringLiteral("To guardian of <STUDF:Name>:") + kCRLF + kCRLF +
           QStringLiteral("I just wanted to let you know that your daughter was <ATYPE> on <ADATE>.") +
           kCRLF + kCRLF;
}

// Works on a copy, since replace changes the string in place; every occurrence of each tag is
// replaced.
QString AttendanceMessage(const QString& typed, const QString& codeName, const QString& date)
{
    return QString(typed)
        .replace(QStringLiteral("<ATYPE>"), codeName)
        .replace(QStringLiteral("<ADATE>"), date);
}

// CR LF is folded before lone LF, otherwise "\r\n" would turn into two CRs; for example
// "a\r\nb\nc" becomes "a\rb\rc". The password tag gets the parent's or the student's password
// lower-cased, and it is left as it stands when s names no student.
QString Batch::Expand(classtype& doc, int s, bool parent, const QString& piece) const
{
    const studenttype* student = doc.StudentAt(s);
    QString text = piece;
    text.replace(kCRLF, kCR);
    text.replace(QLatin1Char('\n'), kCR);
    text.replace(QStringLiteral("<MISC:Class Id>"), QString::number(m_context.Settings().accountNumber));
    if (student)
        text.replace(QStringLiteral("<STUDF:Password>"),
                     (parent ? student->parentPassword : student->studentPassword).toLower());
    // parentAddressed lets the InstantURL tag pick the parent's password instead of the student's.
    TagContext context;
    context.mode = TagMode::StudentRow;
    context.student = s;
    context.parentAddressed = parent;
    TagEvaluator evaluator(doc, m_context);
    return evaluator.Expand(context, text);
}

void Batch::AddRecord(classtype& doc, int s, bool parent, const QString& address, const QString& subject,
                      const QString& message)
{
    // A subject is one header line.
    QString oneLineSubject = Expand(doc, s, parent, subject);
    // Typed line breaks and any CR from an expanded field become spaces.
    oneLineSubject.replace(kCR, QStringLiteral(" "));
    const QString body = Expand(doc, s, parent, message);
    // Record layout: "\b---", address, subject, body, each followed by CR; the body may itself
    // hold further CRs.
    m_messages += QStringLiteral("\b---") + kCR + address + kCR + oneLineSubject + kCR + body + kCR;
    const studenttype* student = doc.StudentAt(s);
    const QString name = student ? student->Field(1) : QString();
    m_recipients << (parent ? name + QStringLiteral("'s Parent") : name);
    // Only the first record added becomes the preview, with its CRs turned back into LF for
    // display.
    if (m_first.isEmpty())
        m_first = QStringLiteral("To: ") + address + QStringLiteral("\nSubject: ") + oneLineSubject +
                  QStringLiteral("\n\n") + QString(body).replace(kCR, QStringLiteral("\n"));
}

void Batch::AddStudent(classtype& doc, int s, const Audience& audience, const QString& subject,
                       const QString& message, bool passwordRecords, QStringList* invalid)
{
    const studenttype* student = doc.StudentAt(s);
    if (!student)
        return;
    // Two records per student, marked "S" and "P" before the class number, each with name (field
    // 1), password and student id; the student record ends with one extra CR.
    if (passwordRecords) {
        const QString number = QString::number(doc.classId);
        m_passwords += QStringLiteral("---") + kCR + QStringLiteral("S") + number + kCR + student->Field(1) +
                       kCR + student->studentPassword + kCR + student->studentId + kCR + kCR;
        m_passwords += QStringLiteral("---") + kCR + QStringLiteral("P") + number + kCR + student->Field(1) +
                       kCR + student->parentPassword + kCR + student->studentId + kCR;
    }
    struct Side
    {
        bool wanted;
        bool parent;
        const QString& field;
        const char* label;
    };
    // The student side comes first, so a student's own message precedes the parent's in both
    // Messages() and Recipients().
    for (const Side& side : {Side{audience.students, false, kStudentAddressField, "Student"},
                             Side{audience.parents, true, kParentAddressField, "Parent"}}) {
        if (!side.wanted)
            continue;
        const QString address = FieldOf(doc, *doc.StudentAt(s), side.field);
        if (IsUsableAddress(address))
            AddRecord(doc, s, side.parent, address, subject, message);
        else if (invalid)
            *invalid << QString::fromLatin1(side.label) + QStringLiteral(" email address ") + address +
                            QStringLiteral(" is not valid.");
    }
}

// A null student yields just the typed text and two CRs. Exam numbers outside 1..ExamCount are
// skipped. The score text is read leniently as a number for the grade lookup; for exam 2 named
// "Quiz" with score "18" the part added is "Quiz\rScore: 18(<grade>)\r\r".
QString GradesMessage(classtype& doc, AppContext& context, int student, const QString& typed,
                      const std::vector<int>& exams)
{
    const studenttype* s = doc.StudentAt(student);
    QString text = typed + kCR + kCR;
    if (!s)
        return text;
    const ScaleSet& scales = GradeScales(context);
    for (int exam : exams) {
        if (exam < 1 || exam > doc.ExamCount())
            continue;
        const QString score = s->Score(exam);
        text += doc.exams[size_t(exam - 1)].name + kCR + QStringLiteral("Score: ") + score +
                QStringLiteral("(") + GradeTextForExamScore(scales, doc, exam, ToFloatLoose(score)) +
                QStringLiteral(")") + kCR + kCR;
    }
    return text;
}

} // namespace Email
