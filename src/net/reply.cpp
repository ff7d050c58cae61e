/*
 * Reads the parts of a server reply body. ParseReply walks the bytes once: it switches in and out
 * of BEL blocks and collects ACK-named commands, while a Window gathers message lines until each
 * block closes. The data functions walk the body toggling on TAB and collect the lines of each
 * zone. All of them use LineSplitter to break lines. Message and command text is decoded as
 * Windows-1252, but data-zone lines stay raw bytes. The save functions write only when the TAB
 * count shows every opened zone was closed.
 */
#include "net/reply.h"

#include "core/safefile.h"
#include "core/textcodec.h"

#include <QFile>

namespace Net {

namespace {

constexpr char kAck = 6;
constexpr char kBel = 7;
constexpr char kTab = 9;

// Splits a stream of bytes into lines. A line-end byte directly after a
// different one belongs to the same line end (CR LF, LF CR).
class LineSplitter
{
public:
    // True when the byte completed a line, which is then in line.
    bool Feed(char b, QByteArray& line)
    {
        if (b == '\r' || b == '\n') {
            // A line-end byte right after a different one finishes that same line end and is
            // dropped, and m_lastEnd is cleared so the next end byte starts a new line. For
            // example, "a\r\n\r\n" gives "a" and then an empty line.
            if (m_lastEnd != 0 && m_lastEnd != b) {
                m_lastEnd = 0;
                return false;
            }
            m_lastEnd = b;
            line = m_current;
            m_current.clear();
            return true;
        }
        m_lastEnd = 0;
        m_current.append(b);
        return false;
    }
    // The text after the last line end, and a fresh start.
    QByteArray TakePending()
    {
        // Clearing m_lastEnd as well means a CR before a block or zone boundary never pairs with
        // an LF after it.
        QByteArray pending = m_current;
        m_current.clear();
        m_lastEnd = 0;
        return pending;
    }

private:
    QByteArray m_current;
    char m_lastEnd = 0;
};

QString Text(const QByteArray& bytes)
{
    return TextCodec::DecodeCp1252(bytes.constData(), bytes.size());
}

// The message window between two showings.
struct Window
{
    bool linkTaken = false;
    ReplyEvent shown;
    bool received = false;

    void AddLine(const QByteArray& line)
    {
        // linkTaken is never reset, so only the first line of the whole reply becomes a link.
        // Because shown is reset after each showing, later messages carry an empty link.
        if (!linkTaken) {
            linkTaken = true;
            shown.link = Text(line);
        } else {
            shown.lines.append(Text(line));
        }
        received = true;
    }
    void ShowIfReceived(QList<ReplyEvent>& events)
    {
        if (received)
            events.append(shown);
        shown = ReplyEvent();
        received = false;
    }
};

QByteArray JoinedLines(const ReplyData& data)
{
    QByteArray out;
    for (const QByteArray& line : data.lines)
        out.append(line).append("\r\n");
    return out;
}

const QString kNoData = QStringLiteral("data not retrieved...");

} // namespace

QList<ReplyEvent> ParseReply(const QByteArray& body)
{
    QList<ReplyEvent> events;
    Window window;
    LineSplitter splitter;
    QByteArray name;
    bool readingName = false;
    bool inBlock = false;
    QByteArray line;
    for (const char b : body) {
        // After an ACK, every byte up to the next BEL is the command name. That BEL then falls
        // through to the BEL handling below and opens the command's block. For example, ACK "RUN1"
        // BEL "x" BEL gives command RUN1 with argument "x".
        if (readingName) {
            if (b != kBel) {
                name.append(b);
                continue;
            }
            readingName = false;
        } else if (b == kAck) {
            readingName = true;
            name.clear();
            continue;
        }
        if (b == kBel) {
            const QByteArray pending = splitter.TakePending();
            // A closing BEL with a name pending makes a command whose argument is the text after
            // the last line end; any complete lines before it already went to the window. An
            // opening BEL finds pending empty, because bytes outside a block are never fed to the
            // splitter.
            if (inBlock && !name.isEmpty()) {
                ReplyEvent command;
                command.kind = ReplyEvent::Kind::Command;
                command.name = Text(name);
                command.argument = Text(pending);
                events.append(command);
                name.clear();
            } else if (inBlock) {
                if (!pending.isEmpty())
                    window.AddLine(pending);
                window.ShowIfReceived(events);
            }
            inBlock = !inBlock;
            continue;
        }
        if (inBlock && splitter.Feed(b, line))
            window.AddLine(line);
    }
    // If the body ends inside a message block, its trailing text is still shown. An unclosed
    // command block, whose name is still set, is dropped.
    if (inBlock && name.isEmpty()) {
        const QByteArray pending = splitter.TakePending();
        if (!pending.isEmpty())
            window.AddLine(pending);
    }
    window.ShowIfReceived(events);
    return events;
}

ReplyData ReadReplyData(const QByteArray& body)
{
    ReplyData data;
    LineSplitter splitter;
    bool inZone = false;
    QByteArray line;
    for (const char b : body) {
        // Every TAB is counted. A closing TAB adds any text left without a line end as the zone's
        // last line: TAB "a" CR LF "b" TAB gives lines "a" and "b" with tabs 2.
        if (b == kTab) {
            ++data.tabs;
            const QByteArray pending = splitter.TakePending();
            if (inZone && !pending.isEmpty())
                data.lines.append(pending);
            inZone = !inZone;
        } else if (inZone && splitter.Feed(b, line)) {
            data.lines.append(line);
        }
    }
    return data;
}

QList<QList<QByteArray>> ReadReplyZones(const QByteArray& body)
{
    QList<QList<QByteArray>> zones;
    QList<QByteArray> current;
    LineSplitter splitter;
    bool inZone = false;
    QByteArray line;
    for (const char b : body) {
        if (b == kTab) {
            const QByteArray pending = splitter.TakePending();
            // Only closed zones are kept. The lines of a last zone that is never closed are
            // dropped, and an empty zone gives an empty list.
            if (inZone) {
                if (!pending.isEmpty())
                    current.append(pending);
                zones.append(current);
                current.clear();
            }
            inZone = !inZone;
        } else if (inZone && splitter.Feed(b, line)) {
            current.append(line);
        }
    }
    return zones;
}

QString FindReplyToken(const QByteArray& body, const QStringList& tokens)
{
    for (const QByteArray& line : ReadReplyData(body).lines)
        for (const QString& token : tokens)
            if (line == token.toLatin1())
                return token;
    return QString();
}

Status SaveReplyData(const QByteArray& body, const QString& path)
{
    const ReplyData data = ReadReplyData(body);
    // Complete needs at least one TAB and an even count, so a body with three TABs fails and the
    // file stays as it was.
    if (!data.Complete())
        return Status::Failure(kNoData);
    if (!SafeFile::WriteAtomically(path, JoinedLines(data)))
        return Status::Failure(QStringLiteral("Error trying to save data to ") + path);
    return Status::Success();
}

Status AppendReplyData(const QByteArray& body, const QString& path)
{
    const ReplyData data = ReadReplyData(body);
    // With no TAB at all, nothing is written and the call still succeeds.
    if (!data.HasZone())
        return Status::Success();
    if (!data.Complete())
        return Status::Failure(kNoData);
    const QString failure = QStringLiteral("Error trying to save test data.");
    QByteArray bytes;
    QFile existing(path);
    // The old contents are read in full and written back with the new lines after them in one
    // atomic write. A missing file starts empty; a file that exists but cannot be opened fails
    // with nothing written.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return Status::Failure(failure);
        bytes = existing.readAll();
        existing.close();
    }
    if (!SafeFile::WriteAtomically(path, bytes + JoinedLines(data)))
        return Status::Failure(failure);
    return Status::Success();
}

} // namespace Net
