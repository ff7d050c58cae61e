#include "commandline.h"

#include "database.h"
#include "formhandler.h"
#include "handins.h"
#include "httpservice.h"
#include "log.h"
#include "mail/mailoptions.h"
#include "mail/mailqueue.h"
#include "passwords.h"
#include "selfsigned.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <pthread.h>
#include <thread>

namespace Server {

namespace {

void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int Fail(const QString& text)
{
    Print(stderr, QStringLiteral("markwright-server: ") + text);
    return 1;
}

QCommandLineOption Opt(const QString& name, const QString& help, const QString& value = QString())
{
    return value.isEmpty() ? QCommandLineOption(name, help) : QCommandLineOption(name, help, value);
}

QString DefaultDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QDir::current().filePath(QStringLiteral("markwright-server-data")) : folder;
}

// The database of the options, opened and migrated.
std::unique_ptr<Database> OpenDatabase(const QCommandLineParser& parser, const QString& dataFolder,
                                       int& exitCode)
{
    const QString databaseText =
        parser.isSet(QStringLiteral("db"))
            ? parser.value(QStringLiteral("db"))
            : QStringLiteral("sqlite:") + QDir(dataFolder).filePath(QStringLiteral("markwright.sqlite"));
    QString error;
    std::optional<DatabaseTarget> target = ParseDatabaseTarget(databaseText, &error);
    if (!target) {
        exitCode = Fail(error);
        return nullptr;
    }
    if (target->kind == DatabaseTarget::Kind::Sqlite)
        QDir().mkpath(QFileInfo(target->sqlitePath).absolutePath());
    auto db = std::make_unique<Database>(*target);
    const Status opened = db->Open();
    if (!opened) {
        exitCode = Fail(opened.Error());
        return nullptr;
    }
    return db;
}

void AddDatabaseOptions(QCommandLineParser& parser)
{
    parser.addOption(Opt(QStringLiteral("db"),
                         QStringLiteral("sqlite:PATH or postgres://user:password@host:port/name"),
                         QStringLiteral("database")));
    parser.addOption(
        Opt(QStringLiteral("data"), QStringLiteral("The server's data folder"), QStringLiteral("dir")));
}

int Serve(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Markwright form-handler server."));
    parser.addHelpOption();
    AddDatabaseOptions(parser);
    parser.addOption(Opt(QStringLiteral("listen"),
                         QStringLiteral("[http://|https://]HOST:PORT (repeatable; port 0 "
                                        "picks a free one)"),
                         QStringLiteral("address")));
    parser.addOption(
        Opt(QStringLiteral("cert"), QStringLiteral("TLS certificate (PEM)"), QStringLiteral("file")));
    parser.addOption(
        Opt(QStringLiteral("key"), QStringLiteral("TLS private key (PEM)"), QStringLiteral("file")));
    parser.addOption(
        Opt(QStringLiteral("self-signed"), QStringLiteral("Make (once) and use a self-signed certificate "
                                                          "in the data folder")));
    parser.addOption(
        Opt(QStringLiteral("allow-http"), QStringLiteral("Serve plain HTTP on addresses other than "
                                                         "loopback")));
    parser.addOption(Opt(QStringLiteral("max-body"), QStringLiteral("Largest request body in bytes"),
                         QStringLiteral("bytes")));
    parser.addOption(Opt(QStringLiteral("max-backup-bytes"),
                         QStringLiteral("Most backup bytes one account keeps (default 2 GiB)"),
                         QStringLiteral("bytes")));
    parser.addOption(
        Opt(QStringLiteral("threads"), QStringLiteral("Worker threads per listener"), QStringLiteral("n")));
    parser.addOption(
        Opt(QStringLiteral("log"), QStringLiteral("Append the log to this file"), QStringLiteral("file")));
    parser.addOption(Opt(QStringLiteral("latest-version"), QStringLiteral("Newest program version times 100"),
                         QStringLiteral("n")));
    AddMailOptions(parser);
    parser.process(arguments);

    const QString dataFolder =
        parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data")) : DefaultDataFolder();
    QDir().mkpath(dataFolder);
    if (parser.isSet(QStringLiteral("log")))
        SetLogFile(parser.value(QStringLiteral("log")));
    if (!InitPasswords())
        return Fail(QStringLiteral("libsodium could not start."));

    ServiceConfig config;
    config.allowHttp = parser.isSet(QStringLiteral("allow-http"));
    if (parser.isSet(QStringLiteral("self-signed"))) {
        config.certPath = QDir(dataFolder).filePath(QStringLiteral("selfsigned-cert.pem"));
        config.keyPath = QDir(dataFolder).filePath(QStringLiteral("selfsigned-key.pem"));
        const Status made = EnsureSelfSignedCertificate(config.certPath, config.keyPath);
        if (!made)
            return Fail(made.Error());
    }
    if (parser.isSet(QStringLiteral("cert")))
        config.certPath = parser.value(QStringLiteral("cert"));
    if (parser.isSet(QStringLiteral("key")))
        config.keyPath = parser.value(QStringLiteral("key"));
    const bool tls = !config.certPath.isEmpty();
    QStringList addresses = parser.values(QStringLiteral("listen"));
    if (addresses.isEmpty())
        addresses << (tls ? QStringLiteral("127.0.0.1:8443") : QStringLiteral("127.0.0.1:8080"));
    for (const QString& text : addresses) {
        ListenAddress address;
        if (!ParseListenAddress(text, tls, address))
            return Fail(QStringLiteral("--listen takes HOST:PORT, not %1").arg(text));
        config.listen.append(address);
    }
    if (parser.isSet(QStringLiteral("max-body")))
        config.maxBodyBytes = qMax<qint64>(1024, parser.value(QStringLiteral("max-body")).toLongLong());
    if (parser.isSet(QStringLiteral("threads")))
        config.threads = qBound(1, parser.value(QStringLiteral("threads")).toInt(), 512);

    HandlerConfig handlerConfig;
    if (parser.isSet(QStringLiteral("latest-version")))
        handlerConfig.latestVersion = parser.value(QStringLiteral("latest-version")).toInt();
    if (parser.isSet(QStringLiteral("max-backup-bytes")))
        handlerConfig.maxBackupBytes =
            qMax<qint64>(1024, parser.value(QStringLiteral("max-backup-bytes")).toLongLong());
    // Every byte of a backup may travel as "%XX".
    config.maxBackupBodyBytes = handlerConfig.maxBackupBytes * 3 + 8LL * 1024 * 1024;

    // Stop signals go to one waiting thread, not to the workers.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    int exitCode = 0;
    std::unique_ptr<Database> db = OpenDatabase(parser, dataFolder, exitCode);
    if (!db)
        return exitCode;
    std::unique_ptr<MailQueue> mail;
    if (const Status started = StartMail(parser, *db, mail); !started)
        return Fail(started.Error());
    FormHandler handler(*db, handlerConfig);
    HttpService service(handler, config);
    const Status bound = service.Bind();
    if (!bound)
        return Fail(bound.Error());
    for (const ListenAddress& address : service.Config().listen)
        Print(stdout, QStringLiteral("markwright-server: listening on %1://%2:%3")
                          .arg(address.tls ? QStringLiteral("https") : QStringLiteral("http"), address.host)
                          .arg(address.port));
    std::thread waiter([&service, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        LogLine(QStringLiteral("stopping"));
        service.Stop();
    });
    service.Run();
    // Run returns only once the waiter stopped the service.
    waiter.join();
    return 0;
}

// Opens the database of the options, stores through `store` for the
// account of --account and prints the number it gives.
int StoreAndPrint(const QCommandLineParser& parser, const QString& what,
                  const std::function<std::optional<qint64>(Database&, qint64)>& store)
{
    const QString dataFolder =
        parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data")) : DefaultDataFolder();
    int exitCode = 0;
    std::unique_ptr<Database> db = OpenDatabase(parser, dataFolder, exitCode);
    if (!db)
        return exitCode;
    const std::optional<qint64> number = store(*db, parser.value(QStringLiteral("account")).toLongLong());
    if (!number)
        return Fail(QStringLiteral("the %1 was not stored (is the account number right?)").arg(what));
    Print(stdout, QString::number(*number));
    return 0;
}

// "3" or "QN3" or "QNAME_QN3_2" all name the response key the pages write.
QString ResponseKey(const QString& key)
{
    if (key.contains(QLatin1String("_QN")))
        return key;
    QString rest = key;
    if (rest.startsWith(QLatin1String("QN")))
        rest = rest.mid(2);
    return QStringLiteral("QNAME_QN") + rest;
}

int HandInCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stores a handed-in test as a student's browser would."));
    parser.addHelpOption();
    AddDatabaseOptions(parser);
    parser.addPositionalArgument(QStringLiteral("handin"), QString());
    parser.addOption(
        Opt(QStringLiteral("account"), QStringLiteral("The teacher's account number"), QStringLiteral("n")));
    parser.addOption(Opt(QStringLiteral("test"), QStringLiteral("Test name"), QStringLiteral("name")));
    parser.addOption(Opt(QStringLiteral("student"), QStringLiteral("Student name"), QStringLiteral("name")));
    parser.addOption(
        Opt(QStringLiteral("password"), QStringLiteral("Student password"), QStringLiteral("text")));
    parser.addOption(
        Opt(QStringLiteral("input"), QStringLiteral("An input value (repeatable)"), QStringLiteral("text")));
    parser.addOption(Opt(QStringLiteral("answer"), QStringLiteral("ITEM[_SUB]=RESPONSE (repeatable)"),
                         QStringLiteral("pair")));
    parser.addOption(Opt(QStringLiteral("date"), QStringLiteral("mm-dd-yyyy"), QStringLiteral("date")));
    parser.addOption(Opt(QStringLiteral("time"), QStringLiteral("hh:mm:ss"), QStringLiteral("time")));
    parser.process(arguments);
    HandIn handIn;
    handIn.testName = parser.value(QStringLiteral("test"));
    handIn.student = parser.value(QStringLiteral("student"));
    handIn.studentPassword = parser.value(QStringLiteral("password"));
    handIn.inputs = parser.values(QStringLiteral("input"));
    handIn.date = parser.value(QStringLiteral("date"));
    handIn.time = parser.value(QStringLiteral("time"));
    for (const QString& pair : parser.values(QStringLiteral("answer"))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return Fail(QStringLiteral("--answer takes ITEM=RESPONSE, not %1").arg(pair));
        handIn.responses.append({ResponseKey(pair.left(eq)), pair.mid(eq + 1)});
    }
    if (handIn.testName.isEmpty() || handIn.student.isEmpty() || !parser.isSet(QStringLiteral("account")))
        return Fail(QStringLiteral("handin needs --account, --test and --student"));
    return StoreAndPrint(parser, QStringLiteral("hand-in"),
                         [&](Database& db, qint64 account) { return StoreHandIn(db, account, handIn); });
}

int EnrollCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stores an enrollment as the enrollment page would."));
    parser.addHelpOption();
    AddDatabaseOptions(parser);
    parser.addPositionalArgument(QStringLiteral("enroll"), QString());
    parser.addOption(
        Opt(QStringLiteral("account"), QStringLiteral("The teacher's account number"), QStringLiteral("n")));
    parser.addOption(
        Opt(QStringLiteral("class"), QStringLiteral("The class number (IDNOC)"), QStringLiteral("n")));
    parser.addOption(Opt(QStringLiteral("name"), QStringLiteral("Enrollee's name"), QStringLiteral("name")));
    parser.addOption(Opt(QStringLiteral("label"), QStringLiteral("Second label"), QStringLiteral("text")));
    parser.addOption(Opt(QStringLiteral("field"), QStringLiteral("A student field value (repeatable)"),
                         QStringLiteral("text")));
    parser.process(arguments);
    Enrollment enrollment{parser.value(QStringLiteral("class")), parser.value(QStringLiteral("name")),
                          parser.value(QStringLiteral("label")), parser.values(QStringLiteral("field"))};
    if (enrollment.name.isEmpty() || enrollment.classNumber.isEmpty() ||
        !parser.isSet(QStringLiteral("account")))
        return Fail(QStringLiteral("enroll needs --account, --class and --name"));
    return StoreAndPrint(parser, QStringLiteral("enrollment"), [&](Database& db, qint64 account) {
        return StoreEnrollment(db, account, enrollment);
    });
}

} // namespace

int RunCommandLine(const QStringList& arguments)
{
    const QString command = arguments.value(1);
    if (command == QLatin1String("handin"))
        return HandInCommand(arguments);
    if (command == QLatin1String("enroll"))
        return EnrollCommand(arguments);
    return Serve(arguments);
}

} // namespace Server
