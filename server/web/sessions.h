#pragma once

#include "people.h"

#include <QString>
#include <optional>

// Logged-in browsers. The cookie holds a random token; the database holds
// only its digest, with who logged in. Failed logins are counted per login
// (teacher account and the ID or name typed), never per address, so a
// school behind one address is not locked out by one student's mistakes.
namespace Server::Web {

struct Session
{
    qint64 accountId = 0;
    Role role = Role::Student;
    QString classNumber;
    QString studentId;
    QString name;
    QString password; // the password the student logged in with
    QString formKey;  // sent back with every form post
};

inline constexpr const char* kSessionCookie = "mwsession";

// A new session; the token for the cookie, or empty when storing failed.
QString OpenSession(Database& db, const Person& person, Role role, const QString& password);
std::optional<Session> FindSession(Database& db, const QString& token);
void CloseSession(Database& db, const QString& token);

// Seconds this login must still wait before a password is checked again;
// 0 when it may try now.
qint64 LoginWait(Database& db, qint64 accountId, const QString& who);
void RecordLoginFailure(Database& db, qint64 accountId, const QString& who);
void ClearLoginFailures(Database& db, qint64 accountId, const QString& who);

} // namespace Server::Web
