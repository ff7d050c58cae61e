#pragma once

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <functional>

class QLocalSocket;

// One running program per data folder: two programs on one folder would
// each save over the other's work. The first start takes a lock file inside
// the folder and listens on a local socket named after the folder and the
// user; a later start on the same folder sends its files there, and the
// first program comes to the front and opens them. A lock left behind by a
// program that died is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Running,    // this program holds the folder
        HandedOver, // another program holds it and took the files
        NoAnswer,   // another program holds it and did not answer in time
        Unlocked,   // no lock could be made (the folder cannot be written); runs without one
    };

    explicit SingleInstance(const QString& dataFolder);
    ~SingleInstance() override;

    // Takes the lock, or hands the files (absolute paths) to the program
    // that holds it. The folder must exist.
    Outcome Start(const QStringList& files, int answerTimeoutMs = 5000);

    // Called with the files of every later start (possibly none: the window
    // only comes to the front). Hand-overs that arrived before there was a
    // handler are given to it when it is set.
    using Handler = std::function<void(const QStringList& files)>;
    void SetHandler(Handler handler);

    QString LockFilePath() const;
    // Who holds the folder, for the messages of HandedOver and NoAnswer:
    // "process 1234 on host-name".
    QString Holder() const;
    // Why there is no lock (Unlocked), or why the hand-over cannot be
    // received (Running without a server).
    const QString& Problem() const { return m_problem; }

    // The socket of a data folder: a hash of its canonical path and the
    // user, inside the user's runtime folder when there is one.
    static QString ServerName(const QString& dataFolder);

private:
    bool Listen();
    bool SendFiles(const QStringList& files, int timeoutMs);
    void Receive(QLocalSocket* socket);
    void Deliver(const QStringList& files);

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
    Handler m_handler;
    QList<QStringList> m_waiting;
    QString m_problem;
};
