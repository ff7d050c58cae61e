#pragma once

namespace httplib {
class Server;
}

// The students' and parents' pages under "/web/": login, tests, answers,
// hand-ins, results, reports and enrollment.
namespace Server {
class Database;
void RegisterWebPages(httplib::Server& server, Database& db, bool tls);
} // namespace Server
