/*
 * Holds the schema as an ordered list of migrations, each a list of SQL statements with {ID} and
 * {BLOB} placeholders. ForDialect turns one statement into SQLite or PostgreSQL form by textual
 * replacement. Migration n takes the database from n - 1 to n, so a list's position is its number,
 * and an earlier list may not be reordered or edited once applied. Changes go into a new list
 * appended at the end. Statements within a list run in their written order, so a table precedes
 * the indexes and references that name it.
 */
#include "schema.h"

namespace Server {

// The accounts table comes first, because the other tables reference accounts(id). Tables keyed by
// (account_id, name) or (account_id, class_number) refuse a second row with the same key for one
// account. Test pictures and test classes go with their test through ON DELETE CASCADE. Backup
// chunks are ordered by seq within their backup. Login tokens and web sessions are found by
// token_hash, never by plain token. Columns added later carry a DEFAULT, so rows written under
// earlier migrations stay valid.
const QList<QStringList>& Migrations()
{
    // Every row names the account that owns it; ids of one account are
    // never served to another (each query filters on account_id).
    static const QList<QStringList> kMigrations = {
        {
            // 1: accounts and everything a teacher posts.
            "CREATE TABLE accounts (id {ID}, name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL,"
            " full_name TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',"
            " addr1 TEXT NOT NULL DEFAULT '', addr2 TEXT NOT NULL DEFAULT '',"
            " addr3 TEXT NOT NULL DEFAULT '', addr4 TEXT NOT NULL DEFAULT '',"
            " school_name TEXT NOT NULL DEFAULT '', school_location TEXT NOT NULL DEFAULT '',"
            " recovery_question TEXT NOT NULL DEFAULT '', recovery_answer_hash TEXT NOT NULL DEFAULT '',"
            " last_exam_number BIGINT NOT NULL DEFAULT 0, enrollment_stamp BIGINT NOT NULL DEFAULT 0,"
            " created_at TEXT NOT NULL)",
            "CREATE TABLE tests (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " name TEXT NOT NULL, posting {BLOB} NOT NULL, classes {BLOB} NOT NULL,"
            " shared INTEGER NOT NULL DEFAULT 0, share_file {BLOB}, share_sgl TEXT NOT NULL DEFAULT '',"
            " share_ssu TEXT NOT NULL DEFAULT '', picture_count INTEGER NOT NULL DEFAULT 0,"
            " posted_at TEXT NOT NULL, UNIQUE (account_id, name))",
            "CREATE TABLE test_pictures (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " test_id BIGINT NOT NULL REFERENCES tests(id) ON DELETE CASCADE, number INTEGER NOT NULL,"
            " name TEXT NOT NULL, data {BLOB} NOT NULL)",
            "CREATE TABLE test_classes (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " test_id BIGINT NOT NULL REFERENCES tests(id) ON DELETE CASCADE, class_name TEXT NOT NULL,"
            " class_number TEXT NOT NULL)",
            "CREATE TABLE gradebooks (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " class_number TEXT NOT NULL, name TEXT NOT NULL DEFAULT '', id_name TEXT NOT NULL DEFAULT '',"
            " description TEXT NOT NULL DEFAULT '', text_form {BLOB} NOT NULL,"
            " student_fields TEXT NOT NULL DEFAULT '', edited_online INTEGER NOT NULL DEFAULT 0,"
            " updated_at TEXT NOT NULL, UNIQUE (account_id, class_number))",
            "CREATE TABLE reports (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " posting {BLOB} NOT NULL, posted_at TEXT NOT NULL)",
            "CREATE TABLE lessons (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " class_number TEXT NOT NULL DEFAULT '', plan {BLOB} NOT NULL, shared {BLOB} NOT NULL,"
            " classes {BLOB} NOT NULL, posted_at TEXT NOT NULL)",
            "CREATE TABLE backups (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " name TEXT NOT NULL, automatic INTEGER NOT NULL DEFAULT 0, manifest {BLOB} NOT NULL,"
            " archive {BLOB} NOT NULL, created_at TEXT NOT NULL)",
            "CREATE TABLE shared_files (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " sender_id BIGINT NOT NULL REFERENCES accounts(id), name TEXT NOT NULL,"
            " message TEXT NOT NULL, doc_type INTEGER NOT NULL, data {BLOB} NOT NULL,"
            " sent_at TEXT NOT NULL)",
            "CREATE TABLE admin_lists (account_id BIGINT PRIMARY KEY REFERENCES accounts(id),"
            " text_form {BLOB} NOT NULL, updated_at TEXT NOT NULL)",
            "CREATE TABLE support_messages (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " from_email TEXT NOT NULL, subject TEXT NOT NULL, message TEXT NOT NULL, sent_at TEXT NOT NULL)",
            "CREATE TABLE handins (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " exam_number BIGINT NOT NULL, test_name TEXT NOT NULL, student TEXT NOT NULL,"
            " student_password TEXT NOT NULL, inputs TEXT NOT NULL, responses TEXT NOT NULL,"
            " handed_date TEXT NOT NULL, handed_time TEXT NOT NULL, UNIQUE (account_id, exam_number))",
            "CREATE TABLE enrollments (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " class_number TEXT NOT NULL, name TEXT NOT NULL, label TEXT NOT NULL, field_values TEXT NOT "
            "NULL,"
            " created_at TEXT NOT NULL)",
            "CREATE TABLE mail_batches (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " messages {BLOB} NOT NULL, passwords {BLOB} NOT NULL, message_count INTEGER NOT NULL,"
            " state TEXT NOT NULL, queued_at TEXT NOT NULL)",
            "CREATE TABLE login_tokens (token_hash TEXT PRIMARY KEY,"
            " account_id BIGINT NOT NULL REFERENCES accounts(id), expires_at BIGINT NOT NULL)",
            "CREATE INDEX handins_account ON handins (account_id, exam_number)",
            "CREATE INDEX shared_files_account ON shared_files (account_id)",
            "CREATE INDEX backups_account ON backups (account_id)",
            "CREATE INDEX enrollments_account ON enrollments (account_id, id)",
        },
        {
            // 2: the exam results that come with a mail batch, for the
            // students' results pages.
            "ALTER TABLE mail_batches ADD COLUMN results {BLOB} NOT NULL DEFAULT ''",
        },
        {
            // 3: a test's pictures and classes found by the test, so that
            // replacing a test reads only its own rows; a class's plans.
            "CREATE INDEX test_pictures_test ON test_pictures (test_id)",
            "CREATE INDEX test_classes_test ON test_classes (test_id)",
            "CREATE INDEX lessons_class ON lessons (account_id, class_number)",
        },
        {
            // 4: the students' and parents' pages: sessions, failed logins,
            // answers as they are saved and handed in, and mail delivery.
            "CREATE TABLE web_sessions (token_hash TEXT PRIMARY KEY,"
            " account_id BIGINT NOT NULL REFERENCES accounts(id), role TEXT NOT NULL,"
            " class_number TEXT NOT NULL, student_id TEXT NOT NULL, name TEXT NOT NULL,"
            " password TEXT NOT NULL, form_key TEXT NOT NULL, expires_at BIGINT NOT NULL)",
            "CREATE TABLE web_login_failures (account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " login TEXT NOT NULL, failures INTEGER NOT NULL, wait_until BIGINT NOT NULL,"
            " PRIMARY KEY (account_id, login))",
            "CREATE TABLE web_attempts (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " test_name TEXT NOT NULL, class_number TEXT NOT NULL, student_id TEXT NOT NULL,"
            " answers TEXT NOT NULL, revision BIGINT NOT NULL DEFAULT 0, saved_at TEXT NOT NULL,"
            " exam_number BIGINT NOT NULL DEFAULT 0, handed_at TEXT NOT NULL DEFAULT '',"
            " UNIQUE (account_id, test_name, class_number, student_id))",
            "CREATE TABLE mail_messages (id {ID}, account_id BIGINT NOT NULL REFERENCES accounts(id),"
            " batch_id BIGINT NOT NULL, recipient TEXT NOT NULL, subject TEXT NOT NULL, body TEXT NOT NULL,"
            " state TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0, next_attempt BIGINT NOT NULL DEFAULT "
            "0,"
            " last_error TEXT NOT NULL DEFAULT '', sent_at TEXT NOT NULL DEFAULT '')",
            "CREATE INDEX mail_messages_due ON mail_messages (state, next_attempt)",
        },
        {
            // 5: backups of any size, kept in pieces so that neither storing
            // nor sending one holds it whole; older rows keep theirs inline.
            "ALTER TABLE backups ADD COLUMN archive_bytes BIGINT NOT NULL DEFAULT 0",
            "CREATE TABLE backup_chunks (backup_id BIGINT NOT NULL REFERENCES backups(id),"
            " seq INTEGER NOT NULL, data {BLOB} NOT NULL, PRIMARY KEY (backup_id, seq))",
        },
    };
    // The function-local static is built once, on first call, and the same list is returned every
    // time after.
    return kMigrations;
}

// Only these two placeholders differ between the dialects; every other part of a statement is
// shared text.
QString ForDialect(const QString& statement, bool postgres)
{
    QString out = statement;
    // "id {ID}" becomes "id BIGSERIAL PRIMARY KEY" for PostgreSQL and "id INTEGER PRIMARY KEY
    // AUTOINCREMENT" for SQLite. Either way each table gets an auto-numbered 64-bit key.
    out.replace(QLatin1String("{ID}"), postgres ? QLatin1String("BIGSERIAL PRIMARY KEY")
                                                : QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT"));
    // "data {BLOB}" becomes "data BYTEA" or "data BLOB". The ALTER in migration 2 with DEFAULT ''
    // passes through the same replacement.
    out.replace(QLatin1String("{BLOB}"), postgres ? QLatin1String("BYTEA") : QLatin1String("BLOB"));
    return out;
}

} // namespace Server
