// The program's online operations against the real markwright-server on a
// free loopback port with a temporary SQLite database: registration through
// the Registration dialog, a wrong password, posting the sample test with a
// picture, posting and fetching a gradebook, a document sent to a second
// teacher and retrieved there, and the start-up talk that delivers a queued
// hand-in. Everything goes through the program's own windows and request
// layer; only the dialogs' buttons are pressed by the test.

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/settings.h"
#include "core/startup.h"
#include "exams/testdocument.h"
#include "exams/testfile.h"
#include "exams/teststate.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "net/onlinereplies.h"
#include "server/serverprocess.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlineoptions.h"
#include "ui/online/onlinesession.h"
#include "ui/online/sendfileform.h"
#include "ui/online/sharefilesform.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The sample data folder, found relative to the test data directory.
const QString kSampleData = QStringLiteral(MW_TEST_DATA_DIR "/../../data");

// A missing or unreadable file reads as empty bytes, so the contains checks below simply fail.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One teacher's program: a started data folder talking to the server.
struct Desk : TestDataFolder
{
    // Called for every dialog the session runs. Tests set it before each operation to fill in
    // fields and press the dialog's buttons.
    std::function<void(QDialog&)> onDialog;

    // The order matters: the test document and start-up run first, and the prompter is cleared so
    // that start-up prompts do not reach the tests' checks. Then the server address and choice are
    // set before RegisterOnlineCommands and ChooseServer, and finally the dialog runner is
    // installed.
    explicit Desk(const ServerProcess& server)
    {
        InstallTestDocument(Ctx());
        RunStartup(Ctx());
        prompter.Clear();
        Ctx().Settings().mainServer = server.Base();
        Ctx().Settings().serverChoice = 1;
        RegisterOnlineCommands(Ctx(), nullptr);
        OnlineSession& session = OnlineSession::Of(Ctx());
        session.ChooseServer();
        session.SetDialogRunner([this](QDialog& dialog) {
            if (onDialog)
                onDialog(dialog);
            // The runner returns whatever result the handler left on the dialog, so only a handler
            // that accepts it makes it count as confirmed.
            return dialog.result();
        });
    }

    // Registers through the Registration dialog.
    void Register(const QString& name, const QString& password)
    {
        onDialog = [&](QDialog& dialog) {
            auto* options = qobject_cast<TOnlineOptions*>(&dialog);
            ASSERT_NE(options, nullptr);
            // The name field gets the lower-cased name; the tests then expect the account name
            // back in upper case, e.g. "REG TEACHER".
            options->NameEdit()->setText(name.toLower());
            options->PasswordEdit()->setText(password);
            options->ValidateEdit()->setText(password);
            options->FullNameEdit()->setText(QStringLiteral("Full ") + name);
            options->EmailEdit()->setText(name.toLower() + QStringLiteral("@school.example"));
            // The dialog is accepted only when RegisterNow reports success, so a refused
            // registration leaves it unaccepted.
            if (options->RegisterNow())
                dialog.accept();
        };
        // The queued yes answers the question that opens ShowRegistration.
        prompter.ThenYes(); // "Your use of Markwright requires free registration?  Continue?"
        Online::ShowRegistration(Ctx(), nullptr);
    }

    // Copies a sample file to the same relative path inside this desk's folder and returns the
    // path WriteFile gives.
    QString CopySample(const QString& relative)
    {
        return WriteFile(relative, ReadBytes(kSampleData + QLatin1Char('/') + relative));
    }
};

class OnlineExchange : public ::testing::Test
{
protected:
    // One server process and its database are shared by the whole suite, so each test registers
    // under its own name; registering a taken name with another password is refused.
    static void SetUpTestSuite() { s_server = new ServerProcess(Backend::Sqlite); }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    // Each test stops at once if the shared server failed to start, and the server's own error is
    // shown.
    void SetUp() override { ASSERT_TRUE(s_server->Error().isEmpty()) << qPrintable(s_server->Error()); }

    static ServerProcess* s_server;
};
ServerProcess* OnlineExchange::s_server = nullptr;

// A one-line RTF text holding a small picture.
QString RtfWithPicture()
{
    // A 4 by 3 red image saved as PNG and embedded in the pict group as hex text, so posting has a
    // picture to send.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("{\\rtf1\\ansi Which colour is this? "
                          "{\\pict\\pngblip\\picw4\\pich3\\picwgoal60\\pichgoal45 ") +
           QString::fromLatin1(png.toHex()) + QStringLiteral("}\\par}");
}

TEST_F(OnlineExchange, RegistrationAndWrongPassword)
{
    Desk desk(*s_server);
    desk.Register(QStringLiteral("Reg Teacher"), QStringLiteral("secret"));
    EXPECT_TRUE(desk.Ctx().Settings().registered);
    EXPECT_GT(desk.Ctx().Settings().accountNumber, 0);
    EXPECT_EQ(desk.Ctx().Settings().accountName, "REG TEACHER");
    EXPECT_TRUE(desk.prompter.Messages().contains("You are now registered on-line."))
        << desk.prompter.Texts().join('|').toStdString();

    // A second desk under the same name but another password must be refused by the shared server.
    Desk other(*s_server);
    other.Register(QStringLiteral("Reg Teacher"), QStringLiteral("wrong"));
    EXPECT_FALSE(other.Ctx().Settings().registered);
    EXPECT_TRUE(other.prompter.Messages().contains(
        "The username/password you have selected is invalid. Either the username is already in use, or your "
        "password is not correct."));

    // An operation under the wrong password is refused by name.
    other.Ctx().Settings().registered = true;
    const QString book = other.CopySample(QStringLiteral("GBOOKS/SCIENCE7.CSF"));
    other.prompter.Clear();
    // With registered forced on, the post reaches the server, and the server's refusal shows up as
    // the last message.
    EXPECT_FALSE(Online::PostGradebook(other.Ctx(), book, nullptr));
    ASSERT_FALSE(other.prompter.Messages().isEmpty());
    EXPECT_EQ(other.prompter.Messages().last(), "Password is Invalid.")
        << other.prompter.Texts().join('|').toStdString();
}

TEST_F(OnlineExchange, PostTheSampleTestWithAPicture)
{
    Desk desk(*s_server);
    desk.Register(QStringLiteral("Poster"), QStringLiteral("pw"));
    ASSERT_TRUE(desk.Ctx().Settings().registered);
    const QString book = desk.CopySample(QStringLiteral("GBOOKS/SCIENCE7.CSF"));
    // Cataloguing the gradebook as "Science 7" is what puts that class in the selection dialog
    // checked below.
    desk.Catalogue(Category::Gbooks, {book, QStringLiteral("Science 7"), QString()});
    const QString testPath = desk.CopySample(QStringLiteral("TEST/CELLSQZ.TST"));
    ASSERT_TRUE(LoadTestFile(desk.Ctx(), testPath, false));
    // The first question's text is replaced by the RTF picture, and the test is saved so that the
    // posting reads the changed file.
    CurrentTest(desk.Ctx()).sections[0]->questions[0]->QS = RtfWithPicture();
    ASSERT_TRUE(SaveTestFile(desk.Ctx()));

    QStringList offered;
    // Every offered class is collected and checked before the dialog is accepted.
    desk.onDialog = [&](QDialog& dialog) {
        auto* classes = qobject_cast<TSelectClasses*>(&dialog);
        ASSERT_NE(classes, nullptr);
        for (int row = 0; row < classes->List()->count(); ++row) {
            offered << classes->List()->item(row)->text();
            classes->List()->item(row)->setCheckState(Qt::Checked);
        }
        dialog.accept();
    };
    desk.prompter.Clear();
    EXPECT_TRUE(Online::PostTest(desk.Ctx(), testPath, nullptr));
    EXPECT_EQ(offered, QStringList{"Science 7"});
    EXPECT_TRUE(desk.prompter.Messages().contains("Exam has been posted."))
        << desk.prompter.Texts().join('|').toStdString();
    // The embedded picture is expected as 1.gif in the desk's folder after posting.
    EXPECT_TRUE(FileExists(desk.Path("1.gif")));
    // The posted mark is saved with the test.
    TestDocument reread;
    reread.Load(desk.Ctx(), testPath);
    EXPECT_TRUE(reread.Test().PTOI);
}

// An unshuffled matching question is offered the randomizing before the
// classes are chosen; the posted and saved test holds the shuffled answers.
TEST_F(OnlineExchange, PostingOffersToRandomizeMatchingQuestions)
{
    Desk desk(*s_server);
    desk.Register(QStringLiteral("Matcher"), QStringLiteral("pw"));
    ASSERT_TRUE(desk.Ctx().Settings().registered);
    const QString testPath = desk.CopySample(QStringLiteral("TEST/CELLSQZ.TST"));
    ASSERT_TRUE(LoadTestFile(desk.Ctx(), testPath, false));
    // The first question becomes a 3-pair matching question with TA[i] = i, so left item i names
    // right item i, and RANDQ false marks it as not randomized.
    questiontype& match = *CurrentTest(desk.Ctx()).sections[0]->questions[0];
    match.QT = kMatching;
    match.QC = 3;
    for (int i = 1; i <= 3; ++i) {
        match.ANS[i] = QStringLiteral("Left %1").arg(i);
        match.ANM[i] = QStringLiteral("Right %1").arg(i);
        match.TA[i] = i;
    }
    match.RANDQ = false;
    ASSERT_TRUE(SaveTestFile(desk.Ctx()));

    // The first pass declines randomizing. Since RANDQ stays false, the second pass is asked the
    // same question again and accepts.
    for (const bool randomize : {false, true}) {
        QStringList shown;
        desk.onDialog = [&](QDialog& dialog) {
            shown << dialog.objectName();
            dialog.accept();
        };
        desk.prompter.Clear();
        desk.prompter.Then(ScriptedPrompter::Reply(randomize));
        EXPECT_TRUE(Online::PostTest(desk.Ctx(), testPath, nullptr));
        EXPECT_EQ(
            desk.prompter.Questions(),
            QStringList{"You have matching questions whose answers have not been randomized.  Would you "
                        "like to randomize this exam before printing?"});
        // Declining shows only the class dialog; accepting shows the RandomizeQuestions dialog
        // first and then the class dialog, 2 in all.
        EXPECT_EQ(shown.size(), randomize ? 2 : 1);
        if (randomize)
            EXPECT_EQ(shown.first(), "RandomizeQuestions");
        TestDocument reread;
        reread.Load(desk.Ctx(), testPath);
        const questiontype& posted = *reread.Test().sections[0]->questions[0];
        EXPECT_EQ(posted.RANDQ, randomize);
        // Whatever the order, each left item still names its own answer.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(posted.ANM[posted.TA[i]], QStringLiteral("Right %1").arg(i));
    }
}

TEST_F(OnlineExchange, PostAndFetchAGradebook)
{
    Desk desk(*s_server);
    desk.Register(QStringLiteral("Books"), QStringLiteral("pw"));
    const QString book = desk.CopySample(QStringLiteral("GBOOKS/SCIENCE7.CSF"));
    classtype original;
    ASSERT_TRUE(LoadClass(original, book, false, desk.Ctx()).Ok());
    desk.prompter.Clear();
    EXPECT_TRUE(Online::PostGradebook(desk.Ctx(), book, nullptr))
        << desk.prompter.Texts().join('|').toStdString();

    // The local copy is damaged; the server's copy comes back over it.
    desk.WriteFile(QStringLiteral("GBOOKS/SCIENCE7.CSF"),
                   "[ClassH]\r\nCLASSNAME=Broken\r\nIDNOC=" + QByteArray::number(original.classId) + "\r\n");
    desk.prompter.Clear();
    EXPECT_TRUE(Online::GetGradebook(desk.Ctx(), book, nullptr))
        << desk.prompter.Texts().join('|').toStdString();
    // The damaged file kept the original classId, so the fetch matched it and wrote the server's
    // copy over it.
    classtype fetched;
    ASSERT_TRUE(LoadClass(fetched, book, false, desk.Ctx()).Ok());
    EXPECT_EQ(fetched.className, original.className);
    EXPECT_EQ(fetched.StudentCount(), original.StudentCount());
    // The damaged copy survives as the book path with BAK added, and the message names it by the
    // damaged file's class name, Broken.
    EXPECT_TRUE(ReadBytes(book + QStringLiteral("BAK")).contains("Broken"));
    EXPECT_EQ(
        desk.prompter.Messages(),
        QStringList{QStringLiteral("The new gradebook data for Broken has been retrieved.  In case you run "
                                   "into problems, the old data  can be retrieved in the filename: ") +
                    book + QStringLiteral("BAK (just use the Browse button to retrieve this file)")});
    // The temporary refresh file must be removed after a successful fetch.
    EXPECT_FALSE(FileExists(Net::RefreshTempFileName(book)));
}

TEST_F(OnlineExchange, SendAFileToASecondTeacherWhoRetrievesIt)
{
    Desk sender(*s_server);
    sender.Register(QStringLiteral("Sender"), QStringLiteral("pw"));
    Desk receiver(*s_server);
    receiver.Register(QStringLiteral("Receiver"), QStringLiteral("pw"));
    const QString testPath = sender.CopySample(QStringLiteral("TEST/CELLSQZ.TST"));

    // The recipient is given by the receiver's account number, and the dialog is accepted only
    // when Send succeeds.
    sender.onDialog = [&](QDialog& dialog) {
        auto* form = qobject_cast<TSendFileForm*>(&dialog);
        ASSERT_NE(form, nullptr);
        form->RecipientEdit()->setText(QString::number(receiver.Ctx().Settings().accountNumber));
        form->MessageEdit()->setPlainText(QStringLiteral("For your class.\nEnjoy."));
        if (form->Send())
            dialog.accept();
    };
    EXPECT_TRUE(Online::SendFile(sender.Ctx(), testPath, QStringLiteral("Cells quiz"), nullptr))
        << sender.prompter.Texts().join('|').toStdString();
    // The sender's settings remember the account number just sent to.
    EXPECT_EQ(sender.Ctx().Settings().sentFileTeachers,
              QStringList{QString::number(receiver.Ctx().Settings().accountNumber)});

    QString shownSender, shownMessage;
    // The share form must list exactly the one sent file. The handler records the sender and
    // message shown, checks the file and retrieves it.
    receiver.onDialog = [&](QDialog& dialog) {
        auto* form = qobject_cast<TShareFilesForm*>(&dialog);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->List()->count(), 1);
        EXPECT_EQ(form->List()->item(0)->text(), "Cells quiz");
        shownSender = form->Sender()->text();
        shownMessage = form->Message()->toPlainText();
        form->List()->item(0)->setCheckState(Qt::Checked);
        form->RetrieveSelected();
    };
    receiver.prompter.Clear();
    TShareFilesForm::Run(receiver.Ctx(), nullptr, false);
    // Only part of the sender text is checked, in upper case, matching how account names come back
    // from the server.
    EXPECT_TRUE(shownSender.contains("SENDER")) << qPrintable(shownSender);
    EXPECT_EQ(shownMessage, "For your class.\nEnjoy.");
    EXPECT_EQ(receiver.prompter.Messages(), QStringList{"Added 1 exam; 0 gradebooks; 0 reports; 0 lessons"});
    const FileIoObj& tests = receiver.Ctx().Catalogue(Category::Test);
    const int index = tests.FindByName(QStringLiteral("Cells quiz"));
    ASSERT_GT(index, 0);
    TestDocument received;
    received.Load(receiver.Ctx(), tests.GetEntry(index).fileName);
    EXPECT_EQ(received.Test().TestName, "Cells and Living Things");
    EXPECT_EQ(received.Test().SectionCount(), 2);

    // Retrieved files are gone from the server.
    receiver.prompter.Clear();
    // A second visit finds nothing, because retrieving a file removes it from the server.
    TShareFilesForm::Run(receiver.Ctx(), nullptr, false);
    EXPECT_EQ(receiver.prompter.Messages(),
              QStringList{"Sorry, there are currently no files on the server."});
}

TEST_F(OnlineExchange, StartUpDeliversAQueuedHandIn)
{
    Desk desk(*s_server);
    desk.Register(QStringLiteral("Startup"), QStringLiteral("pw"));
    const QString account = QString::number(desk.Ctx().Settings().accountNumber);
    // The server's handin command queues an answer for this account and prints "1" when it
    // succeeds.
    EXPECT_EQ(s_server->RunCommand(QStringLiteral("handin"),
                                   {"--account", account, "--test", "Cells and Living Things", "--student",
                                    "Kim Lee", "--answer", "1=A"}),
              "1");
    desk.prompter.Clear();
    // The queued yes accepts the offer to receive the students' exams during the start-up
    // exchange.
    desk.prompter.ThenYes(); // "Would you like to receive new exams posted by students?"
    Online::RunOnlineStartup(desk.Ctx(), nullptr);
    EXPECT_TRUE(desk.prompter.Questions().contains("Would you like to receive new exams posted by students?"))
        << desk.prompter.Texts().join('|').toStdString();
    EXPECT_TRUE(desk.prompter.Messages().contains("Done Retrieving Exams."))
        << desk.prompter.Texts().join('|').toStdString();
    // The hand-in went through the inbox into the exam list.
    EXPECT_FALSE(QFile::exists(desk.Ctx().Paths().tempAnswers));
    const QByteArray answers = ReadBytes(desk.Ctx().Paths().exams);
    EXPECT_TRUE(answers.contains("Kim Lee")) << answers.constData();
    EXPECT_TRUE(answers.contains("Cells and Living Things"));
}

} // namespace

// The first-try server on this machine: HTTPS with a self-signed certificate.
TEST(OnlineExchangeSelfSigned, RegistersWithTheServerOnThisMachine)
{
    // A server of its own that serves HTTPS with a self-signed certificate; the test checks that
    // it listens on a loopback https address before registering against it.
    ServerProcess server(Backend::Sqlite, {QStringLiteral("--self-signed")});
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    ASSERT_TRUE(server.Base().startsWith(QLatin1String("https://127.0.0.1:"))) << qPrintable(server.Base());
    Desk desk(server);
    desk.Register(QStringLiteral("Secure"), QStringLiteral("pw"));
    EXPECT_TRUE(desk.Ctx().Settings().registered) << desk.prompter.Texts().join('|').toStdString();
}
