/*
 * Reaches the system keychain through QtKeychain when MW_HAVE_KEYCHAIN is defined; without it,
 * every call reports that there is no keychain. Each job runs synchronously inside a local event
 * loop and is given five seconds. Whether a keychain exists is probed once, by reading a fixed
 * key, and the result is cached. Every write and read checks it first, so a missing keychain costs
 * only that one probe.
 */
#include "core/secretstore.h"

#ifdef MW_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

KeychainSecretStore::KeychainSecretStore(const QString& service) : m_service(service) {}

#ifdef MW_HAVE_KEYCHAIN
namespace {

// Runs a keychain job to its end; a keychain that does not answer within a
// few seconds counts as none.
bool RunJob(QKeychain::Job& job, QKeychain::Error* error)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // Auto-delete is off because the job lives on the caller's stack and must not delete itself
    // when it finishes.
    job.setAutoDelete(false);
    job.start();
    // A job that finished inside start() has already set the flag, so the loop is entered only
    // while the job is still running.
    if (!finished)
        loop.exec();
    if (!finished) {
        *error = QKeychain::OtherError;
        return false;
    }
    *error = job.error();
    return job.error() == QKeychain::NoError;
}

} // namespace

bool KeychainSecretStore::Available()
{
    if (m_available < 0) {
        // With no application object or no session bus address, no keychain is asked at all, and 0
        // is cached.
        if (!QCoreApplication::instance() || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            m_available = 0;
        } else {
            QKeychain::ReadPasswordJob job(m_service);
            job.setKey(QStringLiteral("availability-probe"));
            QKeychain::Error error = QKeychain::NoError;
            RunJob(job, &error);
            // EntryNotFound still proves that a keychain answered, so it counts as available just
            // like success.
            m_available = (error == QKeychain::NoError || error == QKeychain::EntryNotFound) ? 1 : 0;
        }
    }
    return m_available == 1;
}

bool KeychainSecretStore::Write(const QString& key, const QString& value)
{
    if (!Available())
        return false;
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(key);
    job.setTextData(value);
    QKeychain::Error error = QKeychain::NoError;
    return RunJob(job, &error);
}

QString KeychainSecretStore::Read(const QString& key)
{
    if (!Available())
        return QString();
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(key);
    QKeychain::Error error = QKeychain::NoError;
    return RunJob(job, &error) ? job.textData() : QString();
}
#else
bool KeychainSecretStore::Available()
{
    return false;
}
bool KeychainSecretStore::Write(const QString&, const QString&)
{
    return false;
}
QString KeychainSecretStore::Read(const QString&)
{
    return QString();
}
#endif
