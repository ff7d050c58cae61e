#pragma once

#include <QString>
#include <QStringList>

// The numbered migrations of the server's schema. Migration n (counting from
// 1) brings a database from version n - 1 to n; each is a list of
// statements written once for both SQLite and PostgreSQL, with the two type
// names that differ written as {ID} (an auto-numbered key) and {BLOB}.
namespace Server {

const QList<QStringList>& Migrations();
QString ForDialect(const QString& statement, bool postgres);

} // namespace Server
