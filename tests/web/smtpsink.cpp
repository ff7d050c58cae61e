/*
 * Runs a small SMTP server on a loopback port the kernel picks, in a background thread, so tests
 * can read back what a relay received. The constructor binds, listens and starts Serve, which
 * takes one connection at a time and hands it to Session. Session reads commands line by line and
 * appends each finished message to m_mails under m_mutex, which Mails and WaitFor read from the
 * test's thread. The destructor sets m_stop, which the 100 ms accept poll and the 5 s session poll
 * notice, and joins the thread before closing the listening socket.
 */
#include "smtpsink.h"

#include <QElapsedTimer>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Adds CRLF and reports success only if one send took the whole line. MSG_NOSIGNAL turns a peer
// that hung up into an error return instead of SIGPIPE. Every caller ignores the result.
bool SendLine(int fd, const QByteArray& line)
{
    const QByteArray out = line + "\r\n";
    return ::send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL) == out.size();
}

} // namespace

SmtpSink::SmtpSink(bool refuseRecipients) : m_refuse(refuseRecipients)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port. getsockname then reads the chosen port back into
    // m_port, which Port() reports.
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

SmtpSink::~SmtpSink()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

// Sessions run one after another on this thread, so a second client waits in the backlog of 16
// until the first session returns.
void SmtpSink::Serve()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            continue;
        // Counts every accepted connection, including those whose recipients are later refused.
        // This lets a test prove the server at least tried.
        ++m_connections;
        Session(fd);
        ::close(fd);
    }
}

void SmtpSink::Session(int fd)
{
    SendLine(fd, "220 sink ESMTP");
    QByteArray buffer;
    ReceivedMail mail;
    bool inData = false;
    while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        buffer.append(chunk, n);
        // One recv may carry several commands or a whole message, so this loop keeps taking
        // complete pieces from the buffer until only a partial line is left.
        for (;;) {
            if (inData) {
                // A message ends at CRLF "." CRLF. For "Hi\r\n.\r\n", end is 2, so data is
                // "Hi\r\n" and the buffer resumes after the five terminator bytes.
                const qsizetype end = buffer.indexOf("\r\n.\r\n");
                if (end < 0)
                    break;
                mail.data = buffer.left(end + 2);
                buffer = buffer.mid(end + 5);
                inData = false;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_mails.append(mail);
                }
                mail = ReceivedMail();
                SendLine(fd, "250 kept");
                continue;
            }
            const qsizetype end = buffer.indexOf("\r\n");
            if (end < 0)
                break;
            const QByteArray line = buffer.left(end);
            buffer = buffer.mid(end + 2);
            // Only the first four letters pick the command. For "MAIL FROM:<a@b>", mid(10) skips
            // the ten characters "MAIL FROM:" and keeps "<a@b>". For RCPT, mid(8) skips "RCPT
            // TO:".
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO" || verb == "HELO")
                SendLine(fd, "250 sink");
            else if (verb == "MAIL")
                mail.from = line.mid(10).trimmed(), SendLine(fd, "250 ok");
            else if (verb == "RCPT") {
                // In refusing mode every RCPT gets 550 and no recipient is recorded.
                if (m_refuse) {
                    SendLine(fd, "550 relay not permitted");
                } else {
                    mail.to.append(line.mid(8).trimmed());
                    SendLine(fd, "250 ok");
                }
            } else if (verb == "DATA") {
                inData = true;
                SendLine(fd, "354 go on");
            } else if (verb == "QUIT") {
                SendLine(fd, "221 bye");
                return;
            } else if (verb == "RSET" || verb == "NOOP") {
                SendLine(fd, "250 ok");
            } else {
                SendLine(fd, "502 not here");
            }
        }
    }
}

QList<ReceivedMail> SmtpSink::Mails()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mails;
}

// Polls every 50 ms. The last check after the deadline still counts a mail that arrived during the
// final sleep.
bool SmtpSink::WaitFor(int count, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (Mails().size() >= count)
            return true;
        QThread::msleep(50);
    }
    return Mails().size() >= count;
}
