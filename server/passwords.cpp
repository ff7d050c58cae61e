/*
 * Passwords are hashed and checked with libsodium's Argon2id, and random browser tokens are made
 * along with the digests they are stored under. Every hash run holds one of two semaphore slots. A
 * successful check is cached for ten minutes as a digest keyed with a per-process random key, so
 * repeat checks skip Argon2. InitPasswords must run first, because it starts libsodium and fills
 * that key.
 */
#include "passwords.h"

#include <QHash>
#include <QMutex>
#include <chrono>
#include <semaphore>
#include <sodium.h>

namespace Server {

namespace {

// Two slots, so at most two Argon2 runs at once; 64 is only the semaphore's ceiling.
std::counting_semaphore<64> g_hashSlots(2);
unsigned char g_cacheKey[crypto_generichash_KEYBYTES];

struct Remembered
{
    QString hash;
    QByteArray digest;
    std::chrono::steady_clock::time_point until;
};

QMutex g_cacheMutex;
QHash<QString, Remembered> g_cache;
constexpr auto kRemember = std::chrono::minutes(10);
// When the cache is full it is emptied entirely rather than trimmed, and the entry being added
// goes into the empty cache.
constexpr int kMaxRemembered = 100000;

// The zero byte separates the hash text from the password, so the two cannot run together into the
// same input.
QByteArray Digest(const QString& hash, const QByteArray& password)
{
    QByteArray out(crypto_generichash_BYTES, '\0');
    const QByteArray input = hash.toUtf8() + '\0' + password;
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char*>(input.constData()), size_t(input.size()),
                       g_cacheKey, sizeof g_cacheKey);
    return out;
}

class SlotGuard
{
public:
    SlotGuard() { g_hashSlots.acquire(); }
    ~SlotGuard() { g_hashSlots.release(); }
};

} // namespace

bool InitPasswords()
{
    if (sodium_init() < 0)
        return false;
    randombytes_buf(g_cacheKey, sizeof g_cacheKey);
    return true;
}

QString HashPassword(const QByteArray& password)
{
    char out[crypto_pwhash_STRBYTES];
    SlotGuard slot;
    if (crypto_pwhash_str_alg(out, password.constData(), size_t(password.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& hash, const QByteArray& password)
{
    if (hash.isEmpty())
        return false;
    const QByteArray digest = Digest(hash, password);
    const auto now = std::chrono::steady_clock::now();
    {
        QMutexLocker lock(&g_cacheMutex);
        const auto it = g_cache.constFind(hash);
        // A hit needs the same stored hash, an unexpired entry and an equal keyed digest.
        // sodium_memcmp compares in constant time.
        if (it != g_cache.constEnd() && it->until > now &&
            sodium_memcmp(it->digest.constData(), digest.constData(), size_t(digest.size())) == 0)
            return true;
    }
    const QByteArray stored = hash.toLatin1();
    bool ok = false;
    {
        SlotGuard slot;
        ok = crypto_pwhash_str_verify(stored.constData(), password.constData(), size_t(password.size())) == 0;
    }
    if (ok) {
        QMutexLocker lock(&g_cacheMutex);
        if (g_cache.size() >= kMaxRemembered)
            g_cache.clear();
        g_cache.insert(hash, Remembered{hash, digest, now + kRemember});
    }
    return ok;
}

QString NewToken()
{
    // 24 random bytes become 48 hex characters.
    unsigned char bytes[24];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return QString::fromLatin1(hex);
}

// Unkeyed, unlike the cache digest, so the same token gives the same digest in any process and
// stored rows stay findable.
QString TokenDigest(const QString& token)
{
    unsigned char out[crypto_generichash_BYTES];
    const QByteArray bytes = token.toLatin1();
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       size_t(bytes.size()), nullptr, 0);
    char hex[sizeof out * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return QString::fromLatin1(hex);
}

} // namespace Server
