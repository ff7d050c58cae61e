/*
 * Lets a test point a client at Base() and control the answer in advance. It does this through
 * reply, replyBody, queuedBodies, silent and announceLength. After the exchange the test reads the
 * recorded requests and the connection counters. Everything runs on the test's event loop, so the
 * test must let it spin before checking results.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A minimal HTTP/1.1 server on a free loopback port: it reads each request
// (head and Content-Length bytes of body), records it, and answers with the
// canned reply, or keeps silent.
class LocalHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray requestLine;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
    QByteArray replyBody;
    // Bodies for the next requests, one each, before replyBody is used.
    QList<QByteArray> queuedBodies;
    bool silent = false;
    bool announceLength = true; // false: the body ends when the connection closes
    QList<Request> requests;
    int connections = 0;
    int disconnections = 0;

    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port; Port() reads the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // The loop takes every pending connection, since one signal can stand for several.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnections; });
                // A socket is freed only after it disconnects, which happens after the reply below
                // or when the client closes.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    quint16 Port() const { return m_server.serverPort(); }
    QByteArray Base() const { return "http://127.0.0.1:" + QByteArray::number(Port()); }

private:
    void Read(QTcpSocket* socket)
    {
        // Data arrives in pieces, so each socket's bytes build up here until a full head and body
        // are present. Returning early keeps the partial buffer.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        // Splitting on LF and trimming removes the CR of each CRLF line.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        request.requestLine = lines.value(0).trimmed();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        // Without a Content-Length header the length is 0, so the request counts as complete at
        // the end of its head.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        // The buffer is dropped once a request is complete, so the map holds only unfinished
        // requests.
        m_buffers.remove(socket);
        requests.append(request);
        if (silent)
            return;
        // Queued bodies are used first, in order, one per request; after that every reply uses
        // replyBody.
        const QByteArray replyBody = queuedBodies.isEmpty() ? this->replyBody : queuedBodies.takeFirst();
        const QByteArray lengthLine = announceLength
                                          ? "Content-Length: " + QByteArray::number(replyBody.size()) + "\r\n"
                                          : QByteArray();
        socket->write(reply + lengthLine + "Connection: close\r\n\r\n" + replyBody);
        // The reply says Connection: close, and the socket closes after writing. Without a length
        // line, that close is what ends the body.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};
