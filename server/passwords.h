#pragma once

#include <QByteArray>
#include <QString>

// Account passwords are kept only as Argon2id hashes (libsodium's string
// form, salt and cost included). Checking a hash costs tens of milliseconds
// and much memory, so at most a few run at once, and a password that was
// checked is remembered for a while as a keyed digest (the key lives only
// in this process), which makes the program's many small requests cheap.
namespace Server {

bool InitPasswords();
QString HashPassword(const QByteArray& password);
// The stored hash and the password match.
bool VerifyPassword(const QString& hash, const QByteArray& password);

// A random token for the browser, as hex, and the digest it is stored as.
QString NewToken();
QString TokenDigest(const QString& token);

} // namespace Server
