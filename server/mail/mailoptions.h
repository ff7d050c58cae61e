#pragma once

#include "core/status.h"

#include <QCommandLineParser>
#include <memory>

// The server's mail options: --smtp names the relay; without it batches are
// kept and nothing is ever reported as sent.
namespace Server {

class Database;
class MailQueue;

void AddMailOptions(QCommandLineParser& parser);
// The running queue when --smtp is given, nothing otherwise; a bad option
// is an error.
Status StartMail(const QCommandLineParser& parser, Database& db, std::unique_ptr<MailQueue>& queue);

} // namespace Server
