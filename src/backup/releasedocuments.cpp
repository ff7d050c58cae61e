/*
 * Frees disk space after a confirmed backup by deleting each catalogued document whose archived
 * copy matches it. ArchivedCopies opens the built archive with its password and maps every
 * member's source path to its entry index. WhyKept then checks existence, size and CRC-32, in that
 * order. ReleaseBackedUpDocuments walks each category's catalogue through a CatalogueTransaction,
 * deleting the matching files and removing their entries. It commits the transaction once per
 * category.
 */
#include "backup/releasedocuments.h"

#include "backup/backupmanifest.h"
#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileutil.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <vector>
#include <zlib.h>

namespace Backup {

namespace {

// The archive as built, looked up by the document it was made from.
class ArchivedCopies
{
public:
    explicit ArchivedCopies(const BuiltBackup& built) : m_reader(built.archivePath)
    {
        m_reader.SetPassword(built.password);
        QHash<QString, int> indexOfEntry;
        const int count = m_reader.EntryCount();
        // Names are upper-cased on both sides, so an entry is found whatever its stored case; a
        // member missing from the archive maps to -1.
        for (int i = 0; i < count; ++i)
            indexOfEntry.insert(m_reader.EntryAt(i).name.toUpper(), i);
        for (const ArchiveMember& member : built.members)
            m_indexOfSource.insert(member.sourcePath, indexOfEntry.value(member.entryName.toUpper(), -1));
    }

    // Why the file may not go; empty when its archived copy is the same.
    QString WhyKept(const QString& path)
    {
        if (!m_reader.OpenStatus())
            return QStringLiteral("the backup could not be read back: ") + m_reader.OpenStatus().Error();
        if (!FileExists(path))
            return QStringLiteral("the file is missing");
        const int index = m_indexOfSource.value(path, -1);
        if (index < 0)
            return QStringLiteral("not in the backup");
        // The size is compared first, so a changed length is caught without reading either file;
        // only equal sizes lead to the two CRC reads.
        const qint64 size = QFileInfo(path).size();
        if (size != m_reader.EntryAt(index).size)
            return QStringLiteral("changed after the backup was made");
        const std::optional<quint32> archived = m_reader.ContentCrc(index);
        if (!archived)
            return QStringLiteral("its copy in the backup could not be read");
        const std::optional<quint32> local = FileCrc(path);
        if (!local)
            return QStringLiteral("the file could not be read");
        if (*local != *archived)
            return QStringLiteral("changed after the backup was made");
        return QString();
    }

private:
    ArchiveReader m_reader;
    QHash<QString, int> m_indexOfSource;
};

} // namespace

QString ReleaseReport::Message() const
{
    if (kept.isEmpty())
        return QString();
    return QStringLiteral("These documents were kept on this computer, because the backup on the server "
                          "does not hold them as they are now:\n") +
           kept.join(QLatin1Char('\n'));
}

std::optional<quint32> FileCrc(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<char> buffer(1 << 16);
    qint64 got = 0;
    // read returns 0 at the end and -1 on an error, and only the error case gives nothing.
    while ((got = file.read(buffer.data(), qint64(buffer.size()))) > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), uInt(got));
    if (got < 0)
        return std::nullopt;
    return quint32(crc);
}

ReleaseReport ReleaseBackedUpDocuments(AppContext& context, const BuiltBackup& built,
                                       const ProgressFn& progress)
{
    ReleaseReport report;
    ArchivedCopies copies(built);
    // A file catalogued twice goes once; its other entries follow it.
    QSet<QString> deleted;
    // total is used only as the divisor for progress. Progress is never called when every
    // catalogue is empty, so total cannot be zero there.
    int total = 0;
    for (Category category : kManifestOrder)
        total += context.Catalogue(category).Count();
    int done = 0;
    bool cancelled = false;
    for (Category category : kManifestOrder) {
        FileIoObj& catalogue = context.Catalogue(category);
        CatalogueTransaction transaction(context, category);
        for (int i = catalogue.Count(); i >= 1; --i) {
            const QString path = catalogue.GetEntry(i).fileName;
            // Once cancelled is set, the short-circuit stops calling progress; the first fraction
            // reported is 0/total.
            cancelled = cancelled || (progress && !progress(double(done++) / double(total)));
            // This runs before the cancelled test, so an entry whose file this loop already
            // deleted is removed even after a cancel.
            if (deleted.contains(path)) {
                transaction.Remove(i);
                continue;
            }
            if (cancelled) {
                report.kept << path + QStringLiteral(" (the removal was cancelled)");
                continue;
            }
            if (const QString why = copies.WhyKept(path); !why.isEmpty()) {
                report.kept << path + QStringLiteral(" (") + why + QLatin1Char(')');
                continue;
            }
            // Deleted outright: the desktop's trash would keep the very
            // copy this mode promises not to leave behind.
            QFile file(path);
            if (!file.remove()) {
                report.kept << path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')');
                continue;
            }
            deleted.insert(path);
            transaction.Remove(i);
            ++report.deleted;
        }
        // A failed commit is recorded and the next category still runs; when several commits fail,
        // the report keeps the last failure.
        if (const Status committed = transaction.Commit(); !committed)
            report.status = committed;
    }
    return report;
}

} // namespace Backup
