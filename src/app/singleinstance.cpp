#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A hand-over is "MWHO", the payload length (both big-endian 32-bit) and the
// UTF-8 paths separated by NUL, which no path contains. The answer is "OK".
constexpr quint32 kMagic = 0x4d57484f;
constexpr int kHeaderSize = 8;
constexpr quint32 kMaxPayload = 1 << 20;
const QByteArray kAnswer = QByteArrayLiteral("OK");

QString UserKey()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

QByteArray Frame(const QStringList& files)
{
    const QByteArray payload = files.join(QChar(0)).toUtf8();
    QByteArray message(kHeaderSize, '\0');
    qToBigEndian(kMagic, message.data());
    qToBigEndian(quint32(payload.size()), message.data() + 4);
    return message + payload;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder)
    : m_folder(QDir(dataFolder).absolutePath()),
      m_lock(QDir(dataFolder).filePath(QStringLiteral("markwright.lock")))
{
    // A running program never refreshes its lock, so age says nothing:
    // only a holder that no longer runs makes the lock stale.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("markwright.lock"));
}

QString SingleInstance::ServerName(const QString& dataFolder)
{
    QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir(dataFolder).absolutePath();
    const QByteArray key = UserKey().toUtf8() + '\0' + canonical.toUtf8();
    const QString name =
        QStringLiteral("markwright-") +
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
    // The runtime folder belongs to the user alone; without one the socket
    // goes to the shared temporary folder, readable by its owner only.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name);
    return name;
}

QString SingleInstance::Holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("an unknown program");
    return QStringLiteral("process %1 on %2").arg(pid).arg(host);
}

SingleInstance::Outcome SingleInstance::Start(const QStringList& files, int answerTimeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    bool junkRemoved = false;
    for (;;) {
        if (m_lock.tryLock(0)) {
            if (!Listen())
                m_problem = QStringLiteral("Other starts on this data folder cannot reach this one: ") +
                            m_server.errorString();
            return Outcome::Running;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_problem = m_lock.error() == QLockFile::PermissionError
                            ? QStringLiteral("The data folder cannot be written, so it is not locked.")
                            : QStringLiteral("The lock file %1 could not be made.").arg(LockFilePath());
            return Outcome::Unlocked;
        }
        if (timedOut) {
            // A lock file that names no program (cut short by a crash while
            // it was written) would otherwise shut the folder for good.
            qint64 pid = 0;
            QString host;
            QString application;
            if (!junkRemoved && !m_lock.getLockInfo(&pid, &host, &application) &&
                m_lock.removeStaleLockFile()) {
                junkRemoved = true;
                continue;
            }
            return Outcome::NoAnswer;
        }
        const int left = answerTimeoutMs - int(clock.elapsed());
        if (left > 0 && SendFiles(files, left))
            return Outcome::HandedOver;
        // One more look at the lock once the time is up: a holder that was
        // closing did not answer, but has let the folder go.
        if (clock.elapsed() >= answerTimeoutMs) {
            timedOut = true;
            continue;
        }
        // The holder has just started and does not listen yet, or has just
        // ended and its lock is about to go.
        QThread::msleep(100);
    }
}

bool SingleInstance::SendFiles(const QStringList& files, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return std::max(0, timeoutMs - int(clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(ServerName(m_folder));
    if (!socket.waitForConnected(left()))
        return false;
    socket.write(Frame(files));
    if (!socket.waitForBytesWritten(left()))
        return false;
    while (socket.bytesAvailable() < kAnswer.size() && socket.state() == QLocalSocket::ConnectedState &&
           left() > 0)
        socket.waitForReadyRead(left());
    return socket.read(kAnswer.size()) == kAnswer;
}

bool SingleInstance::Listen()
{
    const QString name = ServerName(m_folder);
    // A socket left by a program that died; whoever holds the lock owns the name.
    QLocalServer::removeServer(name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name))
        return false;
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
            Receive(socket);
        }
    });
    return true;
}

void SingleInstance::Receive(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kHeaderSize)
        return;
    const QByteArray header = socket->peek(kHeaderSize);
    const quint32 magic = qFromBigEndian<quint32>(header.constData());
    const quint32 length = qFromBigEndian<quint32>(header.constData() + 4);
    if (magic != kMagic || length > kMaxPayload) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + qint64(length))
        return;
    socket->read(kHeaderSize);
    const QString payload = QString::fromUtf8(socket->read(length));
    QStringList files;
    if (!payload.isEmpty())
        files = payload.split(QChar(0));
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    // Opening the files may show modal windows; the socket is done first.
    QTimer::singleShot(0, this, [this, files] { Deliver(files); });
}

void SingleInstance::Deliver(const QStringList& files)
{
    if (m_handler)
        m_handler(files);
    else
        m_waiting.append(files);
}

void SingleInstance::SetHandler(Handler handler)
{
    m_handler = std::move(handler);
    if (!m_handler)
        return;
    const QList<QStringList> waiting = std::exchange(m_waiting, {});
    for (const QStringList& files : waiting)
        m_handler(files);
}
