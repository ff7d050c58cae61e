// Posted tests, gradebooks, reports, lesson plans, the administrative class
// list, support messages and mail batches.

#include "database.h"
#include "formrequest.h"
#include "modes.h"
#include "postedtext.h"

#include <QFileInfo>

namespace Server {

namespace {

constexpr int kMaxPictures = 1000;
constexpr int kMaxSupportChars = 48999;

// A picture's name as a bare file name: folders and anything that could
// climb out of a folder are dropped.
QString BarePictureName(const QString& name, int number)
{
    QString bare = name;
    bare.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bare = bare.section(QLatin1Char('/'), -1);
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
        bare = QStringLiteral("picture%1.gif").arg(number);
    return bare;
}

bool StoreClasses(Database& db, qint64 accountId, qint64 testId, const QByteArray& classes)
{
    for (const auto& [name, number] : ParseClassList(classes)) {
        Sql insert(db,
                   QStringLiteral("INSERT INTO test_classes (account_id, test_id, class_name, class_number)"
                                  " VALUES (?, ?, ?, ?)"),
                   {accountId, testId, name, number});
        if (!insert.Exec())
            return false;
    }
    return true;
}

void ReplyMergedText(ModeCall& call, const QByteArray& textForm)
{
    call.reply.Zone(MergeSections(textForm));
}

} // namespace

void PostExam(ModeCall& call)
{
    const qint64 accountId = call.account.id;
    const QByteArray posting = call.form.Bytes("TESTDATA");
    const std::optional<QString> name = PostedTestName(posting);
    if (!name) {
        call.reply.Status("NOEXAM");
        return;
    }
    const bool shared = call.form.Bytes("SHARECB").trimmed() == "1";
    const QByteArray shareFile = shared ? DecodeFileText(call.form.Bytes("SFD")) : QByteArray();
    const int pictureCount = qBound(0, call.form.Bytes("NUMGIFS").trimmed().toInt(), kMaxPictures);

    Transaction tx(call.db);
    Sql oldPictures(call.db,
                    QStringLiteral("DELETE FROM test_pictures WHERE account_id = ? AND test_id IN"
                                   " (SELECT id FROM tests WHERE account_id = ? AND name = ?)"),
                    {accountId, accountId, *name});
    Sql oldClasses(call.db,
                   QStringLiteral("DELETE FROM test_classes WHERE account_id = ? AND test_id IN"
                                  " (SELECT id FROM tests WHERE account_id = ? AND name = ?)"),
                   {accountId, accountId, *name});
    Sql oldTest(call.db, QStringLiteral("DELETE FROM tests WHERE account_id = ? AND name = ?"),
                {accountId, *name});
    Sql insert(call.db,
               QStringLiteral("INSERT INTO tests (account_id, name, posting, classes, shared, share_file,"
                              " share_sgl, share_ssu, picture_count, posted_at)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
               {accountId, *name, posting, call.form.Bytes("CLASSES"), shared ? 1 : 0, shareFile,
                call.form.Text("SGL"), call.form.Text("SSU"), pictureCount, NowText()});
    if (!oldPictures.Exec() || !oldClasses.Exec() || !oldTest.Exec()) {
        call.reply.Status("NOEXAM");
        return;
    }
    const std::optional<qint64> inserted = insert.ReturnedId();
    if (!inserted) {
        call.reply.Status("NOEXAM");
        return;
    }
    const qint64 testId = *inserted;
    for (int i = 1; i <= pictureCount; ++i) {
        const QByteArray number = QByteArray::number(i);
        const QByteArray data = DecodeFileText(call.form.Bytes("GIF" + number));
        if (data.isEmpty())
            continue; // a picture the program could not read: counted, not sent
        Sql picture(call.db,
                    QStringLiteral("INSERT INTO test_pictures (account_id, test_id, number, name, data)"
                                   " VALUES (?, ?, ?, ?, ?)"),
                    {accountId, testId, i, BarePictureName(call.form.Text("GIFN" + number), i), data});
        if (!picture.Exec()) {
            call.reply.Status("NOEXAM");
            return;
        }
    }
    if (!StoreClasses(call.db, accountId, testId, call.form.Bytes("CLASSES")) || !tx.Commit()) {
        call.reply.Status("NOEXAM");
        return;
    }
    call.reply.Status("SUCCESS");
}

void PostGradebookInfo(ModeCall& call)
{
    const qint64 accountId = call.account.id;
    const QString number = call.form.Text("CIDNUM").trimmed();
    const QByteArray text = call.form.Bytes("GBOOKDATA");
    if (number.isEmpty() || text.isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    QStringList fields;
    const int fieldCount = qBound(0, call.form.Bytes("NF").trimmed().toInt(), 1000);
    for (int i = 1; i <= fieldCount; ++i)
        fields.append(
            call.form.Text("NF" + QByteArray::number(i)).replace(QLatin1Char('\n'), QLatin1Char(' ')));

    Transaction tx(call.db);
    Sql update(call.db,
               QStringLiteral("UPDATE gradebooks SET name = ?, id_name = ?, description = ?, text_form = ?,"
                              " student_fields = ?, edited_online = 0, updated_at = ?"
                              " WHERE account_id = ? AND class_number = ?"),
               {call.form.Text("CINFO1"), call.form.Text("CINFO2"), call.form.Text("CINFO3"), text,
                fields.join(QLatin1Char('\n')), NowText(), accountId, number});
    bool ok = update.Exec();
    if (ok && update.RowsAffected() == 0) {
        Sql insert(
            call.db,
            QStringLiteral("INSERT INTO gradebooks (account_id, class_number, name, id_name, description,"
                           " text_form, student_fields, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {accountId, number, call.form.Text("CINFO1"), call.form.Text("CINFO2"), call.form.Text("CINFO3"),
             text, fields.join(QLatin1Char('\n')), NowText()});
        ok = insert.Exec();
    }
    if (ok && call.form.Has("TESTDATA")) {
        // The gradebook carries its class's plan on every save: the newest
        // replaces the class's earlier one instead of piling up beside it.
        Sql earlier(call.db, QStringLiteral("DELETE FROM lessons WHERE account_id = ? AND class_number = ?"),
                    {accountId, number});
        Sql lesson(
            call.db,
            QStringLiteral("INSERT INTO lessons (account_id, class_number, plan, shared, classes, posted_at)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {accountId, number, call.form.Bytes("TESTDATA"), call.form.Bytes("TOSHARE"),
             call.form.Bytes("CLASSES"), NowText()});
        ok = earlier.Exec() && lesson.Exec();
    }
    call.reply.Status(ok && tx.Commit() ? "SUCCESS" : "NOTGOOD");
}

void PostAdminGradebook(ModeCall& call)
{
    const QByteArray text = call.form.Bytes("GBOOKDATA");
    if (text.isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    Transaction tx(call.db);
    Sql clear(call.db, QStringLiteral("DELETE FROM admin_lists WHERE account_id = ?"), {call.account.id});
    Sql insert(call.db,
               QStringLiteral("INSERT INTO admin_lists (account_id, text_form, updated_at) VALUES (?, ?, ?)"),
               {call.account.id, text, NowText()});
    call.reply.Status(clear.Exec() && insert.Exec() && tx.Commit() ? "SUCCESS" : "NOTGOOD");
}

void GetGradebook(ModeCall& call)
{
    const QString number = call.form.Text("GNUM").trimmed();
    Sql query(call.db,
              QStringLiteral("SELECT text_form FROM gradebooks WHERE account_id = ? AND class_number = ?"),
              {call.account.id, number});
    if (number.isEmpty() || !query.Exec() || !query.Next()) {
        call.reply.Message(
            QStringLiteral("The server holds no gradebook with the class number %1.").arg(number));
        return;
    }
    ReplyMergedText(call, query.Bytes(0));
}

void GetAdminFile(ModeCall& call)
{
    Sql query(call.db, QStringLiteral("SELECT text_form FROM admin_lists WHERE account_id = ?"),
              {call.account.id});
    if (!query.Exec() || !query.Next()) {
        call.reply.Message(
            QStringLiteral("No administrative class list has been posted for your account yet."));
        return;
    }
    ReplyMergedText(call, query.Bytes(0));
}

void PostReport(ModeCall& call)
{
    const QByteArray posting = call.form.Bytes("POSTREPORT");
    if (posting.isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    Sql insert(call.db,
               QStringLiteral("INSERT INTO reports (account_id, posting, posted_at) VALUES (?, ?, ?)"),
               {call.account.id, posting, NowText()});
    call.reply.Status(insert.Exec() ? "SUCCESS" : "NOTGOOD");
}

void PostLesson(ModeCall& call)
{
    const QByteArray plan = call.form.Bytes("TESTDATA");
    if (plan.isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    const QByteArray classes = call.form.Bytes("CLASSES");
    const auto list = ParseClassList(classes);
    Sql insert(
        call.db,
        QStringLiteral("INSERT INTO lessons (account_id, class_number, plan, shared, classes, posted_at)"
                       " VALUES (?, ?, ?, ?, ?, ?)"),
        {call.account.id, list.isEmpty() ? QString() : list.first().second, plan, call.form.Bytes("TOSHARE"),
         classes, NowText()});
    call.reply.Status(insert.Exec() ? "SUCCESS" : "NOTGOOD");
}

void SendToSupport(ModeCall& call)
{
    const QString message = call.form.Text("TMSG").left(kMaxSupportChars);
    if (message.trimmed().isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    Sql insert(
        call.db,
        QStringLiteral("INSERT INTO support_messages (account_id, from_email, subject, message, sent_at)"
                       " VALUES (?, ?, ?, ?, ?)"),
        {call.account.id, call.form.Text("FROMEMAIL"), call.form.Text("SUBJECT"), message, NowText()});
    call.reply.Status(insert.Exec() ? "SUCCESS" : "NOTGOOD");
}

namespace {

QString UndeliveredMailNotice(Database& db, qint64 accountId)
{
    Sql query(
        db,
        QStringLiteral("SELECT COUNT(*), MAX(id) FROM mail_messages WHERE account_id = ? AND attempts > 0"
                       " AND state = 'waiting'"),
        {accountId});
    if (!query.Exec() || !query.Next() || query.Int(0) == 0)
        return QString();
    const qint64 count = query.Int(0);
    Sql last(db, QStringLiteral("SELECT recipient, last_error FROM mail_messages WHERE id = ?"),
             {query.Int(1)});
    const QString reason = last.Exec() && last.Next()
                               ? last.Text(0) + QStringLiteral(": ") + last.Text(1).simplified().left(200)
                               : QString();
    return QStringLiteral(
               "%1 earlier message(s) could not be delivered yet; the mail server answered for %2.  "
               "The server keeps trying, and your account page lists each message.")
        .arg(count)
        .arg(reason);
}

} // namespace

void QueueEmails(ModeCall& call)
{
    const QByteArray messages = call.form.Bytes("SENDEMAILS");
    const QByteArray passwords = call.form.Bytes("SAVEPWU");
    const QByteArray results = call.form.Bytes("POSTRESULTS");
    if (messages.isEmpty() && passwords.isEmpty() && results.isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    const int count = int(messages.count(QByteArray("\x08---")));
    Sql insert(call.db,
               QStringLiteral(
                   "INSERT INTO mail_batches (account_id, messages, passwords, results, message_count, state,"
                   " queued_at) VALUES (?, ?, ?, ?, ?, 'queued', ?)"),
               {call.account.id, messages, passwords, results, count, NowText()});
    if (!insert.Exec()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    call.reply.Status("SUCCESS");
    // Delivery happens later; a relay that refused earlier messages is told
    // here, in the program, and not only on the account page.
    const QString undelivered = UndeliveredMailNotice(call.db, call.account.id);
    if (!undelivered.isEmpty())
        call.reply.Message(undelivered);
}

} // namespace Server
