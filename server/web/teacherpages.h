#pragma once

#include <QString>

// The part of the teacher's account page about the students' side: hand-ins
// so far with a way to let a student take a test again, the enrollment
// address of each posted class, and how the mail batches fare. Actions on
// it carry a one-time token of their own, never the password.
namespace Server {
class Database;
struct Account;
} // namespace Server

namespace Server::Web {

QString TeacherSection(Database& db, const Account& account);
// A reopen posted from that page; the page to show afterwards.
QString ReopenFromTeacherPage(Database& db, const QString& token, qint64 attemptId);

} // namespace Server::Web
