/*
 * Reads a teacher's plan block, a CR-separated text in one code page, into a plan name and its
 * lessons, and renders every plan posted to the session's class or to all classes as one page.
 * ReadPlanBlock walks the lines with a single cursor, so each step relies on the ones before it
 * having consumed exactly their lines. LessonsPage runs it on each stored plan and passes every
 * value through Escape or SanitizeHtml before it reaches the page.
 */
#include "lessonpage.h"

#include "core/textcodec.h"
#include "database.h"
#include "html.h"
#include "page.h"

namespace Server::Web {

PostedPlan ReadPlanBlock(const QByteArray& block)
{
    PostedPlan plan;
    // Splitting on CR and then dropping a leading LF accepts both CR and CRLF line ends.
    QStringList lines = TextCodec::DecodeCp1252(block.constData(), block.size()).split(QLatin1Char('\r'));
    for (QString& line : lines)
        if (line.startsWith(QLatin1Char('\n')))
            line.remove(0, 1);
    qsizetype at = 0;
    // Past the end, next() yields empty strings, so a truncated block fills the remaining values
    // with empty text instead of reading out of range.
    const auto next = [&] { return at < lines.size() ? lines[at++] : QString(); };
    // Every count is clamped to 0..10000, so a negative or huge number cannot drive a loop without
    // bound.
    const auto number = [&] { return qBound(0, next().trimmed().toInt(), 10000); };
    if (next() != QLatin1String("-------------"))
        return plan;
    next();
    plan.name = next();
    next(); // the bound class
    while (at < lines.size() && lines[at] == QLatin1String("M"))
        at += 5;
    QList<QStringList> forms;
    // The line tested here is consumed even when it is not "FF"; the event count is then read from
    // the line after it.
    if (next() == QLatin1String("FF")) {
        const int formCount = number();
        for (int f = 0; f < formCount && at < lines.size(); ++f) {
            next();
            QStringList captions;
            const int captionCount = number();
            for (int c = 0; c < captionCount; ++c)
                captions << next();
            forms << captions;
        }
    }
    const int events = number();
    for (int e = 0; e < events && at < lines.size(); ++e) {
        PostedLesson lesson;
        const int month = number(), day = number(), year = number();
        // Month and day are padded to two digits and the year is not, so month 3, day 7 and year 5
        // give "03-07-5".
        lesson.date = QStringLiteral("%1-%2-%3")
                          .arg(month, 2, 10, QLatin1Char('0'))
                          .arg(day, 2, 10, QLatin1Char('0'))
                          .arg(year);
        lesson.title = next();
        at += 6; // has time, hour, minute, has duration, duration, form
        // The form index is the last of the six skipped lines; an index or caption position
        // outside the forms read above yields an empty caption.
        const int form = lines.value(at - 1).trimmed().toInt();
        const QString time = next();
        const QString range = next();
        // A non-empty range takes precedence over the single time.
        lesson.time = range.isEmpty() ? time : range;
        const int values = number();
        for (int v = 0; v < values; ++v)
            lesson.fields.append({forms.value(form).value(v), next()});
        plan.lessons << lesson;
    }
    return plan;
}

QString LessonsPage(Database& db, const Session& session)
{
    QString body = QStringLiteral("<p><a href=\"/web/\">Back</a></p><h1>Lesson plans</h1>");
    Sql query(db,
              QStringLiteral(
                  "SELECT plan FROM lessons WHERE account_id = ? AND (class_number = '' OR class_number = ?)"
                  " ORDER BY id DESC"),
              {session.accountId, session.classNumber});
    int shown = 0;
    if (query.Exec()) {
        while (query.Next()) {
            const PostedPlan plan = ReadPlanBlock(query.Bytes(0));
            // A block that yields neither a name nor a lesson, such as one without the expected
            // first line, is not shown or counted.
            if (plan.name.isEmpty() && plan.lessons.isEmpty())
                continue;
            ++shown;
            body += QStringLiteral("<h2>") + Escape(plan.name) + QStringLiteral("</h2>");
            for (const PostedLesson& lesson : plan.lessons) {
                body += QStringLiteral("<section class=\"question\"><h3>%1: %2</h3>")
                            .arg(Escape(lesson.date), SanitizeHtml(lesson.title));
                if (!lesson.time.isEmpty())
                    body += QStringLiteral("<p>") + Escape(lesson.time) + QStringLiteral("</p>");
                for (const auto& [caption, value] : lesson.fields)
                    body += QStringLiteral("<h4>") + SanitizeHtml(caption) + QStringLiteral("</h4>") +
                            SanitizeHtml(value);
                body += QStringLiteral("</section>");
            }
        }
    }
    if (shown == 0)
        body += QStringLiteral("<p>No lesson plan has been posted for your class.</p>");
    return Page(QStringLiteral("Lesson plans"), body);
}

} // namespace Server::Web
