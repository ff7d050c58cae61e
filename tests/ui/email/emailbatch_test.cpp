// The composer's expanded messages and password list for a small class,
// against hand-checked texts, and its address rules.

#include "emaildesk.h"
#include "gradebook/attendance.h"
#include "reports/emailbatch.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// The address the InstantURL tag expands to here; each expanded message continues it with further
// parameters.
const QString kUrl = QStringLiteral("https://localhost:8443/cgibin/mw2.cgi?FX=A&T=42");

// The subject holds a line break before the name tag; the expected texts show it becoming one
// space, as in "Note for Ann".
EmailJob ToPeriodOne(const EmailDesk& desk, bool students, bool parents)
{
    EmailJob job;
    job.audience = {students, parents};
    job.subject = QStringLiteral("Note for\r\n<STUDF:Name>");
    job.message = QStringLiteral("Dear <STUDF:Name>,\r\nClass <MISC:Class Id> password <STUDF:Password>\r\n"
                                 "<MISC:InstantURL>");
    job.classPaths = {desk.classPath};
    job.classNames = {QStringLiteral("Period 1")};
    return job;
}

// Students and parents both: Ann, Ann's parent with the parent password pqr2, and Cy; Bob gets
// nothing because neither of his addresses is usable. Each record starts with \b---\r and carries
// address, subject and body with \r line ends.
TEST(EmailBatch, EachAddresseeGetsTheirOwnExpandedMessage)
{
    EmailDesk desk;
    const Email::Batch batch = EmailSending::Preview(desk.Ctx(), ToPeriodOne(desk, true, true));
    const QString expected =
        QStringLiteral("\b---\rann@school.example\rNote for Ann\rDear Ann,\rClass 42 password abc1\r") +
        kUrl +
        QStringLiteral("&C=7I1&P=abc1 \r"
                       "\b---\rmom@home.example\rNote for Ann\rDear Ann,\rClass 42 password pqr2\r") +
        kUrl +
        QStringLiteral("&C=7I1&P=pqr2 \r"
                       "\b---\rcy@school.example\rNote for Cy\rDear Cy,\rClass 42 password cyp1\r") +
        kUrl + QStringLiteral("&C=7I3&P=cyp1 \r");
    EXPECT_EQ(batch.Messages(), expected);
    EXPECT_EQ(batch.Recipients(),
              (QStringList{QStringLiteral("Ann"), QStringLiteral("Ann's Parent"), QStringLiteral("Cy")}));
    // The first record as a mail would read: headers, a blank line, then the body with \n line
    // ends.
    EXPECT_EQ(batch.FirstMessage(),
              QStringLiteral("To: ann@school.example\nSubject: Note for Ann\n\nDear Ann,\n"
                             "Class 42 password abc1\n") +
                  kUrl + QStringLiteral("&C=7I1&P=abc1 "));
}

// Asked for student 1 with students only, the list still holds both her student record and her
// parent record, each with its own password.
TEST(EmailBatch, PasswordListHoldsAStudentAndAParentRecordPerStudent)
{
    EmailDesk desk;
    classtype doc = desk.Reread();
    Email::Batch batch(desk.Ctx());
    batch.AddStudent(doc, 1, {true, false}, QStringLiteral("S"), QStringLiteral("M"), true);
    EXPECT_EQ(batch.Passwords(), QStringLiteral("---\rS7\rAnn\rabc1\r7I1\r\r---\rP7\rAnn\rpqr2\r7I1\r"));
}

// Bob gets a usable address and is saved; Ann and Cy already have passwords, so with
// newStudentsOnly only Bob is addressed and his record heads the list.
TEST(EmailBatch, NewStudentsOnlyLeavesOutThoseWhosePasswordsWereMade)
{
    EmailDesk desk;
    classtype doc = desk.Reread();
    doc.StudentAt(2)->SetField(doc.FieldIndex(Email::kStudentAddressField),
                               QStringLiteral("bob@school.example"));
    ASSERT_TRUE(SaveClass(doc, desk.classPath, desk.Ctx()).Ok());
    EmailJob job = ToPeriodOne(desk, true, false);
    job.mode = EmailJob::Mode::PasswordBroadcast;
    job.newStudentsOnly = true;
    const Email::Batch batch = EmailSending::Preview(desk.Ctx(), job);
    EXPECT_EQ(batch.Recipients(), QStringList{QStringLiteral("Bob")});
    EXPECT_TRUE(batch.Passwords().startsWith(QStringLiteral("---\rS7\rBob\r")));
}

// Usable means a single address: one @ exactly, no list separator, no line break that could start
// another header line, and not empty.
TEST(EmailBatch, AddressRules)
{
    struct Case
    {
        const char* address;
        bool usable;
    };
    for (const Case& c :
         {Case{"ann@school.example", true}, Case{"bob.school.example", false}, Case{"a@b@c.example", false},
          Case{"a@b.example, c@d.example", false}, Case{"a@b.example;c@d.example", false},
          Case{"a@b.example\r\nBcc: c@d.example", false}, Case{"a@b.example\nx", false}, Case{"", false}})
        EXPECT_EQ(Email::IsUsableAddress(QString::fromLatin1(c.address)), c.usable) << c.address;
}

// Both of Bob's addresses fail, so nothing is added and each reason goes into invalid in order,
// student first.
TEST(EmailBatch, AStudentAddressedAloneHearsWhyNot)
{
    EmailDesk desk;
    classtype doc = desk.Reread();
    Email::Batch batch(desk.Ctx());
    QStringList invalid;
    batch.AddStudent(doc, 2, {true, true}, QStringLiteral("S"), QStringLiteral("M"), false, &invalid);
    EXPECT_EQ(batch.Count(), 0);
    EXPECT_EQ(invalid,
              (QStringList{QStringLiteral("Student email address bob.school.example is not valid."),
                           QStringLiteral("Parent email address dad@home.example, evil@x.example is not "
                                          "valid.")}));
}

// Two quizzes out of 100 with 95 and 55, saved and read back; both are checked, so each gets its
// title and its score with letter grade, 95 giving A and 55 giving F.
TEST(EmailBatch, GradesListEachCheckedAssignmentWithScoreAndGrade)
{
    EmailDesk desk;
    classtype doc = desk.Reread();
    // The first category if the class has one, otherwise none.
    const QString category = doc.categories.empty() ? QString() : doc.categories.front().name;
    AddExam(doc, desk.Ctx(), QStringLiteral("Quiz 1"), category, 0, 100);
    AddExam(doc, desk.Ctx(), QStringLiteral("Quiz 2"), category, 0, 100);
    doc.StudentAt(1)->SetScore(1, QStringLiteral("95"));
    doc.StudentAt(1)->SetScore(2, QStringLiteral("55"));
    ASSERT_TRUE(SaveClass(doc, desk.classPath, desk.Ctx()).Ok());
    classtype reread = desk.Reread();
    // The exam numbers count from 1 in the order the exams were added.
    const QString text = Email::GradesMessage(reread, desk.Ctx(), 1, QStringLiteral("Your grades:"), {1, 2});
    EXPECT_EQ(text, QStringLiteral("Your grades:\r\rQuiz 1\rScore: 95(A)\r\rQuiz 2\rScore: 55(F)\r\r"));
}

// Bob's parent address names two people, so his notice reaches nobody.
TEST(EmailBatch, AttendanceNoticesNameTheDayAndReachOnlyUsableParents)
{
    EmailDesk desk;
    classtype doc = desk.QueueAbsences();
    ASSERT_EQ(doc.pendingMessages.size(), 3u); // Cy has no parent address
    EmailJob job;
    job.mode = EmailJob::Mode::Attendance;
    job.classPath = desk.classPath;
    job.audience = {false, true};
    job.subject = QStringLiteral("Student Attendance");
    job.message = Email::AttendancePreset();
    job.notices = MessagesToSend(doc);
    // Only Ann's two notices, absent and tardy, become messages; the third, Bob's, does not.
    const Email::Batch batch = EmailSending::Preview(desk.Ctx(), job);
    EXPECT_EQ(
        batch.Messages(),
        QStringLiteral("\b---\rmom@home.example\rStudent Attendance\rTo guardian of Ann:\r\r"
                       "I just wanted to let you know that your daughter was Absent on 09-02-2026.\r\r\r"
                       "\b---\rmom@home.example\rStudent Attendance\rTo guardian of Ann:\r\r"
                       "I just wanted to let you know that your daughter was Tardy on 09-03-2026.\r\r\r"));
    // Attendance mode writes no password records.
    EXPECT_TRUE(batch.Passwords().isEmpty());
}

TEST(EmailForm, AttendanceModeWritesToTheParents)
{
    EmailDesk desk;
    classtype doc = desk.QueueAbsences();
    TSendEmailForm form(desk.Ctx());
    ASSERT_TRUE(form.OpenForAttendance(desk.classPath, MessagesToSend(doc)));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("EMail Parents About Student's Attendance"));
    EXPECT_TRUE(form.ClassList()->isHidden());
    EXPECT_EQ(form.ClassList()->count(), 0);
    // The label counts all three queued notices, Bob's included, although only Ann's become
    // messages.
    EXPECT_EQ(form.ListLabel()->text(), QStringLiteral("3 waiting attendance notice(s)"));
    EXPECT_EQ(form.AudienceList()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.AudienceList()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(form.SubjectEdit()->text(), QStringLiteral("Student Attendance"));
    // The preview shows the first message only.
    form.ShowPreview();
    // Saves a picture of the form in the temp folder for a look by eye; nothing checks it.
    form.grab().save(QDir::temp().filePath(QStringLiteral("email-attendance.png")));
    EXPECT_EQ(
        form.PreviewBox()->toPlainText(),
        QStringLiteral("To: mom@home.example\nSubject: Student Attendance\n\nTo guardian of Ann:\n\n"
                       "I just wanted to let you know that your daughter was Absent on 09-02-2026.\n\n"));
}

TEST(EmailForm, OneStudentModeNamesTheStudentAndExpandsForThem)
{
    EmailDesk desk;
    TSendEmailForm form(desk.Ctx());
    // Student 3 is Cy; the form names her and expands the tags for her alone.
    ASSERT_TRUE(form.OpenForStudent(desk.classPath, 3, true))
        << qPrintable(desk.prompter.Texts().join(QLatin1Char('|')));
    EXPECT_EQ(form.ListLabel()->text(), QStringLiteral("Cy"));
    EXPECT_TRUE(form.ClassList()->isHidden());
    form.SubjectEdit()->setText(QStringLiteral("Your password"));
    form.ShowPreview();
    EXPECT_TRUE(form.PreviewBox()->toPlainText().startsWith(
        QStringLiteral("To: cy@school.example\nSubject: Your password\n\nCy,\n")))
        << qPrintable(form.PreviewBox()->toPlainText());
    EXPECT_TRUE(form.PreviewBox()->toPlainText().contains(QStringLiteral("Password: cyp1\n")));
    // A student the class does not have.
    TSendEmailForm other(desk.Ctx());
    // Student 4 is past the end of this three-student class, so opening fails with a message.
    EXPECT_FALSE(other.OpenForStudent(desk.classPath, 4, true));
    EXPECT_EQ(desk.prompter.Messages(), QStringList{QStringLiteral("Need to add a student first.")});
}

TEST(EmailForm, PasswordBroadcastPresetAndPreview)
{
    EmailDesk desk;
    TSendEmailForm form(desk.Ctx());
    // Students on, parents off, with one class: it opens with the password preset and that class
    // checked.
    form.OpenForClasses(true, false, {desk.classPath});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Broadcast (new) Passwords"));
    EXPECT_TRUE(
        form.MessageEdit()->toPlainText().startsWith(QStringLiteral("<STUDF:Name>,\n\nYour teacher has")));
    EXPECT_TRUE(form.MessageEdit()->toPlainText().endsWith(QStringLiteral("\n\nPat Teacher")));
    EXPECT_EQ(form.FieldList()->item(form.FieldList()->count() - 1)->text(), QStringLiteral("Password"));
    EXPECT_EQ(form.ClassList()->item(0)->checkState(), Qt::Checked);
    form.ShowPreview();
    EXPECT_TRUE(form.PreviewBox()->toPlainText().startsWith(
        QStringLiteral("To: ann@school.example\nSubject: New password for Period 1\n\nAnn,\n")))
        << qPrintable(form.PreviewBox()->toPlainText());
    form.grab().save(QDir::temp().filePath(QStringLiteral("email-broadcast.png")));
    // The preview changes no class file.
    EXPECT_EQ(desk.Reread().StudentAt(2)->studentPassword, QString());
}

} // namespace
