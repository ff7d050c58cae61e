// Feeds arbitrary bytes to the reply parsers: the messages and commands,
// the data zones (all together and zone by zone), the status tokens, the
// shared-file list and the percent decoding of received data. No crash, no
// hang, and the zone readers agree with each other.

#include "net/encoding.h"
#include "net/onlinereplies.h"
#include "net/reply.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<Net::ReplyEvent> events = Net::ParseReply(body);
    for (const Net::ReplyEvent& event : events)
        if (event.kind == Net::ReplyEvent::Kind::Command && event.name.isEmpty())
            std::abort(); // a command always has its name
    const Net::ReplyData all = Net::ReadReplyData(body);
    const QList<QList<QByteArray>> zones = Net::ReadReplyZones(body);
    qsizetype zoneLines = 0;
    for (const QList<QByteArray>& zone : zones)
        zoneLines += zone.size();
    // The closed zones' lines are among all the lines.
    if (zoneLines > all.lines.size() || zones.size() * 2 > all.tabs)
        std::abort();
    Net::FindReplyToken(body,
                        {QStringLiteral("SUCCESS"), QStringLiteral("SUCCESS2"), QStringLiteral("BADACCESS")});
    for (const Net::SharedFile& file : Net::ParseSharedFileList(body))
        if (file.type < 1 || file.type > 4 || file.number <= 0)
            std::abort();
    const QByteArray decoded = Net::DecodePercent(body);
    if (decoded.size() > body.size())
        std::abort();
    return 0;
}
