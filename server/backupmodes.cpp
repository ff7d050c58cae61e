// Backups: kept in pieces of a megabyte, received from a spooled body and
// sent back in pieces, so that no archive is ever held whole.

#include "database.h"
#include "formrequest.h"
#include "modes.h"
#include "reply.h"
#include "spooledform.h"

namespace Server {

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;

// Stores the archive's bytes as numbered pieces of one backup, refusing more
// than `room` bytes in all.
class ChunkWriter
{
public:
    ChunkWriter(Database& db, qint64 backupId, qint64 room) : m_db(db), m_id(backupId), m_room(room) {}

    bool Add(const QByteArray& bytes)
    {
        m_total += bytes.size();
        if (m_total > m_room) {
            m_overRoom = true;
            return false;
        }
        m_pending += bytes;
        while (m_pending.size() >= kChunkBytes) {
            if (!Store(m_pending.left(kChunkBytes)))
                return false;
            m_pending.remove(0, kChunkBytes);
        }
        return true;
    }
    bool Finish() { return m_pending.isEmpty() || Store(std::exchange(m_pending, QByteArray())); }
    qint64 Total() const { return m_total; }
    bool OverRoom() const { return m_overRoom; }

private:
    bool Store(const QByteArray& chunk)
    {
        Sql insert(m_db, QStringLiteral("INSERT INTO backup_chunks (backup_id, seq, data) VALUES (?, ?, ?)"),
                   {m_id, m_seq++, chunk});
        return insert.Exec();
    }

    Database& m_db;
    qint64 m_id;
    qint64 m_room;
    qint64 m_seq = 0;
    qint64 m_total = 0;
    bool m_overRoom = false;
    QByteArray m_pending;
};

const QByteArray kSeparator = "-------------";

} // namespace

void PostBackup(ModeCall& call)
{
    const QByteArray manifest = DecodeFileText(call.form.Bytes("SDATA"));
    const bool automatic = call.form.Bytes("FNUM").trimmed() == "AUTO";
    QString name = call.form.Text("FNAME").trimmed();
    if (name.isEmpty())
        name = automatic ? QStringLiteral("AUTOBACK") : QStringLiteral("Backup");
    const LargeField* large = nullptr;
    if (call.spooled)
        if (auto found = call.spooled->large.constFind("TDATA"); found != call.spooled->large.constEnd())
            large = &*found;
    const QByteArray inlineArchive = large ? QByteArray() : DecodeFileText(call.form.Bytes("TDATA"));
    if (!large && inlineArchive.isEmpty()) {
        call.reply.Status("NOTGOOD");
        return;
    }
    auto refuse = [&call] { call.reply.Status("NOTGOOD"); };

    // Everything below is one transaction: a refused or broken backup
    // leaves no piece behind, and the last automatic one stays.
    Transaction tx(call.db);
    if (automatic) {
        // One automatic backup per account: the newest replaces the last.
        Sql oldChunks(call.db,
                      QStringLiteral("DELETE FROM backup_chunks WHERE backup_id IN"
                                     " (SELECT id FROM backups WHERE account_id = ? AND automatic = 1)"),
                      {call.account.id});
        Sql old(call.db, QStringLiteral("DELETE FROM backups WHERE account_id = ? AND automatic = 1"),
                {call.account.id});
        if (!oldChunks.Exec() || !old.Exec())
            return refuse();
    }
    Sql used(call.db,
             QStringLiteral("SELECT COALESCE(SUM(archive_bytes + LENGTH(archive)), 0) FROM backups"
                            " WHERE account_id = ?"),
             {call.account.id});
    if (!used.Exec() || !used.Next())
        return refuse();
    const qint64 cap = call.config.maxBackupBytes;
    Sql insert(
        call.db,
        QStringLiteral("INSERT INTO backups (account_id, name, automatic, manifest, archive, created_at)"
                       " VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
        {call.account.id, name, automatic ? 1 : 0, manifest, QByteArray(""), NowText()});
    const std::optional<qint64> id = insert.ReturnedId();
    if (!id)
        return refuse();

    ChunkWriter chunks(call.db, *id, cap - used.Int(0));
    auto add = [&chunks](const QByteArray& bytes) { return chunks.Add(bytes); };
    const bool stored =
        (large ? DecodeLargeFileText(*call.spooled->file, *large, add) : add(inlineArchive)) &&
        chunks.Finish();
    if (chunks.OverRoom()) {
        call.reply.Status("NOTGOOD");
        call.reply.Message(QStringLiteral("The backup is too large for this server: an account keeps at most "
                                          "%1 MB of backups, and this one would go past that.  Nothing was "
                                          "stored.")
                               .arg(cap / (1024 * 1024)));
        return;
    }
    if (!stored || chunks.Total() == 0)
        return refuse();
    Sql size(call.db, QStringLiteral("UPDATE backups SET archive_bytes = ? WHERE id = ?"),
             {chunks.Total(), *id});
    call.reply.Status(size.Exec() && tx.Commit() ? "SUCCESS" : "NOTGOOD");
}

void ListBackups(ModeCall& call)
{
    Sql query(call.db,
              QStringLiteral(
                  "SELECT id, name, automatic, created_at FROM backups WHERE account_id = ? ORDER BY id"),
              {call.account.id});
    QStringList lines;
    if (query.Exec()) {
        while (query.Next()) {
            lines << QString::fromLatin1(kSeparator) << QString::number(query.Int(0))
                  << query.Text(1) + QStringLiteral(" (") + query.Text(3).left(10) +
                         (query.Int(2) ? QStringLiteral(", automatic)") : QStringLiteral(")"));
        }
    }
    call.reply.ZoneOfTexts(lines);
}

void GetBackup(ModeCall& call)
{
    const QByteArray number = call.form.Bytes("FNUM").trimmed();
    std::optional<Sql> query;
    if (number == "AUTO") {
        query.emplace(call.db,
                      QStringLiteral("SELECT id, manifest, archive FROM backups WHERE account_id = ? AND"
                                     " automatic = 1 ORDER BY id DESC LIMIT 1"),
                      std::initializer_list<QVariant>{call.account.id});
    } else {
        query.emplace(
            call.db,
            QStringLiteral("SELECT id, manifest, archive FROM backups WHERE account_id = ? AND id = ?"),
            std::initializer_list<QVariant>{call.account.id, number.toLongLong()});
    }
    if (!query->Exec() || !query->Next()) {
        call.reply.Message(QStringLiteral("That backup is not on the server."));
        return;
    }
    // Fields split at TAB: 1 the manifest, 3 the archive, 5 the status. The
    // archive's pieces follow one by one; a reply cut short lacks the status.
    const qint64 id = query->Int(0);
    call.reply.Raw("\t" + PercentEncode(query->Bytes(1)) + "\t\r\n\t" + PercentEncode(query->Bytes(2)));
    Database& db = call.db;
    call.stream = [&db, id](const ReplyWriter& write) {
        for (qint64 seq = 0;; ++seq) {
            Sql chunk(db, QStringLiteral("SELECT data FROM backup_chunks WHERE backup_id = ? AND seq = ?"),
                      {id, seq});
            if (!chunk.Exec())
                return false;
            if (!chunk.Next())
                break;
            if (!write(PercentEncode(chunk.Bytes(0))))
                return false;
        }
        return write("\t\r\n\tSUCCESS\r\n\t");
    };
}

} // namespace Server
