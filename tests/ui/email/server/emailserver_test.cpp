// Password broadcasts through the real markwright-server: an accepted one
// writes the new passwords with their sent marks, a refused one leaves the
// class as it was.

#include "serveremaildesk.h"
#include "ui/online/onlinecommands.h"

#include "ui/classwindows/enroll.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace {

// One ServerProcess is created in SetUpTestSuite and deleted in TearDownTestSuite, so every test
// in the suite talks to the same running server, while each test builds its own ServerEmailDesk
// and registers its own account on it.
class EmailThroughServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_server = new ServerProcess(Backend::Sqlite); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    // A server that failed to start leaves a message in Error(); asserting here stops each test
    // before it tries to reach a server that is not there.
    void SetUp() override { ASSERT_TRUE(s_server->Error().isEmpty()) << qPrintable(s_server->Error()); }
    static ServerProcess* s_server;
};
ServerProcess* EmailThroughServer::s_server = nullptr;

// Builds a password broadcast to both audiences for the desk's one class; the subject keeps its
// <MISC:ClassName> tag as written, and the body comes from Email::PasswordMessage with the
// settings and a web address.
EmailJob Broadcast(EmailDesk& desk)
{
    EmailJob job;
    job.mode = EmailJob::Mode::PasswordBroadcast;
    job.audience = {true, true};
    job.subject = QStringLiteral("New password for <MISC:ClassName>");
    job.message =
        Email::PasswordMessage(desk.Ctx().Settings(), QStringLiteral("https://www.markwright.example"));
    job.classPaths = {desk.classPath};
    job.classNames = {QStringLiteral("Period 1")};
    return job;
}

// The confirm callback records the recipient names it is shown and returns true so the send goes
// on; Bob's addresses are unusable and Cy has no parent address, which leaves three names.
TEST_F(EmailThroughServer, AcceptedBroadcastStoresThePasswordsWithTheirMarks)
{
    ServerEmailDesk desk(*s_server);
    ASSERT_TRUE(desk.Ctx().Settings().registered);
    QStringList confirmed;
    const bool sent = EmailSending::Send(
        desk.Ctx(), Broadcast(desk),
        [&](const QStringList& recipients, const QString&) {
            confirmed = recipients;
            return true;
        },
        nullptr);
    ASSERT_TRUE(sent) << qPrintable(desk.prompter.Texts().join(QLatin1Char('|')));
    EXPECT_EQ(confirmed,
              (QStringList{QStringLiteral("Ann"), QStringLiteral("Ann's Parent"), QStringLiteral("Cy")}));
    // Bob had no passwords; the broadcast made them and they are kept now
    // that the server has them, though no message reached him.
    const classtype doc = desk.Reread();
    // In the desk Bob started with empty passwords and both states at 0; after the accepted
    // broadcast his passwords are non-empty and his student state is 2, the same state the desk
    // gives a student who already has one.
    EXPECT_FALSE(doc.StudentAt(2)->studentPassword.isEmpty());
    EXPECT_FALSE(doc.StudentAt(2)->parentPassword.isEmpty());
    EXPECT_EQ(doc.StudentAt(2)->studentPasswordState, 2);
    // A password that already existed is kept rather than replaced by the broadcast.
    EXPECT_EQ(doc.StudentAt(1)->studentPassword, QStringLiteral("abc1"));
}

// The class file's raw bytes are read before the send and compared afterwards, so even the
// passwords made for Bob must not reach the file when the server refuses.
TEST_F(EmailThroughServer, RefusedBroadcastLeavesTheClassAsItWas)
{
    ServerEmailDesk desk(*s_server);
    const QByteArray before = [&] {
        QFile file(desk.classPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Replacing the registered account password makes the server refuse the account.
    desk.Ctx().Settings().accountPassword = QStringLiteral("WRONG");
    EXPECT_FALSE(EmailSending::Send(
        desk.Ctx(), Broadcast(desk), [](const QStringList&, const QString&) { return true; }, nullptr));
    QFile file(desk.classPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(desk.Reread().StudentAt(2)->studentPassword, QString());
}

// The server's enroll command queues an enrollment for account and class 7, the class id the desk
// saved, carrying a name, a label and two field values; the test requires the command's output to
// be non-empty.
TEST_F(EmailThroughServer, AnEnrollmentArrivesInItsClassAndGetsItsPassword)
{
    ServerEmailDesk desk(*s_server);
    const QString account = QString::number(desk.Ctx().Settings().accountNumber);
    ASSERT_FALSE(s_server
                     ->RunCommand(QStringLiteral("enroll"),
                                  {QStringLiteral("--account"), account, QStringLiteral("--class"),
                                   QStringLiteral("7"), QStringLiteral("--name"), QStringLiteral("New Kid"),
                                   QStringLiteral("--label"), QStringLiteral("Period 1"),
                                   QStringLiteral("--field"), QStringLiteral("New Kid"),
                                   QStringLiteral("--field"), QStringLiteral("nk@x.example")})
                     .isEmpty());
    QStringList mailedTo;
    // The desk's dialog runner hands every dialog to onDialog: the enrollment dialog must list
    // exactly the one pending entry, which is checked and enrolled, and the send form gets a
    // confirm callback that records its recipients before sending.
    desk.onDialog = [&](QDialog& dialog) {
        if (auto* enroll = qobject_cast<TEnroll*>(&dialog)) {
            ASSERT_EQ(enroll->List()->count(), 1);
            enroll->List()->item(0)->setCheckState(Qt::Checked);
            enroll->EnrollSelected();
        } else if (auto* form = qobject_cast<TSendEmailForm*>(&dialog)) {
            form->SetConfirm([&](const QStringList& recipients, const QString&) {
                mailedTo = recipients;
                return true;
            });
            if (form->SendNow())
                dialog.accept();
        }
    };
    // CheckEnrollments is expected to open both dialogs in turn through onDialog and to return
    // true.
    EXPECT_TRUE(Online::CheckEnrollments(desk.Ctx(), nullptr)) << qPrintable(desk.prompter.Texts().join('|'));
    const classtype doc = desk.Reread();
    ASSERT_EQ(doc.StudentCount(), 4);
    EXPECT_EQ(doc.StudentAt(4)->Field(1), QStringLiteral("New Kid"));
    // Only the new student was written to, and the stamp moved on.
    EXPECT_EQ(mailedTo, QStringList{QStringLiteral("New Kid")});
    // The new student's password state is 2 once the form's send has gone through.
    EXPECT_EQ(doc.StudentAt(4)->studentPasswordState, 2);
    EXPECT_FALSE(desk.Ctx().Settings().lastEnrollmentStamp.isEmpty());
    // The temporary enrollments file must be gone after the check finishes.
    EXPECT_FALSE(QFile::exists(desk.Ctx().Paths().tempEnrollments));
}

} // namespace
