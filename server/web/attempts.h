#pragma once

#include "posting.h"
#include "sessions.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

// A student's answers to one posted test, saved as the student goes and
// handed in once. The hand-in and the attempt's mark change in one
// transaction, so a hand-in sent twice (a retry after a lost reply) is
// stored once and answered with the same exam number.
namespace Server::Web {

using Answers = QList<QPair<QString, QString>>;

struct PostedTestRow
{
    qint64 id = 0;
    QString name;
    QByteArray posting;
};

// The tests posted to the session's class, in name order.
QList<PostedTestRow> TestsForClass(Database& db, const Session& session);
// One of them by id; nothing when it was not posted to the session's class.
std::optional<PostedTestRow> TestForClass(Database& db, const Session& session, qint64 testId);

struct Attempt
{
    Answers answers;
    qint64 revision = 0;
    qint64 examNumber = 0; // above 0 once handed in
    QString handedAt;
};

Attempt LoadAttempt(Database& db, const Session& session, const QString& testName);

// Only the keys this test asks for ("IN" + request number, the response
// keys), each value cut to a sane length.
Answers KeptAnswers(const PostedTest& test, const Answers& posted);
QString AnswersText(const Answers& answers);
Answers AnswersFromText(const QString& text);
// A form body ("key=value&...", "+" for blanks, "%XX" for UTF-8 bytes).
Answers ParseFormText(const QByteArray& body);

enum class SaveResult { Saved, Stale, HandedIn, Failed };
SaveResult SaveAnswers(Database& db, const Session& session, const QString& testName, qint64 revision,
                       const Answers& answers);

struct HandInResult
{
    bool ok = false;
    bool already = false;
    qint64 examNumber = 0;
};
HandInResult HandInAnswers(Database& db, const Session& session, const PostedTest& test,
                           const Answers& answers);

// The teacher lets a student take the test again; the earlier hand-in stays.
bool ReopenAttempt(Database& db, qint64 accountId, qint64 attemptId);

} // namespace Server::Web
