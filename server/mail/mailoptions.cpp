/*
 * Registers the --smtp, --mail-from and --mail-interval options and, after parsing, turns them
 * into a running mail queue. Without --smtp nothing is started and success is returned. A bad
 * relay address is returned as a failure; otherwise the queue thread is started.
 */
#include "mailoptions.h"

#include "log.h"
#include "mailqueue.h"

namespace Server {

void AddMailOptions(QCommandLineParser& parser)
{
    parser.addOption(
        QCommandLineOption(QStringLiteral("smtp"),
                           QStringLiteral("Mail relay: smtp://[user:password@]host[:port] (STARTTLS) or "
                                          "smtps://..."),
                           QStringLiteral("address")));
    parser.addOption(QCommandLineOption(QStringLiteral("mail-from"),
                                        QStringLiteral("Sender address of the mail"),
                                        QStringLiteral("address")));
    parser.addOption(QCommandLineOption(QStringLiteral("mail-interval"),
                                        QStringLiteral("Seconds between looks at the mail queue"),
                                        QStringLiteral("seconds")));
}

Status StartMail(const QCommandLineParser& parser, Database& db, std::unique_ptr<MailQueue>& queue)
{
    if (!parser.isSet(QStringLiteral("smtp"))) {
        LogLine(QStringLiteral("mail: no relay configured; batches are kept unsent"));
        return Status::Success();
    }
    SmtpConfig config;
    QString error;
    if (!ParseSmtpAddress(parser.value(QStringLiteral("smtp")), config, &error))
        return Status::Failure(error);
    if (parser.isSet(QStringLiteral("mail-from")))
        config.from = parser.value(QStringLiteral("mail-from"));
    // An interval that is not a number reads as 0 and is raised to 1. Values are held between 1
    // and 3600 seconds, and the interval is 10 when the option is absent.
    const int interval = parser.isSet(QStringLiteral("mail-interval"))
                             ? qBound(1, parser.value(QStringLiteral("mail-interval")).toInt(), 3600)
                             : 10;
    queue = std::make_unique<MailQueue>(db, config);
    queue->Start(interval);
    // The logged url carries no user or password, because ParseSmtpAddress rebuilds it from
    // scheme, host and port only.
    LogLine(QStringLiteral("mail: delivering through %1").arg(config.url));
    return Status::Success();
}

} // namespace Server
