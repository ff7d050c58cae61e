#pragma once

// A small SMTP server on loopback that keeps what it receives, or refuses
// every recipient as a relay that does not know the sender would.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

struct ReceivedMail
{
    QByteArray from;
    QList<QByteArray> to;
    QByteArray data;
};

class SmtpSink
{
public:
    explicit SmtpSink(bool refuseRecipients = false);
    ~SmtpSink();
    int Port() const { return m_port; }
    QList<ReceivedMail> Mails();
    // Waits until `count` mails arrived or the time is up.
    bool WaitFor(int count, int milliseconds);
    int Connections() const { return m_connections; }

private:
    void Serve();
    void Session(int fd);

    int m_listen = -1;
    int m_port = 0;
    bool m_refuse;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    QList<ReceivedMail> m_mails;
    std::thread m_thread;
};
