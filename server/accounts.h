#pragma once

#include "loginthrottle.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace Server {

class Database;
class FormRequest;

// The account number the program shows ("CLASSID") is the row id plus this
// offset, so numbers look like those teachers already know.
inline constexpr qint64 kAccountNumberOffset = 10000;

struct Account
{
    qint64 id = 0;
    QString name;
    QString passwordHash;
    qint64 lastExamNumber = 0;
    qint64 enrollmentStamp = 0;

    qint64 Number() const { return id + kAccountNumberOffset; }
};

// The registration fields of "REGUSER" and "NEWPWORD".
struct Registration
{
    QString fullName, email, addr1, addr2, addr3, addr4, schoolName, schoolLocation, question;
    QByteArray answer;

    static Registration FromForm(const FormRequest& form);
};

class AccountStore
{
public:
    explicit AccountStore(Database& db) : m_db(db) {}

    std::optional<Account> FindByName(const QString& name);
    std::optional<Account> FindByNumber(qint64 number);
    // The account whose name and password the request carries. An account
    // refusing logins after repeated wrong passwords gives nothing, and
    // `wait` (when given) says for how long it still refuses.
    std::optional<Account> Authenticate(const FormRequest& form, std::chrono::seconds* wait = nullptr);

    // A new account; nothing when the name is taken or storing failed.
    std::optional<Account> Create(const QString& name, const QByteArray& password,
                                  const Registration& details);
    bool UpdateDetails(qint64 accountId, const Registration& details);
    bool SetPassword(qint64 accountId, const QByteArray& password);

private:
    Database& m_db;
    LoginThrottle m_throttle;
};

// The credential fields of a request: the name as text, the password's bytes.
QString RequestAccountName(const FormRequest& form);
QByteArray RequestPassword(const FormRequest& form);

} // namespace Server
