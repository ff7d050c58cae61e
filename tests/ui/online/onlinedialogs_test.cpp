// The online windows driven through their controls with scripted answers:
// the Registration dialog's checks and what it sends, the progress box's
// Cancel, the connection-failure questions and the proxy dialog, sending
// and retrieving shared files.

#include "core/fileioobj.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "lessons/lessondocument.h"
#include "net/encoding.h"
#include "net/localhttpserver.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlineoptions.h"
#include "ui/online/onlinesession.h"
#include "ui/online/proxydialog.h"
#include "ui/online/sharefilesform.h"
#include "ui/online/statusdialog.h"
#include "ui/uitestsupport.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Every failed connection shows this message first, before the question about proxies.
const QString kConnectionFailed = QStringLiteral(
    "Sorry, connection failed to the internet.  Be sure you are connected to the Internet first.");

// A data folder whose program talks to a local server (or to a closed port).
struct OnlineFolder : UiTestFolder
{
    // Records each request and answers with replyBody, or with queuedBodies in order. When silent
    // is set it never replies.
    LocalHttpServer server;

    explicit OnlineFolder(bool reachable = true)
    {
        Ctx().Settings().mainServer =
            reachable ? QString::fromLatin1(server.Base()) : QStringLiteral("http://127.0.0.1:9");
        Ctx().Settings().serverChoice = 1;
        OnlineSession::Of(Ctx()).ChooseServer();
    }
    // Empty when the server has received nothing.
    QByteArray LastBody() const
    {
        return server.requests.isEmpty() ? QByteArray() : server.requests.last().body;
    }
};

// The email is always the same valid address, so each case varies only the name and the two
// password entries.
void Fill(TOnlineOptions& dialog, const QString& name, const QString& password, const QString& validate)
{
    dialog.NameEdit()->setText(name);
    dialog.PasswordEdit()->setText(password);
    dialog.ValidateEdit()->setText(validate);
    dialog.EmailEdit()->setText(QStringLiteral("pat@school.example"));
}

} // namespace

TEST(Registration, ChecksTheEntriesFirst)
{
    struct Case
    {
        const char* name;
        QString account, password, validate;
        QString message;
    };
    // Each case must stop with exactly one message, send no request and store no account name. The
    // name " " is blank after trimming.
    const Case cases[] = {
        {"passwords differ", "pat", "one", "two",
         "Your two password entries do not match.  Please make sure you enter your password twice before "
         "saving."},
        {"no name", " ", "one", "ONE ", "Please fill in your name."},
        {"no password", "pat", "", "", "Please fill in your password."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineFolder f;
        TOnlineOptions dialog(f.Ctx());
        EXPECT_EQ(dialog.Welcome()->text(), "You are not yet registered on-line!");
        Fill(dialog, c.account, c.password, c.validate);
        EXPECT_FALSE(dialog.RegisterNow());
        EXPECT_EQ(f.prompter.Texts(), QStringList{c.message});
        EXPECT_TRUE(f.server.requests.isEmpty());
        EXPECT_TRUE(f.Ctx().Settings().accountName.isEmpty());
    }
}

TEST(Registration, RegistersAndTakesTheAccountNumber)
{
    OnlineFolder f;
    // The reply carries SUCCESS and then CLASSID and 42 between control-character delimiters. The
    // account number 42 is taken from it.
    f.server.replyBody = "<html>\t\r\nSUCCESS\r\n\t\x06"
                         "CLASSID\x07"
                         "42\x07</html>";
    TOnlineOptions dialog(f.Ctx());
    // The name's trailing blanks are dropped and it is upper-cased, giving "PAT DOE". The
    // lower-case and upper-case password entries count as a match, and the upper-case form is
    // stored.
    Fill(dialog, QStringLiteral("pat doe  "), QStringLiteral("se=cret"), QStringLiteral("SE=CRET"));
    dialog.SchoolNameEdit()->setText(QStringLiteral("Hill & Dale"));
    // Answers the free-registration question that RegisterNow asks before sending.
    f.prompter.ThenYes();
    EXPECT_TRUE(dialog.RegisterNow());
    EXPECT_EQ(f.prompter.Questions(),
              QStringList{"Your use of Markwright requires free registration?  Continue?"});
    EXPECT_EQ(f.prompter.Messages(), QStringList{"You are now registered on-line."});
    const globalsetuptype& s = f.Ctx().Settings();
    EXPECT_TRUE(s.registered);
    EXPECT_FALSE(s.registrationPending);
    EXPECT_EQ(s.accountNumber, 42);
    EXPECT_EQ(s.accountName, "PAT DOE");
    EXPECT_EQ(s.accountPassword, "SE=CRET");
    ASSERT_EQ(f.server.requests.size(), 1);
    const QByteArray body = f.LastBody();
    // In the body, '=' in the password becomes \x05 and '&' in the school name becomes \x04. This
    // keeps the form's own field separators unambiguous.
    EXPECT_TRUE(body.startsWith("FORMMODE=REGUSER&VER=1.66&WWWNAME=PAT DOE&WWWPASSWORD=SE\x05"
                                "CRET&FULLNAME="));
    EXPECT_TRUE(body.contains("&SCHN=Hill \x04 Dale&"));

    // A dialog opened afterwards reads the saved settings, so its welcome line shows the new
    // account number.
    TOnlineOptions again(f.Ctx());
    EXPECT_EQ(again.Welcome()->text(), "Welcome, you are registered as class id # 42");
}

TEST(Registration, NewPasswordIsKeptOnlyWhenTheServerTookIt)
{
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        OnlineFolder f;
        globalsetuptype& s = f.Ctx().Settings();
        s.registered = true;
        s.accountName = QStringLiteral("PAT");
        s.accountPassword = QStringLiteral("OLD");
        s.email = QStringLiteral("pat@school.example");
        // accepted picks a SUCCESS or a BADACCESS reply, each wrapped in tabs as the server sends
        // them.
        f.server.replyBody = accepted ? "\tSUCCESS\t" : "\tBADACCESS\t";
        TOnlineOptions dialog(f.Ctx());
        Fill(dialog, QStringLiteral("pat"), QStringLiteral("new"), QStringLiteral("new"));
        f.prompter.ThenYes();
        EXPECT_TRUE(dialog.RegisterNow());
        EXPECT_EQ(f.prompter.Questions().value(0), "Are you sure you want to change your password?");
        // At least one request: the password change is checked only in the first request.
        ASSERT_GE(f.server.requests.size(), 1);
        EXPECT_TRUE(f.server.requests[0].body.startsWith(
            "FORMMODE=NEWPWORD&VER=1.66&WWWNAME=PAT&WWWPASSWORD=OLD&NEWPWORD=NEW&FULLNAME="));
        // The password change request carries both the old and the new password. Settings switch
        // to the new one only after a SUCCESS reply.
        EXPECT_EQ(s.accountPassword, accepted ? "NEW" : "OLD");
    }
}

TEST(Registration, AnotherServerMeansAnotherAccount)
{
    OnlineFolder f;
    globalsetuptype& s = f.Ctx().Settings();
    s.registered = true;
    s.accountName = QStringLiteral("PAT");
    s.accountPassword = QStringLiteral("PW");
    s.email = QStringLiteral("pat@school.example");
    TOnlineOptions dialog(f.Ctx());
    // Choosing the alternate server with a new address makes the dialog treat the account as one
    // it has not registered there.
    dialog.ServerButton(0)->setChecked(true);
    dialog.ServerAddressEdit(0)->setText(QString::fromLatin1(f.server.Base()));
    f.prompter.ThenNo(); // no registration now
    // RegisterNow still succeeds when registration is declined. It clears registered, marks
    // registration pending and switches the session's endpoint right away.
    EXPECT_TRUE(dialog.RegisterNow());
    EXPECT_FALSE(s.registered);
    EXPECT_TRUE(s.registrationPending);
    EXPECT_EQ(s.serverChoice, 0);
    EXPECT_EQ(s.alternateServer, QString::fromLatin1(f.server.Base()));
    EXPECT_EQ(OnlineSession::Of(f.Ctx()).Endpoint().Base(), QString::fromLatin1(f.server.Base()));
}

TEST(Registration, CancelAsksFirst)
{
    for (bool sure : {true, false}) {
        OnlineFolder f;
        TOnlineOptions dialog(f.Ctx());
        // The dialog is shown first so that isVisible() can tell whether reject() closed it.
        dialog.show();
        f.prompter.Then(sure);
        // A Yes answer closes the dialog, and a No answer keeps it open.
        dialog.reject();
        EXPECT_EQ(f.prompter.Questions(), QStringList{"Are you sure you want to cancel?"});
        EXPECT_EQ(dialog.isVisible(), !sure);
    }
}

TEST(OnlineSession, CancelStopsASilentTransferAndSaysNothing)
{
    OnlineFolder f;
    // A silent server never replies, so Post keeps waiting until Cancel is clicked.
    f.server.silent = true;
    OnlineSession& session = OnlineSession::Of(f.Ctx());
    QString status;
    // PostStarted hands over the status box while the transfer is running. The label text is
    // captured there, and a single-shot timer clicks Cancel 200 ms later from inside Post's wait.
    QObject::connect(&session, &OnlineSession::PostStarted, [&status](TStatusDialog* box) {
        status = box->StatusLabel()->text() + QLatin1Char('|') + box->ProgressLabel()->text();
        QTimer::singleShot(200, box->CancelButton(), &QPushButton::click);
    });
    const Net::PostResult result = session.Post(QStringLiteral("FORMMODE=GETSLIST"), Net::PostMode::Direct,
                                                QStringLiteral("Retrieving List Of Files"), nullptr);
    EXPECT_EQ(result.outcome, Net::PostResult::Outcome::Cancelled);
    EXPECT_EQ(status, "Retrieving List Of Files|Processing Request...");
    // A cancel shows no message, and the status box is gone once Post returns.
    EXPECT_TRUE(f.prompter.Texts().isEmpty());
    EXPECT_EQ(session.StatusBox(), nullptr);
}

TEST(OnlineSession, ConnectionFailureQuestions)
{
    struct Case
    {
        const char* name;
        bool proxy;
        bool edit;
        QString question;
    };
    const Case cases[] = {
        {"no proxy set", false, true,
         "Sorry, could not connect to the Internet.  Make sure you are connected. If you are connected, are "
         "you "
         "using a proxy server (ie: you are using a firewall software)?"},
        {"proxy set", true, false,
         "Sorry, could not connect to the Internet.  You have a proxy port setup.  Would you like to edit "
         "your "
         "proxy settings?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineFolder f(false);
        if (c.proxy) {
            // A proxy that refuses too: nothing listens there.
            f.Ctx().Settings().proxyHost = QStringLiteral("127.0.0.1");
            f.Ctx().Settings().proxyPort = QStringLiteral("9 ");
        }
        OnlineSession& session = OnlineSession::Of(f.Ctx());
        // ApplyProxy must run after the settings change for the session's client to use the proxy.
        session.ApplyProxy();
        int edited = 0;
        // Replaces the proxy dialog so the test can count how often the failure path opens it.
        session.SetProxyEditor([&edited](QWidget*) { ++edited; });
        // The no-proxy case answers Yes, so the editor opens once. The proxy case answers No, so
        // it never opens.
        f.prompter.Then(c.edit);
        const QByteArray body = session.Exchange(QStringLiteral("FORMMODE=STARTUP"), Net::PostMode::Direct,
                                                 QStringLiteral("Sending to Server"), nullptr);
        EXPECT_TRUE(body.isEmpty());
        EXPECT_EQ(f.prompter.Texts(), QStringList({kConnectionFailed, c.question}));
        EXPECT_EQ(edited, c.edit ? 1 : 0);
        // A failed exchange returns an empty body and is remembered as failed.
        EXPECT_TRUE(session.LastPostFailed());
    }
}

TEST(ProxyDialog, StoresWithoutTrailingBlanksAndAppliesTheProxy)
{
    OnlineFolder f;
    TProxyDialog dialog(f.Ctx());
    // Both entries carry trailing blanks that Store must drop.
    dialog.HostEdit()->setText(QStringLiteral("proxy.school.example  "));
    dialog.PortEdit()->setText(QStringLiteral("3128 "));
    // Store trims the entries, saves them to settings, applies them to the session's network
    // client and writes them to the master ini file.
    dialog.Store();
    EXPECT_EQ(f.Ctx().Settings().proxyHost, "proxy.school.example");
    EXPECT_EQ(f.Ctx().Settings().proxyPort, "3128");
    EXPECT_EQ(OnlineSession::Of(f.Ctx()).Client().proxy().hostName(), "proxy.school.example");
    EXPECT_EQ(OnlineSession::Of(f.Ctx()).Client().proxy().port(), 3128);
    // Reopening the master file from disk confirms the port was written to the file, not just kept
    // in memory.
    TMemIniFile2 master(f.Ctx().Paths().master, TMemIniFile2::OpenOptions{f.Ctx().Paths().folder, false});
    EXPECT_EQ(master.ReadRaw(QStringLiteral("GLOBALSETUP"), QStringLiteral("PROXYPORT"), QString()), "3128");
}

TEST(SendFile, MissingFileIsNotSent)
{
    OnlineFolder f;
    f.Ctx().Settings().registered = true;
    const QString path = f.Path(QStringLiteral("TEST/GONE.TST"));
    // A missing file ends the send with two messages, "not found" and then "Send Aborted!", before
    // any request reaches the server.
    EXPECT_FALSE(Online::SendFile(f.Ctx(), path, QStringLiteral("Gone"), nullptr));
    EXPECT_EQ(f.prompter.Messages(),
              QStringList({QStringLiteral("The File ") + path + QStringLiteral(" was not found on disk."),
                           QStringLiteral("Send Aborted!")}));
    EXPECT_TRUE(f.server.requests.isEmpty());
}

TEST(ShareFiles, ListAndRetrieval)
{
    OnlineFolder f;
    f.Ctx().Settings().registered = true;
    // Three replies, used in order. The first is the shared-file list, with entries between dashed
    // lines. The second is the retrieved file as ini text. The third acknowledges the retrieval.
    f.server.queuedBodies = {
        "\t-------------\r\n7\r\n1\r\nFractions quiz\r\nFrom ANN (account 1001)\r\nHello\r\nBye\r\n"
        "-------------\r\n9\r\n3\r\nReport card\r\nFrom BO\r\n\t",
        "\t[Main]\r\nTestName=Fractions\r\nNumberSections=0\r\n\t", "\tSUCCESS2\t"};
    int shown = 0;
    // Stands in for running the form modally. The test drives the form itself and returns 1 as the
    // dialog's result.
    OnlineSession::Of(f.Ctx()).SetDialogRunner([&](QDialog& dialog) {
        auto* form = qobject_cast<TShareFilesForm*>(&dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        ++shown;
        EXPECT_EQ(form->List()->count(), 2);
        EXPECT_EQ(form->Sender()->text(), "From ANN (account 1001)");
        // Retrieving with nothing checked shows the "did not select" message and sends nothing.
        form->RetrieveSelected();
        EXPECT_EQ(f.prompter.Messages().value(0), "You did not select any files.  You need to check the file "
                                                  "to retrieve by clicking the rectangular "
                                                  "box on the left of the description.");
        // Checking the first entry, id 7, and retrieving again fetches it and then drops it from
        // the list, so two entries become one.
        form->List()->item(0)->setCheckState(Qt::Checked);
        form->RetrieveSelected();
        EXPECT_EQ(form->List()->count(), 1);
        return 1;
    });
    // Answers Yes to the offer to view the waiting files, so the form is shown.
    f.prompter.ThenYes();
    TShareFilesForm::Run(f.Ctx(), nullptr, true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.prompter.Questions(),
              QStringList{"You have files available from other teachers.  Would you like to view them now?"});
    EXPECT_EQ(f.prompter.Messages().value(1), "Added 1 exam; 0 gradebooks; 0 reports; 0 lessons");
    // One request each: the list, the GETSHFILE fetch of file 7, and the ToSend=7 acknowledgement.
    ASSERT_EQ(f.server.requests.size(), 3);
    EXPECT_TRUE(f.server.requests[1].body.contains("FORMMODE=GETSHFILE&") &&
                f.server.requests[1].body.endsWith("&GETFN=7\r\n"));
    EXPECT_TRUE(f.server.requests[2].body.endsWith("&ToSend=7"));
    const FileIoObj& tests = f.Ctx().Catalogue(Category::Test);
    // The catalogue names the exam after the list's description, "Fractions quiz", not the file's
    // TestName, "Fractions". Its file name is built from that description.
    const int index = tests.FindByName(QStringLiteral("Fractions quiz"));
    ASSERT_GT(index, 0);
    EXPECT_TRUE(tests.GetEntry(index).fileName.endsWith("/TEST/FRACTIONSQUIZ.TST"));
}

// A gradebook goes to the server with the plan bound to its class by name
// (ignoring case); a class without a plan goes alone.
TEST(GradebookPost, CarriesTheLessonPlanOfItsClass)
{
    OnlineFolder f;
    f.Ctx().Settings().registered = true;
    f.server.replyBody = "\tSUCCESS2\t";
    // Two plans are saved, each bound to a class by name. Only "science 7" should match a class
    // posted below.
    for (const char* className : {"Art", "science 7"}) {
        LessonDocument plan;
        plan.New(f.Ctx());
        plan.Plan().name = QStringLiteral("Plan for ") + QString::fromLatin1(className);
        plan.Plan().className = QString::fromLatin1(className);
        EventData event;
        event.SetDate(QDate(2027, 4, 5));
        event.title = QStringLiteral("Lab day");
        plan.Plan().events = {event};
        ASSERT_TRUE(plan.Save(f.Ctx()).Ok());
    }
    // Saves a class file with the given name and number, posts it, and returns the body the server
    // received.
    const auto post = [&](const QString& name, int number) {
        classtype theClass;
        theClass.className = name;
        theClass.classId = number;
        const QString path = f.Path(QStringLiteral("GBOOKS/C%1.CSF").arg(number));
        EXPECT_TRUE(SaveClass(theClass, path, f.Ctx()).Ok());
        EXPECT_TRUE(Online::PostGradebook(f.Ctx(), path, nullptr));
        return QString::fromLatin1(f.LastBody());
    };

    // "Science 7" matches the plan saved for "science 7" regardless of case. The plan's header
    // lines, joined by CR, go out encoded in TESTDATA next to the class entry 7001.
    const QString science = post(QStringLiteral("Science 7"), 7001);
    EXPECT_TRUE(science.contains(QStringLiteral("&TESTDATA=") +
                                 Net::EncodeValue(QStringLiteral("-------------\r1\rPlan for science 7\r"))))
        << science.toStdString();
    EXPECT_TRUE(science.contains(QStringLiteral("&CLASSES=%08Science%207%087001&NF=")));
    // "Music" has no plan, so its post carries no TESTDATA field.
    EXPECT_FALSE(post(QStringLiteral("Music"), 7002).contains(QStringLiteral("TESTDATA")));
}
