#pragma once

#include "accounts.h"
#include "reply.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <functional>

// The form handler: reads FORMMODE and answers each mode the way the
// program expects. Modes that work on an account first check the account
// name and password the request carries; a request whose credentials fail
// gets "BADACCESS" (in a data zone for modes whose data zone is a status,
// as a message for modes whose data zone would become a file).
namespace Server {

class Database;
class FormRequest;
class SpooledBody;
struct SpooledForm;

struct HandlerConfig
{
    int latestVersion = 166; // LMWV: the newest program version times 100
    // The most backup bytes one account keeps on the server.
    qint64 maxBackupBytes = qint64(2) << 30;
};

// Writes reply bytes that follow the body; false when the client is gone.
using ReplyWriter = std::function<bool(const QByteArray& bytes)>;

struct HandlerResult
{
    QByteArray body;
    QByteArray contentType = "text/plain; charset=windows-1252";
    QByteArray mode;          // for the log
    qint64 accountNumber = 0; // for the log; 0 when no account was fixed
    // A reply too large to hold: `body` is its start and this writes the
    // rest in pieces.
    std::function<bool(const ReplyWriter& write)> stream;
};

struct ModeCall
{
    Database& db;
    AccountStore& accounts;
    const HandlerConfig& config;
    const FormRequest& form;
    Account account; // the checked account (modes that need one)
    Reply reply;
    // Values too large for `form`, left in the spooled body.
    const SpooledForm* spooled = nullptr;
    // Set by a mode whose reply is written in pieces after the body.
    std::function<bool(const ReplyWriter& write)> stream = {};
};

class FormHandler
{
public:
    FormHandler(Database& db, HandlerConfig config);

    HandlerResult Handle(const QByteArray& body);
    // A body spooled to a file: its small values as a form, the large ones
    // read from the file by the mode.
    HandlerResult Handle(SpooledBody& body);
    // How many bytes beyond the usual bound a body may bring, judged from
    // its first bytes: a backup of a known account as much as the account
    // keeps (in its encoded form); anything else nothing.
    qint64 LargeBodyAllowance(const QByteArray& head);
    // The browser pages (GET with FORMMODE and a one-time token).
    HandlerResult HandlePage(const QByteArray& mode, const QByteArray& token);

    Database& Db() { return m_db; }
    bool Knows(const QByteArray& mode) const { return m_modes.contains(mode); }
    QList<QByteArray> Modes() const { return m_modes.keys(); }

private:
    HandlerResult Run(const FormRequest& form, const SpooledForm* spooled);

    struct Mode
    {
        // How a refusal looks: a status word, or a message only.
        enum class Refusal { StatusWord, MessageOnly };
        Refusal refusal = Refusal::StatusWord;
        bool needsAccount = true;
        std::function<void(ModeCall&)> run;
    };
    void Add(const char* name, Mode::Refusal refusal, bool needsAccount, std::function<void(ModeCall&)> run);

    Database& m_db;
    AccountStore m_accounts;
    HandlerConfig m_config;
    QHash<QByteArray, Mode> m_modes;
};

// The message a refusal for wrong credentials shows.
QString BadAccessText();
// The message of a refusal while the account refuses logons.
QString ThrottledText(std::chrono::seconds wait);

} // namespace Server
