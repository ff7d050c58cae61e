// The composer's batches carried all the way: through the real
// markwright-server on loopback to an SMTP relay started by the test. Each
// addressee's mail arrives with their own child's scores and login;
// attendance notices leave the class's queue only once the server took
// them; a relay that refuses leaves the mail unsent and the teacher hears
// of it.

#include "serveremaildesk.h"
#include "ui/gradebook/studenteditor.h"
#include "web/smtpsink.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RelayTest : public ::testing::Test
{
protected:
    explicit RelayTest(bool refuse = false) : sink(refuse) {}
    void SetUp() override
    {
        server = std::make_unique<ServerProcess>(
            Backend::Sqlite,
            QStringList{QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(sink.Port()),
                        QStringLiteral("--mail-interval"), QStringLiteral("1"), QStringLiteral("--mail-from"),
                        QStringLiteral("classes@school.example")});
        ASSERT_TRUE(server->Error().isEmpty()) << qPrintable(server->Error());
        desk = std::make_unique<ServerEmailDesk>(*server);
        ASSERT_TRUE(desk->Ctx().Settings().registered);
        desk->onDialog = [this](QDialog& dialog) {
            if (auto* form = qobject_cast<TSendEmailForm*>(&dialog); form && form->SendNow())
                dialog.accept();
        };
    }

    // Quiz 1 and Quiz 2, with Ann's and Cy's scores the other way round.
    void AddQuizzes()
    {
        classtype doc = desk->Reread();
        const QString category = doc.categories.empty() ? QString() : doc.categories.front().name;
        AddExam(doc, desk->Ctx(), QStringLiteral("Quiz 1"), category, 0, 100);
        AddExam(doc, desk->Ctx(), QStringLiteral("Quiz 2"), category, 0, 100);
        doc.StudentAt(1)->SetScore(1, QStringLiteral("95"));
        doc.StudentAt(1)->SetScore(2, QStringLiteral("55"));
        doc.StudentAt(3)->SetScore(1, QStringLiteral("55"));
        doc.StudentAt(3)->SetScore(2, QStringLiteral("95"));
        ASSERT_TRUE(SaveClass(doc, desk->classPath, desk->Ctx()).Ok());
    }

    // "E-Mail Grades" for both quizzes to the students and the parents, as
    // the teacher does it in the window.
    bool SendGrades()
    {
        TSendEmailForm form(desk->Ctx());
        if (!form.OpenForGrades(desk->classPath))
            return false;
        for (int row = 0; row < form.ClassList()->count(); ++row)
            form.ClassList()->item(row)->setCheckState(Qt::Checked);
        form.AudienceList()->item(0)->setCheckState(Qt::Checked);
        form.AudienceList()->item(1)->setCheckState(Qt::Checked);
        return form.SendNow();
    }

    QByteArray InstantUrl(const char* studentId, const char* password) const
    {
        return "https://" + server->Base().mid(7).toLatin1() +
               "/cgibin/mw2.cgi?FX=A&T=" + QByteArray::number(desk->Ctx().Settings().accountNumber) +
               "&C=" + studentId + "&P=" + password;
    }

    static QMap<QByteArray, QByteArray> ByRecipient(const QList<ReceivedMail>& mails)
    {
        QMap<QByteArray, QByteArray> byRecipient;
        for (const ReceivedMail& mail : mails)
            for (const QByteArray& to : mail.to)
                byRecipient.insert(to, mail.data);
        return byRecipient;
    }

    SmtpSink sink;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerEmailDesk> desk;
};

class RefusingRelayTest : public RelayTest
{
protected:
    RefusingRelayTest() : RelayTest(true) {}
};

TEST_F(RelayTest, GradesReachEachAddresseeWithTheirOwnScoresAndLogin)
{
    AddQuizzes();
    ASSERT_TRUE(SendGrades()) << qPrintable(desk->prompter.Texts().join(QLatin1Char('|')));
    ASSERT_TRUE(sink.WaitFor(3, 20000)) << sink.Mails().size();
    QThread::msleep(300); // nothing more may come
    const QMap<QByteArray, QByteArray> mails = ByRecipient(sink.Mails());
    // Bob's addresses are unusable; Cy has no parent address.
    ASSERT_EQ(sink.Mails().size(), 3);
    ASSERT_EQ(mails.keys(),
              (QList<QByteArray>{"<ann@school.example>", "<cy@school.example>", "<mom@home.example>"}));
    // The address ends in a blank of its own and the preset adds one.
    const auto body = [&](const char* id, const char* password, const char* first, const char* second) {
        return "\r\n\r\nYour grade for the assignment is enclosed.\r\n\r\n"
               "Additionally, you can use the following URL to access your account: \r\n" +
               InstantUrl(id, password) + "  \r\n\r\nQuiz 1\r\nScore: " + first +
               "\r\n\r\nQuiz 2\r\nScore: " + second + "\r\n";
    };
    struct Expected
    {
        const char* to;
        QByteArray body;
    };
    for (const Expected& e : {Expected{"<ann@school.example>", body("7I1", "abc1", "95(A)", "55(F)")},
                              Expected{"<mom@home.example>", body("7I1", "pqr2", "95(A)", "55(F)")},
                              Expected{"<cy@school.example>", body("7I3", "cyp1", "55(F)", "95(A)")}}) {
        const QByteArray& data = mails[e.to];
        EXPECT_TRUE(data.contains("To: " + QByteArray(e.to) + "\r\n")) << data.toStdString();
        EXPECT_TRUE(data.contains("Subject: Graded Assignment\r\n")) << data.toStdString();
        EXPECT_TRUE(data.endsWith(e.body)) << data.toStdString();
    }
}

TEST_F(RelayTest, AttendanceNoticesLeaveTheQueueOnlyOnceTheServerTookThem)
{
    desk->QueueAbsences();
    std::unique_ptr<TStudentEditor> editor(RegisterGradebookEditor(desk->Ctx(), nullptr));
    const QString question = QStringLiteral("Send waiting messages to parents in regards to Attendance now?");

    // The server refuses the account: nothing is sent and the queue stays.
    const QString password = desk->Ctx().Settings().accountPassword;
    desk->Ctx().Settings().accountPassword = QStringLiteral("WRONG");
    ASSERT_TRUE(editor->OpenClass(desk->classPath));
    desk->prompter.ThenYes();
    ASSERT_TRUE(editor->CloseEditor());
    EXPECT_TRUE(desk->prompter.Questions().contains(question));
    EXPECT_EQ(desk->Reread().pendingMessages.size(), 3u);

    desk->Ctx().Settings().accountPassword = password;
    desk->prompter.Clear();
    ASSERT_TRUE(editor->OpenClass(desk->classPath));
    desk->prompter.ThenYes();
    ASSERT_TRUE(editor->CloseEditor());
    EXPECT_EQ(desk->prompter.Questions(), QStringList{question});
    EXPECT_TRUE(desk->Reread().pendingMessages.empty());

    ASSERT_TRUE(sink.WaitFor(2, 20000)) << sink.Mails().size();
    QStringList notices;
    for (const ReceivedMail& mail : sink.Mails()) {
        EXPECT_EQ(mail.to, QList<QByteArray>{"<mom@home.example>"});
        EXPECT_TRUE(mail.data.contains("Subject: Student Attendance\r\n"));
        const qsizetype start = mail.data.indexOf("\r\n\r\n") + 4;
        notices << QString::fromUtf8(mail.data.mid(start));
    }
    notices.sort();
    EXPECT_EQ(notices,
              (QStringList{
                  QStringLiteral("To guardian of Ann:\r\n\r\nI just wanted to let you know that your "
                                 "daughter was Absent on 09-02-2026.\r\n"),
                  QStringLiteral("To guardian of Ann:\r\n\r\nI just wanted to let you know that your "
                                 "daughter was Tardy on 09-03-2026.\r\n"),
              }));
}

TEST_F(RefusingRelayTest, TheMailStaysUnsentAndTheTeacherHearsWhy)
{
    AddQuizzes();
    ASSERT_TRUE(SendGrades());
    QElapsedTimer timer;
    timer.start();
    // Each of the three messages was offered and refused once.
    while (server->Log().count("not sent") < 3 && timer.elapsed() < 20000)
        QThread::msleep(100);
    ASSERT_EQ(server->Log().count("not sent"), 3) << server->Log().toStdString();
    EXPECT_TRUE(sink.Mails().isEmpty());
    EXPECT_GE(sink.Connections(), 1);

    // The next send tells the teacher in the program.
    desk->prompter.Clear();
    ASSERT_TRUE(SendGrades());
    const QString told = desk->prompter.Messages().join(QLatin1Char('|'));
    EXPECT_TRUE(told.contains(QStringLiteral("3 earlier message(s) could not be delivered yet")))
        << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("550"))) << qPrintable(told);
}

} // namespace
