/*
 * Wires the student and parent pages under /web/ into an httplib server. RegisterWebPages builds
 * one shared Handlers object holding the database and the TLS flag, and routes each path to one of
 * its methods. Most methods find the session from the cookie, check the role or form key, call the
 * page builders, and answer with HTML, plain text, a redirect or a picture. Login and the e-mailed
 * instant address share the same order: account exists, wait check, password check, record or
 * clear failures, open session, set cookie. The save and hand-in posts share ReadAnswerPost, which
 * writes the error response itself and returns nothing when the post is refused.
 */
#include "site.h"

#include "accounts.h"
#include "attempts.h"
#include "database.h"
#include "enrollpage.h"
#include "handins.h"
#include "html.h"
#include "lessonpage.h"
#include "log.h"
#include "page.h"
#include "people.h"
#include "results.h"
#include "sessions.h"
#include "teacherpages.h"
#include "testpage.h"

#include <QHash>
#include <QUrl>
#include <httplib.h>

namespace Server {

using namespace Web;

namespace {

// db is a reference held for every request; tls decides whether the session cookie gets the Secure
// flag.
struct Site
{
    Database& db;
    bool tls;
};

// Pages name no outside script, style or frame, and no page of this site
// may be framed by another.
void SecurityHeaders(httplib::Response& res)
{
    res.set_header(
        "Content-Security-Policy",
        "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; object-src 'none'; "
        "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
}

// Every HTML response goes through here and so gets the security headers; SendText, Picture and
// the static files do not add them.
void SendHtml(httplib::Response& res, const QString& html, int status = 200)
{
    SecurityHeaders(res);
    res.status = status;
    const QByteArray bytes = html.toUtf8();
    res.set_content(bytes.constData(), size_t(bytes.size()), "text/html; charset=utf-8");
}

void SendText(httplib::Response& res, const QByteArray& text, int status = 200)
{
    res.status = status;
    res.set_content(text.constData(), size_t(text.size()), "text/plain; charset=utf-8");
}

void SendNotFound(httplib::Response& res, const QString& title, const QString& text)
{
    // The message is escaped before it is wrapped, so text from the code cannot add markup.
    SendHtml(res, Page(title, QStringLiteral("<p>") + Escape(text) + QStringLiteral("</p>")), 404);
}

// A 303 makes the browser follow with a GET, so reloading the target never repeats a form post.
void Redirect(httplib::Response& res, const std::string& to)
{
    res.status = 303;
    res.set_header("Location", to);
}

// A missing parameter comes back as an empty string, which the callers treat as absent or as
// number 0.
QString Param(const httplib::Request& req, const char* key)
{
    return QString::fromStdString(req.get_param_value(key));
}

// For a repeated key the first value wins: a body "a=1&a=2" gives a=1.
QHash<QString, QString> FormFields(const httplib::Request& req)
{
    QHash<QString, QString> fields;
    for (const auto& [key, value] : ParseFormText(QByteArray::fromStdString(req.body)))
        if (!fields.contains(key))
            fields.insert(key, value);
    return fields;
}

// Scans the Cookie header for the session cookie by name: "x=1; mwsession=abc" gives "abc". With
// no such cookie the result is empty, and FindSession then returns nothing.
QString CookieToken(const httplib::Request& req)
{
    const QByteArray header = QByteArray::fromStdString(req.get_header_value("Cookie"));
    for (QByteArray part : header.split(';')) {
        part = part.trimmed();
        if (part.startsWith(QByteArray(kSessionCookie) + '='))
            return QString::fromLatin1(part.mid(qsizetype(qstrlen(kSessionCookie)) + 1));
    }
    return QString();
}

// Path=/web limits the cookie to these pages. Clearing sends an empty value with Max-Age=0 so the
// browser drops it. Secure is added only when the server runs with TLS.
std::string SessionCookie(const QString& token, bool tls, bool clear)
{
    QString cookie = QStringLiteral("%1=%2; Path=/web; HttpOnly; SameSite=Strict")
                         .arg(QLatin1String(kSessionCookie), clear ? QString() : token);
    if (clear)
        cookie += QStringLiteral("; Max-Age=0");
    if (tls)
        cookie += QStringLiteral("; Secure");
    return cookie.toStdString();
}

// The account number and the login are echoed back escaped; the password field is never refilled.
QString LoginPage(const QString& account, const QString& who, const QString& message)
{
    QString body = QStringLiteral("<h1>Students and parents: log in</h1>");
    body += ErrorBox(message);
    body +=
        QStringLiteral(
            "<form method=\"post\" action=\"/web/login\">"
            "<label for=\"a\">Your teacher's class id number</label>"
            "<input type=\"text\" id=\"a\" name=\"a\" inputmode=\"numeric\" required value=\"%1\">"
            "<label for=\"who\">Your student ID or your name</label>"
            "<input type=\"text\" id=\"who\" name=\"who\" required value=\"%2\" autocomplete=\"username\">"
            "<label for=\"p\">Password (a student's or a parent's)</label>"
            "<input type=\"password\" id=\"p\" name=\"p\" required autocomplete=\"current-password\">"
            "<p><button type=\"submit\">Log in</button></p></form>")
            .arg(Escape(account), Escape(who));
    return Page(QStringLiteral("Log in"), body);
}

bool AccountExists(Database& db, qint64 accountId)
{
    Sql query(db, QStringLiteral("SELECT id FROM accounts WHERE id = ?"), {accountId});
    return query.Exec() && query.Next();
}

class Handlers
{
public:
    // Copies the Site, which keeps only the database reference and the flag.
    explicit Handlers(Site site) : m(site) {}

    std::optional<Session> SessionOf(const httplib::Request& req)
    {
        return FindSession(m.db, CookieToken(req));
    }

    // A session whose form key the post carries: posts from other sites
    // carry neither the cookie (SameSite) nor the key.
    std::optional<Session> PostingSession(const httplib::Request& req, const QHash<QString, QString>& fields)
    {
        std::optional<Session> session = SessionOf(req);
        // A post without a "k" field compares an empty string against the session's key.
        if (!session || fields.value(QStringLiteral("k")) != session->formKey)
            return std::nullopt;
        return session;
    }

    void Home(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<Session> session = SessionOf(req);
        if (!session) {
            // With no session, the "T" and "C" query values prefill the form; the logon address
            // built by InstantAddress lands here.
            SendHtml(res, LoginPage(Param(req, "T"), Param(req, "C"), QString()));
            return;
        }
        SendHtml(res, HomePage(m.db, *session));
    }

    void Login(const httplib::Request& req, httplib::Response& res)
    {
        const QHash<QString, QString> f = FormFields(req);
        const QString accountText = f.value(QStringLiteral("a")).trimmed();
        const QString who = f.value(QStringLiteral("who"));
        const QString password = f.value(QStringLiteral("p"));
        // The typed number minus kAccountNumberOffset gives the stored account id. Text that is
        // not a number converts to 0 before the subtraction.
        const qint64 accountId = accountText.toLongLong() - kAccountNumberOffset;
        // The account is checked before anything else, so failure rows are only ever written for
        // existing accounts.
        if (accountId <= 0 || !AccountExists(m.db, accountId)) {
            SendHtml(
                res,
                LoginPage(accountText, who, QStringLiteral("There is no teacher with this class id number.")),
                401);
            return;
        }
        // The wait is checked before the password, so no password is tried during a wait and a
        // refused try adds no failure.
        const qint64 wait = LoginWait(m.db, accountId, who);
        if (wait > 0) {
            res.set_header("Retry-After", std::to_string(wait));
            SendHtml(
                res,
                LoginPage(accountText, who,
                          QStringLiteral("Too many failed logins for this name. Try again in %1 seconds.")
                              .arg(wait)),
                429);
            return;
        }
        // On success it yields the person and the role that the password matched, the student's or
        // the parent's.
        const auto found = FindLogin(m.db, accountId, who, password);
        if (!found) {
            RecordLoginFailure(m.db, accountId, who);
            SendHtml(
                res,
                LoginPage(accountText, who, QStringLiteral("The ID or name and the password do not match.")),
                401);
            return;
        }
        // A correct password resets this login's failure count before the session opens.
        ClearLoginFailures(m.db, accountId, who);
        const QString token = OpenSession(m.db, found->first, found->second, password);
        if (token.isEmpty()) {
            SendHtml(
                res,
                LoginPage(accountText, who, QStringLiteral("The server could not log you in; try again.")),
                503);
            return;
        }
        // The cookie comes with a redirect rather than a page, so reloading the home page does not
        // post the login again.
        res.set_header("Set-Cookie", SessionCookie(token, m.tls, false));
        Redirect(res, "/web/");
    }

    // The address an e-mail carries: the class number, the student's ID and
    // a password in the query. The password is checked here, once, and the
    // browser goes on with a session cookie to an address that holds no
    // password, so that none stays in the address bar, the history or a
    // referrer. A wrong or missing password lands on the logon page with
    // the teacher and the student filled in.
    void InstantAddress(const httplib::Request& req, httplib::Response& res)
    {
        // The headers are set here because this handler only redirects and never goes through
        // SendHtml.
        SecurityHeaders(res);
        const QString accountText = Param(req, "T").trimmed();
        const QString who = Param(req, "C").trimmed();
        const QString password = Param(req, "P");
        // Both values are percent-encoded so that a name with spaces or "&" keeps its place in the
        // query.
        const std::string logon = "/web/?T=" + QUrl::toPercentEncoding(accountText).toStdString() +
                                  "&C=" + QUrl::toPercentEncoding(who).toStdString();
        const qint64 accountId = accountText.toLongLong() - kAccountNumberOffset;
        // Any missing piece, wrong "FX" value, unknown account or running wait sends the browser
        // to the logon page. None of these records a failure; only a wrong password below does.
        if (Param(req, "FX") != QLatin1String("A") || password.isEmpty() || who.isEmpty() || accountId <= 0 ||
            !AccountExists(m.db, accountId) || LoginWait(m.db, accountId, who) > 0) {
            Redirect(res, logon);
            return;
        }
        const auto found = FindLogin(m.db, accountId, who, password);
        if (!found) {
            RecordLoginFailure(m.db, accountId, who);
            Redirect(res, logon);
            return;
        }
        ClearLoginFailures(m.db, accountId, who);
        const QString token = OpenSession(m.db, found->first, found->second, password);
        if (token.isEmpty()) {
            Redirect(res, logon);
            return;
        }
        res.set_header("Set-Cookie", SessionCookie(token, m.tls, false));
        // Leads to the intermediate page described at Enter rather than straight to /web/.
        Redirect(res, "/web/enter");
    }

    // The first page after an e-mail's address. A browser does not send
    // the strict session cookie along a chain that another site started,
    // so this page moves on to the home page itself.
    static void Enter(httplib::Response& res)
    {
        SendHtml(res, Page(QStringLiteral("Logging in"),
                           QStringLiteral("<meta http-equiv=\"refresh\" content=\"0; url=/web/\">"
                                          "<p class=\"notice\">You are logged in. "
                                          "<a href=\"/web/\">Go to your page</a></p>")));
    }

    void Logout(const httplib::Request& req, httplib::Response& res)
    {
        // The stored session is removed and the cookie is cleared in the same response.
        CloseSession(m.db, CookieToken(req));
        res.set_header("Set-Cookie", SessionCookie(QString(), m.tls, true));
        Redirect(res, "/web/");
    }

    void Test(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<Session> session = SessionOf(req);
        if (!session) {
            Redirect(res, "/web/");
            return;
        }
        // Only students get a test; a parent session falls to the not-found page.
        const std::optional<PostedTestRow> row =
            session->role == Role::Student ? TestForClass(m.db, *session, Param(req, "t").toLongLong())
                                           : std::nullopt;
        if (!row) {
            SendNotFound(res, QStringLiteral("Not found"),
                         QStringLiteral("This test is not posted for you."));
            return;
        }
        const PostedTest test = ReadPosting(row->posting);
        // The student's saved attempt is looked up by the test's name.
        SendHtml(res, TestPage(*row, test, LoadAttempt(m.db, *session, row->name), *session));
    }

    // The save and hand-in posts: the session, the test and the answers.
    struct AnswerPost
    {
        // Taken from the posting session after its form key matched.
        Session session;
        PostedTest test;
        Answers answers;
        // The "rev" value the page sent; SaveAnswers compares it to report a stale save. A missing
        // or non-numeric value reads as 0.
        qint64 revision = 0;
        // True when the post has no "a" field, meaning no script ran; the hand-in then answers
        // with a full page.
        bool plainForm = false;
    };
    std::optional<AnswerPost> ReadAnswerPost(const httplib::Request& req, httplib::Response& res)
    {
        const QHash<QString, QString> f = FormFields(req);
        const std::optional<Session> session = PostingSession(req, f);
        // Refusals are short plain-text words with an error status, not pages.
        if (!session || session->role != Role::Student) {
            SendText(res, "session", 403);
            return std::nullopt;
        }
        const std::optional<PostedTestRow> row =
            TestForClass(m.db, *session, f.value(QStringLiteral("t")).toLongLong());
        if (!row) {
            SendText(res, "test", 404);
            return std::nullopt;
        }
        // The answers are filled in just below, after the source of the fields has been decided.
        AnswerPost post{*session, ReadPosting(row->posting), {}, f.value(QStringLiteral("rev")).toLongLong()};
        // The page's script sends the answers as one field; a browser
        // without scripts posts the form's own fields.
        post.answers = KeptAnswers(post.test, f.contains(QStringLiteral("a"))
                                                  ? ParseFormText(f.value(QStringLiteral("a")).toUtf8())
                                                  : ParseFormText(QByteArray::fromStdString(req.body)));
        post.plainForm = !f.contains(QStringLiteral("a"));
        return post;
    }

    void Save(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<AnswerPost> post = ReadAnswerPost(req, res);
        if (!post)
            return;
        // Each outcome maps to one plain word; only a failure carries a non-200 status.
        switch (SaveAnswers(m.db, post->session, post->test.name, post->revision, post->answers)) {
        case SaveResult::Saved:
            SendText(res, "saved");
            break;
        case SaveResult::Stale:
            SendText(res, "stale");
            break;
        case SaveResult::HandedIn:
            SendText(res, "handedin");
            break;
        case SaveResult::Failed:
            SendText(res, "failed", 503);
            break;
        }
    }

    void HandIn(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<AnswerPost> post = ReadAnswerPost(req, res);
        if (!post)
            return;
        // Hand-in receives the whole parsed test, while Save passes only the test's name.
        const HandInResult result = HandInAnswers(m.db, post->session, post->test, post->answers);
        if (!result.ok) {
            SendText(res, "failed", 503);
            return;
        }
        if (post->plainForm) {
            SendHtml(res,
                     Page(QStringLiteral("Handed in"),
                          QStringLiteral("<p class=\"notice\">Your test is handed in (exam number %1).</p>"
                                         "<p><a href=\"/web/\">Back to your page</a></p>")
                              .arg(result.examNumber)));
            return;
        }
        // The script gets "ok 17" for a new hand-in with exam number 17, or "already 17" when it
        // had been handed in before.
        SendText(res, (result.already ? "already " : "ok ") + QByteArray::number(result.examNumber));
    }

    void Picture(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<Session> session = SessionOf(req);
        // Any session, student or parent, may fetch a picture of a test that TestForClass finds
        // for it.
        const std::optional<PostedTestRow> row =
            session ? TestForClass(m.db, *session, Param(req, "t").toLongLong()) : std::nullopt;
        if (!row) {
            SendText(res, "", 404);
            return;
        }
        // The picture is chosen by account, test id and the "n" number from the query.
        Sql query(
            m.db,
            QStringLiteral(
                "SELECT name, data FROM test_pictures WHERE account_id = ? AND test_id = ? AND number = ?"),
            {session->accountId, row->id, Param(req, "n").toInt()});
        if (!query.Exec() || !query.Next()) {
            SendText(res, "", 404);
            return;
        }
        const QString name = query.Text(0).toLower();
        // The content type follows the stored file name: ".png" gives image/png, ".jpg" gives
        // image/jpeg, and every other name is sent as image/gif.
        const char* type = name.endsWith(QLatin1String(".png"))   ? "image/png"
                           : name.endsWith(QLatin1String(".jpg")) ? "image/jpeg"
                                                                  : "image/gif";
        const QByteArray data = query.Bytes(1);
        res.set_content(data.constData(), size_t(data.size()), type);
    }

    void Results(const httplib::Request& req, httplib::Response& res, bool reports)
    {
        const std::optional<Session> session = SessionOf(req);
        if (!session) {
            Redirect(res, "/web/");
            return;
        }
        // One handler serves both pages; the flag from the route picks the reports or the
        // gradebook row.
        SendHtml(res, reports ? ReportsPage(m.db, *session) : GradesPage(m.db, *session));
    }

    void Lessons(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<Session> session = SessionOf(req);
        if (!session) {
            Redirect(res, "/web/");
            return;
        }
        SendHtml(res, LessonsPage(m.db, *session));
    }

    void EnrollForm(const httplib::Request& req, httplib::Response& res)
    {
        // The enrollment form needs no session. Here "a" is the account number as written in the
        // link, passed on without subtracting the offset.
        const std::optional<EnrollClass> target =
            FindEnrollClass(m.db, Param(req, "a").toLongLong(), Param(req, "c"));
        if (!target) {
            SendNotFound(res, QStringLiteral("Enroll"),
                         QStringLiteral("There is no such class to enroll in."));
            return;
        }
        SendHtml(res, EnrollFormPage(*target));
    }

    void Enroll(const httplib::Request& req, httplib::Response& res)
    {
        const QHash<QString, QString> f = FormFields(req);
        const qint64 accountNumber = f.value(QStringLiteral("a")).toLongLong();
        const std::optional<EnrollClass> target =
            FindEnrollClass(m.db, accountNumber, f.value(QStringLiteral("c")));
        if (!target) {
            SendNotFound(res, QStringLiteral("Enroll"),
                         QStringLiteral("There is no such class to enroll in."));
            return;
        }
        // Whitespace is collapsed and the name is cut to 200 characters; a name left empty sends
        // the form back with status 400.
        const QString name = f.value(QStringLiteral("name")).simplified().left(200);
        if (name.isEmpty()) {
            SendHtml(res, EnrollFormPage(*target, QStringLiteral("Please fill in your name.")), 400);
            return;
        }
        Enrollment enrollment{
            target->classNumber, name, f.value(QStringLiteral("label")).simplified().left(200), {}};
        // One value per field of the class, in its order, read from "f1", "f2" and so on. A field
        // that IsNameField accepts takes the name given above instead.
        for (int i = 0; i < target->fields.size(); ++i)
            enrollment.fieldValues
                << (IsNameField(target->fields[i])
                        ? name
                        : f.value(QStringLiteral("f%1").arg(i + 1)).simplified().left(500));
        // On a storage failure the form comes back with the message and status 503.
        if (!StoreEnrollment(m.db, accountNumber, enrollment)) {
            SendHtml(res,
                     EnrollFormPage(*target,
                                    QStringLiteral("The server could not store your enrollment; try again.")),
                     503);
            return;
        }
        // Both the typed name and the class name are escaped before they go into the page.
        SendHtml(res,
                 Page(QStringLiteral("Enrolled"),
                      QStringLiteral(
                          "<h1>Thank you</h1><p class=\"notice\">%1, your enrollment in %2 was received. "
                          "Your teacher will send you your password.</p>")
                          .arg(Escape(name), Escape(target->className))));
    }

private:
    Site m;
};

} // namespace

// Builds a short-lived Handlers for this one request and runs only the instant-address path.
void AnswerInstantAddress(const httplib::Request& req, httplib::Response& res, Database& db, bool tls)
{
    Handlers(Site{db, tls}).InstantAddress(req, res);
}

void RegisterWebPages(httplib::Server& server, Database& db, bool tls)
{
    // A shared_ptr lets every route lambda hold the same Handlers, which lives as long as the
    // server keeps the lambdas.
    auto h = std::make_shared<Handlers>(Site{db, tls});
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    server.Get("/web/style.css", [](Req, Res res) {
        // The style sheet and the script are served without any session.
        res.set_content(StyleSheet().constData(), size_t(StyleSheet().size()), "text/css; charset=utf-8");
    });
    server.Get("/web/test.js", [](Req, Res res) {
        res.set_content(TestScript().constData(), size_t(TestScript().size()),
                        "text/javascript; charset=utf-8");
    });
    server.Get("/web/", [h](Req req, Res res) { h->Home(req, res); });
    // The bare path redirects to the home page with the trailing slash.
    server.Get("/web", [](Req, Res res) { Redirect(res, "/web/"); });
    server.Post("/web/login", [h](Req req, Res res) { h->Login(req, res); });
    server.Get("/web/logout", [h](Req req, Res res) { h->Logout(req, res); });
    // Enter uses neither database nor session, so it is a static method.
    server.Get("/web/enter", [](Req, Res res) { Handlers::Enter(res); });
    server.Get("/web/test", [h](Req req, Res res) { h->Test(req, res); });
    server.Post("/web/save", [h](Req req, Res res) { h->Save(req, res); });
    server.Post("/web/handin", [h](Req req, Res res) { h->HandIn(req, res); });
    server.Get("/web/picture", [h](Req req, Res res) { h->Picture(req, res); });
    server.Get("/web/grades", [h](Req req, Res res) { h->Results(req, res, false); });
    server.Get("/web/reports", [h](Req req, Res res) { h->Results(req, res, true); });
    server.Get("/web/lessons", [h](Req req, Res res) { h->Lessons(req, res); });
    // This teacher post has no student session; the token field authorizes it. db is captured by
    // reference, so the database must outlive the server.
    server.Post("/web/teacher/reopen", [&db](Req req, Res res) {
        const QHash<QString, QString> f = FormFields(req);
        SendHtml(res, ReopenFromTeacherPage(db, f.value(QStringLiteral("token")),
                                            f.value(QStringLiteral("attempt")).toLongLong()));
    });
    server.Get("/web/enroll", [h](Req req, Res res) { h->EnrollForm(req, res); });
    server.Post("/web/enroll", [h](Req req, Res res) { h->Enroll(req, res); });
}

} // namespace Server
