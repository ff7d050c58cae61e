#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The marked regions of a reply body. Anywhere in the body:
//   message:   BEL, lines, BEL
//   command:   ACK, name, BEL, argument, BEL
//   data zone: TAB, lines, TAB
// Lines end with CR, LF, CR LF or LF CR; two equal line-end bytes in a row
// end two lines. Text of messages and commands is read as Windows-1252.
namespace Net {

// One thing the reply asks of the program, in the order of the body.
struct ReplyEvent
{
    enum class Kind { Message, Command };
    Kind kind = Kind::Message;
    // Message: the first complete line of the whole reply becomes the
    // window's link (caption and address); the other lines are its text.
    QString link;
    QStringList lines;
    // Command: its name and the text after the last line end of its block
    // (complete lines inside a command block are message lines).
    QString name;
    QString argument;

    bool operator==(const ReplyEvent&) const = default;
};

// The messages to show and commands to run, in order. A message is shown
// when its block closes (or at the end of the body) if the window received
// any line since it was last shown; a command runs when its block closes, so
// a command cut off by the end of the body never runs.
QList<ReplyEvent> ParseReply(const QByteArray& body);

// The lines of all data zones, and how many TABs the body holds. A zone
// that closes after text without a line end still gives that text as its
// last line.
struct ReplyData
{
    QList<QByteArray> lines;
    int tabs = 0;

    bool HasZone() const { return tabs > 0; }
    // Every zone that was opened was closed again: the reply was not cut.
    bool Complete() const { return tabs > 0 && tabs % 2 == 0; }
};
ReplyData ReadReplyData(const QByteArray& body);
// The lines of each data zone that was closed, zone by zone.
QList<QList<QByteArray>> ReadReplyZones(const QByteArray& body);

// The first data-zone line that equals one of the tokens exactly; empty when
// none does.
QString FindReplyToken(const QByteArray& body, const QStringList& tokens);

// Writes the data-zone lines (each ending with CR LF) to the file in one
// atomic step. Nothing is written unless every zone was closed: a cut reply
// leaves the file as it was.
Status SaveReplyData(const QByteArray& body, const QString& path);
// Appends the data-zone lines to the file (created when missing) in one
// atomic step, with the same guard against cut replies. A reply without a
// data zone appends nothing.
Status AppendReplyData(const QByteArray& body, const QString& path);

} // namespace Net
