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

struct HandlerConfig
{
    int latestVersion = 166; // LMWV: the newest program version times 100
};

struct HandlerResult
{
    QByteArray body;
    QByteArray contentType = "text/plain; charset=windows-1252";
    QByteArray mode;          // for the log
    qint64 accountNumber = 0; // for the log; 0 when no account was fixed
};

struct ModeCall
{
    Database& db;
    AccountStore& accounts;
    const HandlerConfig& config;
    const FormRequest& form;
    Account account; // the checked account (modes that need one)
    Reply reply;
};

class FormHandler
{
public:
    FormHandler(Database& db, HandlerConfig config);

    HandlerResult Handle(const QByteArray& body);
    // The browser pages (GET with FORMMODE and a one-time token).
    HandlerResult HandlePage(const QByteArray& mode, const QByteArray& token);

    Database& Db() { return m_db; }
    bool Knows(const QByteArray& mode) const { return m_modes.contains(mode); }
    QList<QByteArray> Modes() const { return m_modes.keys(); }

private:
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
