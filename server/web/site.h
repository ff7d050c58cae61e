#pragma once

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The students' and parents' pages under "/web/": login, tests, answers,
// hand-ins, results, reports and enrollment.
namespace Server {
class Database;
void RegisterWebPages(httplib::Server& server, Database& db, bool tls);
// A GET of the form handler's script path with "FX" (the instant address
// of the e-mails): a redirect, never a page that shows the password.
void AnswerInstantAddress(const httplib::Request& req, httplib::Response& res, Database& db, bool tls);
} // namespace Server
