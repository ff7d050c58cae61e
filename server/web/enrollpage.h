#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The public enrollment form of one posted class: the name, a second label
// and the class's student fields, stored for the teacher's next check for
// new students.
namespace Server {
class Database;
}

namespace Server::Web {

struct EnrollClass
{
    qint64 accountId = 0;
    QString classNumber;
    QString className;
    QStringList fields;
};

std::optional<EnrollClass> FindEnrollClass(Database& db, qint64 accountNumber, const QString& classNumber);
// The class's "Name" field takes the name the form asks for first.
bool IsNameField(const QString& field);
QString EnrollFormPage(const EnrollClass& target, const QString& message = QString());

} // namespace Server::Web
