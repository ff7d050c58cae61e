/*
 * Renders a logged-in student's or parent's home, grades and reports pages, reading the two posted
 * layouts they draw on: exam results from mail batches and report pages. IsFor and MayRead decide
 * which records a session sees, matching a name, a class number, or the password belonging to the
 * session's role. Posted values are escaped, except report bodies and nothing else, which go
 * through SanitizeHtml.
 */
#include "results.h"

#include "attempts.h"
#include "core/inidocument.h"
#include "core/textcodec.h"
#include "database.h"
#include "html.h"
#include "page.h"
#include "people.h"

namespace Server::Web {

namespace {

QString Heading(const Session& session)
{
    return QStringLiteral("<p>Logged in as %1%2. <a href=\"/web/logout\">Log out</a></p>")
        .arg(Escape(session.name), session.role == Role::Parent ? QStringLiteral(" (parent)") : QString());
}

} // namespace

namespace {

struct ExamResult
{
    QString name, studentPassword, parentPassword, test, score, grade;
    QStringList details;
};

// The results text of posted exam grades: per student a line of the byte 8
// and three hyphens, name, the two passwords ("~" when posted by name
// only), test, score and grade, a line of the byte 7 and three hyphens,
// then the answers with their points.
QList<ExamResult> ReadResults(const QByteArray& bytes)
{
    QList<ExamResult> results;
    const QStringList lines =
        TextCodec::DecodeCp1252(bytes.constData(), bytes.size()).split(QLatin1Char('\r'));
    // Only the line being tested has its leading LF removed; the fields read by offset rely on
    // trimmed() to drop it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
        if (line == QStringLiteral("\b---")) {
            ExamResult r;
            const auto field = [&](int k) { return UnescapeLineBreaks(lines.value(i + k).trimmed()); };
            r.name = field(1);
            r.studentPassword = field(2);
            r.parentPassword = field(3);
            r.test = field(4);
            r.score = field(5);
            r.grade = field(6);
            results.append(r);
            // Skipping the six field lines keeps them from being read again as details, even when
            // one is empty or looks like a marker.
            i += 6;
        } else if (!results.isEmpty() && line != QStringLiteral("\a---") && !line.isEmpty()) {
            results.last().details << UnescapeLineBreaks(line);
        }
    }
    return results;
}

bool IsFor(const ExamResult& r, const Session& session)
{
    // A record posted by name only matches the session's name, ignoring letter case, and never an
    // empty name.
    if (r.studentPassword == QLatin1String("~"))
        return !r.name.isEmpty() && r.name.compare(session.name, Qt::CaseInsensitive) == 0;
    const QString wanted = session.role == Role::Parent ? r.parentPassword : r.studentPassword;
    // The role's password is upper-cased before comparison; an empty password matches nobody.
    return !wanted.isEmpty() && wanted.toUpper() == session.password;
}

QString ExamResults(Database& db, const Session& session)
{
    // Batches come newest first, so the latest results head the list.
    Sql query(db,
              QStringLiteral("SELECT results FROM mail_batches WHERE account_id = ? AND LENGTH(results) > 0"
                             " ORDER BY id DESC"),
              {session.accountId});
    QString out;
    if (query.Exec()) {
        while (query.Next()) {
            for (const ExamResult& r : ReadResults(query.Bytes(0))) {
                if (!IsFor(r, session))
                    continue;
                QString details;
                for (const QString& line : r.details)
                    details += Escape(line.trimmed()) + QStringLiteral("<br>");
                out +=
                    QStringLiteral("<section class=\"question\"><h3>%1</h3><p>Score: %2 &nbsp; Grade: %3</p>"
                                   "<details><summary>Your answers</summary><p>%4</p></details></section>")
                        .arg(Escape(r.test), Escape(r.score), Escape(r.grade), details);
            }
        }
    }
    return QStringLiteral("<h2>Graded exams</h2>") +
           (out.isEmpty() ? QStringLiteral("<p>No graded exam has been posted for you yet.</p>") : out);
}

} // namespace

QString HomePage(Database& db, const Session& session)
{
    QString body = QStringLiteral("<h1>Your class page</h1>") + Heading(session);
    // Only students see the test list; parents get the results links alone.
    if (session.role == Role::Student) {
        body += QStringLiteral("<h2>Tests</h2>");
        const QList<PostedTestRow> tests = TestsForClass(db, session);
        QString items;
        for (const PostedTestRow& test : tests) {
            // Each test's saved attempt is loaded; a positive exam number marks it as handed in.
            const Attempt attempt = LoadAttempt(db, session, test.name);
            // The id fills %1 first; the second arg() call then fills %2 and %3 in one pass.
            items += QStringLiteral("<li><a href=\"/web/test?t=%1\">%2</a>%3</li>")
                         .arg(test.id)
                         .arg(Escape(test.name),
                              attempt.examNumber > 0 ? QStringLiteral(" (handed in)") : QString());
        }
        body += items.isEmpty() ? QStringLiteral("<p>No test is posted for your class.</p>")
                                : QStringLiteral("<ul>") + items + QStringLiteral("</ul>");
    }
    body += QStringLiteral("<h2>Results</h2><ul><li><a href=\"/web/grades\">Grades and attendance</a></li>"
                           "<li><a href=\"/web/reports\">Reports</a></li>"
                           "<li><a href=\"/web/lessons\">Lesson plans</a></li></ul>");
    return Page(QStringLiteral("Your class page"), body);
}

QString GradesPage(Database& db, const Session& session)
{
    QString body = QStringLiteral("<p><a href=\"/web/\">Back</a></p><h1>Grades</h1>") + Heading(session);
    const std::optional<Person> person =
        FindStudent(db, session.accountId, session.classNumber, session.studentId);
    // A session whose student is in no posted gradebook gets this notice instead of a table.
    if (!person)
        return Page(QStringLiteral("Grades"),
                    body + QStringLiteral("<p>Your teacher has not posted this class's gradebook.</p>"));
    body += QStringLiteral("<p>Class: %1</p><table class=\"rows\">").arg(Escape(person->className));
    for (const auto& [name, value] : person->fields)
        body +=
            QStringLiteral("<tr><th scope=\"row\">%1</th><td>%2</td></tr>").arg(Escape(name), Escape(value));
    body += QStringLiteral("</table><h2>Scores</h2>");
    if (person->scores.isEmpty()) {
        body += QStringLiteral("<p>No scores yet.</p>");
    } else {
        body += QStringLiteral("<table class=\"rows\"><tr><th>Assignment</th><th>Score</th></tr>");
        // Scores carry no names here; they are numbered from 1 in stored order.
        for (int i = 0; i < person->scores.size(); ++i)
            body +=
                QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(i + 1).arg(Escape(person->scores[i]));
        body += QStringLiteral("</table>");
    }
    if (!person->attendance.isEmpty()) {
        int absent = 0;
        // Every attendance character other than "A" is counted: "AAXA" shows 4 days recorded, 1
        // marked other than present.
        for (const QChar c : person->attendance)
            if (c != QLatin1Char('A'))
                ++absent;
        body += QStringLiteral(
                    "<h2>Attendance</h2><p>%1 days recorded, %2 of them marked other than present.</p>")
                    .arg(person->attendance.size())
                    .arg(absent);
    }
    return Page(QStringLiteral("Grades"), body + ExamResults(db, session));
}

QList<ReportPage> ReadReportPosting(const QByteArray& posting)
{
    const QString text = TextCodec::DecodeCp1252(posting.constData(), posting.size());
    // Unlike the other layouts, report postings are split only on CRLF.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    QList<ReportPage> pages;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (lines[i] != QStringLiteral("\b---")) {
            ++i;
            continue;
        }
        ++i;
        ReportPage page;
        // A byte-7 marker right after the start marks a page for a whole class, followed by its
        // class number; otherwise the next three lines are a student's name and two passwords.
        if (i < lines.size() && lines[i] == QStringLiteral("\a---")) {
            page.classNumber = lines.value(i + 1).trimmed();
            i += 2;
        } else {
            page.name = lines.value(i);
            page.studentPassword = lines.value(i + 1).trimmed();
            page.parentPassword = lines.value(i + 2).trimmed();
            i += 3;
        }
        page.title = lines.value(i++);
        QStringList html;
        // The page's HTML runs to the next start marker or the end, its lines rejoined with LF.
        while (i < lines.size() && lines[i] != QStringLiteral("\b---"))
            html << lines[i++];
        page.html = html.join(QLatin1Char('\n'));
        pages.append(page);
    }
    return pages;
}

bool MayRead(const ReportPage& page, const Session& session)
{
    // A class-wide page is readable by every session in that class, whatever its role.
    if (!page.classNumber.isEmpty())
        return page.classNumber == session.classNumber;
    const QString wanted = session.role == Role::Parent ? page.parentPassword : page.studentPassword;
    // As with exam results, the role's password is upper-cased before comparison, and an empty one
    // matches nobody.
    return !wanted.isEmpty() && wanted.toUpper() == session.password;
}

QString ReportsPage(Database& db, const Session& session)
{
    QString body = QStringLiteral("<p><a href=\"/web/\">Back</a></p><h1>Reports</h1>") + Heading(session);
    Sql query(db,
              QStringLiteral("SELECT posting, posted_at FROM reports WHERE account_id = ? ORDER BY id DESC"),
              {session.accountId});
    int shown = 0;
    if (query.Exec()) {
        while (query.Next()) {
            for (const ReportPage& page : ReadReportPosting(query.Bytes(0))) {
                if (!MayRead(page, session))
                    continue;
                ++shown;
                body += QStringLiteral("<section class=\"question\"><h2>%1</h2>%2</section>")
                            .arg(Escape(page.title), SanitizeHtml(page.html));
            }
        }
    }
    if (shown == 0)
        body += QStringLiteral("<p>No report has been posted for you yet.</p>");
    return Page(QStringLiteral("Reports"), body);
}

} // namespace Server::Web
