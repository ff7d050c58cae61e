#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The students and parents of a teacher's posted gradebooks, as the web
// pages know them: who may log in with which password, and their own row.
namespace Server {
class Database;
}

namespace Server::Web {

enum class Role { Student, Parent };

struct Person
{
    qint64 accountId = 0;
    QString classNumber;
    QString className;
    QString studentId; // "12I3"
    QString name;
    QString studentPassword;
    QString parentPassword;
    // The student's row: field names beside values, then score texts.
    QList<QPair<QString, QString>> fields;
    QStringList scores;
    QString attendance;
};

// Every student of every gradebook the account posted.
QList<Person> PostedStudents(Database& db, qint64 accountId);

// The student whose ID or name is `who` (letter case ignored) and whose
// student or parent password is `password`; which of the two it matched.
std::optional<QPair<Person, Role>> FindLogin(Database& db, qint64 accountId, const QString& who,
                                             const QString& password);

// One student by class and ID, for a page of a logged-in session.
std::optional<Person> FindStudent(Database& db, qint64 accountId, const QString& classNumber,
                                  const QString& studentId);

} // namespace Server::Web
