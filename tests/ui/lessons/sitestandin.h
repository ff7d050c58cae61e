/*
 * A loopback HTTP server that answers each request from a table of paths. Each connection's bytes
 * gather in a heap buffer owned by that socket until the headers and the Content-Length body are
 * complete. Read then logs the request, writes a reply from answers (or 404 "not here") and closes
 * the connection. Disconnecting frees the buffer and schedules the socket for deletion. Base gives
 * the URL that the program under test is pointed at.
 */
#pragma once

// A small HTTP server on a free loopback port standing in for the outside
// lesson-plan site: it answers each request from a table of paths and keeps
// what was asked.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

struct SiteStandIn : QObject
{
    struct Answer
    {
        int status = 200;
        QByteArray body;
    };
    QTcpServer server;
    QMap<QByteArray, Answer> answers; // by path
    QList<QByteArray> requests;       // "METHOD path" and the body after a blank

    SiteStandIn()
    {
        // No port is given, so the system picks a free one, which Base reads back from serverPort.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, buffer] { Read(*socket, *buffer); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }

    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    void Read(QTcpSocket& socket, QByteArray& buffer)
    {
        buffer += socket.readAll();
        // Until the blank line that ends the headers has arrived, the method waits for more data.
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray header = buffer.left(headerEnd);
        int length = 0;
        for (const QByteArray& line : header.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        // Waits until the whole body is in; with headerEnd 100 and length 20, that is 124 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> first = header.left(header.indexOf('\r')).split(' ');
        const QByteArray path = first.value(1);
        // Stored as "METHOD path", a blank line, then the body.
        requests << first.value(0) + ' ' + path + "\n\n" + buffer.mid(headerEnd + 4, length);
        buffer.clear();
        const Answer answer = answers.value(path, Answer{404, "not here"});
        socket.write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Type: text/html\r\n" +
                     "Content-Length: " + QByteArray::number(answer.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + answer.body);
        socket.disconnectFromHost();
    }
};
