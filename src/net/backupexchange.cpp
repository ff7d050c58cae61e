#include "net/backupexchange.h"

#include "core/settings.h"
#include "core/textutil.h"
#include "net/encoding.h"
#include "net/reply.h"

#include <QFile>

namespace Net {

namespace {

// Percent-decodes one field into the file in chunks, so a large archive is
// never held twice. A chunk never ends inside a "%XX".
bool WriteDecoded(QFile& file, const QByteArray& body, qsizetype begin, qsizetype end)
{
    constexpr qsizetype kChunk = 1 << 20;
    qsizetype at = begin;
    while (at < end) {
        qsizetype stop = std::min(end, at + kChunk);
        while (stop < end && (body[stop - 1] == '%' || (stop - 2 >= at && body[stop - 2] == '%')))
            ++stop;
        const QByteArray bytes = DecodePercent(QByteArray::fromRawData(body.constData() + at, stop - at));
        if (file.write(bytes) != bytes.size())
            return false;
        at = stop;
    }
    return true;
}

} // namespace

QString PostBackupRequest(const globalsetuptype& settings, const QString& backupName,
                          const QByteArray& archive, const QByteArray& manifest, bool automatic)
{
    FormRequest request(QStringLiteral("PBACK"));
    request.AddCredentials(settings);
    request.AddEncoded(QStringLiteral("TDATA"), EncodeFileText(archive));
    request.AddEncoded(QStringLiteral("SDATA"), EncodeFileText(manifest));
    request.Add(QStringLiteral("FNAME"), backupName);
    if (automatic)
        request.AddEncoded(QStringLiteral("FNUM"), QStringLiteral("AUTO"));
    return request.Text();
}

QString BackupListRequest(const globalsetuptype& settings)
{
    return FormRequest(QStringLiteral("GETRLIST")).AddCredentials(settings).Text();
}

QString GetBackupRequest(const globalsetuptype& settings, const QString& number)
{
    return FormRequest(QStringLiteral("GETRFILE"))
        .AddCredentials(settings)
        .AddEncoded(QStringLiteral("FNUM"), number.isEmpty() ? QStringLiteral("AUTO") : number)
        .Text();
}

QList<ServerBackup> ParseBackupList(const QByteArray& body)
{
    QList<ServerBackup> backups;
    int line = -1; // before the first separator
    for (const QByteArray& raw : ReadReplyData(body).lines) {
        const QByteArray text = raw.trimmed();
        if (text == "-------------") {
            line = 0;
            continue;
        }
        if (line < 0)
            continue;
        ++line;
        if (line == 1)
            backups.append({ToIntLoose(QString::fromLatin1(text)), QString()});
        else if (line == 2)
            backups.last().name = QString::fromUtf8(raw).trimmed();
    }
    return backups;
}

QByteArray BeforeFirstTab(const QByteArray& body)
{
    const qsizetype tab = body.indexOf('\t');
    return tab < 0 ? body : body.left(tab);
}

Status ReceiveBackupFiles(const QByteArray& body, const QString& manifestPath, const QString& archivePath)
{
    // Field boundaries: field n runs from after the n-th TAB to the next.
    QList<qsizetype> tabs;
    for (qsizetype at = body.indexOf('\t'); at >= 0 && tabs.size() < 6; at = body.indexOf('\t', at + 1))
        tabs.append(at);
    auto field = [&](int n) -> std::pair<qsizetype, qsizetype> {
        if (n > tabs.size())
            return {0, 0};
        const qsizetype begin = tabs[n - 1] + 1;
        const qsizetype end = n < tabs.size() ? tabs[n] : body.size();
        return {begin, end};
    };
    const Status cannotSave = Status::Failure(QStringLiteral("Error trying to save data."));
    QFile manifest(manifestPath);
    QFile archive(archivePath);
    if (!manifest.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !archive.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return cannotSave;
    const auto [status, statusEnd] = field(5);
    const bool success = body.mid(status, std::min<qsizetype>(7, statusEnd - status)) == "SUCCESS";
    if (!success) {
        manifest.close();
        manifest.remove();
        return Status::Failure(QStringLiteral("Did not retrieve file."));
    }
    const auto [manifestBegin, manifestEnd] = field(1);
    const auto [archiveBegin, archiveEnd] = field(3);
    if (!WriteDecoded(manifest, body, manifestBegin, manifestEnd) ||
        !WriteDecoded(archive, body, archiveBegin, archiveEnd))
        return cannotSave;
    return Status::Success();
}

} // namespace Net
