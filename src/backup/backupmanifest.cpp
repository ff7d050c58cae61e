/*
 * Writes the backup manifest as INI sections. A BACKUP section holds the name and packed time,
 * followed by the settings, then for each category an NT count and one numbered section per
 * catalogue entry. UniqueManifestName gives each entry a distinct upper-case name within one
 * manifest, seeded with the manifest's own name. Every entry is described, but only existing,
 * non-empty files become archive members.
 */
#include "backup/backupmanifest.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "gradebook/scaleset.h"

#include <QFileInfo>

namespace Backup {

namespace {

const QString kBackupSection = QStringLiteral("BACKUP");
const QString kSettingsSection = QStringLiteral("GLOBALSETUP");

} // namespace

QString UniqueManifestName(const QString& bareName, QSet<QString>& used)
{
    const QString upper = bareName.toUpper();
    QString name = upper;
    // Two files named "notes.gbk" give "NOTES.GBK", then "F1NOTES.GBK"; when that name is taken as
    // well, F2, F3 and so on are tried.
    for (int n = 1; used.contains(name); ++n)
        name = QStringLiteral("F") + QString::number(n) + upper;
    used.insert(name);
    return name;
}

qint32 PackedFileTime(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return ScaleSet::PackChangeTime(info.lastModified());
}

std::vector<ArchiveMember> WriteManifest(AppContext& context, TMemIniFile2& manifest,
                                         const QString& backupName)
{
    manifest.WriteRaw(kBackupSection, QStringLiteral("CNAME"), backupName);
    manifest.WriteRaw(kBackupSection, QStringLiteral("CTIME"),
                      QString::number(ScaleSet::PackChangeTime(context.Now())));
    WriteSettings(context, manifest);
    // An archive leaves the computer; the secrets stay behind.
    manifest.WriteRaw(kSettingsSection, QStringLiteral("WP"), QString());
    manifest.WriteRaw(kSettingsSection, QStringLiteral("VERA"), QString());
    manifest.SetOwnerOnly(false);

    std::vector<ArchiveMember> members;
    QSet<QString> used;
    // Reserving the manifest's own name keeps a document called bsetup.bse from clashing with it:
    // that document becomes F1BSETUP.BSE.
    used.insert(kManifestName);
    for (Category category : kManifestOrder) {
        const FileIoObj& catalogue = context.Catalogue(category);
        const QString section = CategoryName(category);
        const int count = catalogue.Count();
        manifest.WriteRaw(section, QStringLiteral("NT"), QString::number(count));
        // Catalogue entries are numbered from 1, and each entry's section is the category section
        // name followed by that number, so entry 2 gets the name plus "2".
        for (int i = 1; i <= count; ++i) {
            const CatalogueEntry entry = catalogue.GetEntry(i);
            const QString bare = BareFileName(entry.fileName);
            const QString unique = UniqueManifestName(bare, used);
            const QString entrySection = section + QString::number(i);
            const qint32 stamp = PackedFileTime(entry.fileName);
            manifest.WriteRaw(entrySection, QStringLiteral("FN"), unique);
            manifest.WriteRaw(entrySection, QStringLiteral("N"), entry.name);
            manifest.WriteRaw(entrySection, QStringLiteral("C"), entry.category);
            manifest.WriteRaw(entrySection, QStringLiteral("D"), QString::number(stamp));
            // The name as catalogued, so a restore keeps its letter case.
            manifest.WriteRaw(entrySection, QStringLiteral("FO"), bare);
            // A missing file (stamp -1) or an empty one stays described in the manifest but is not
            // archived.
            if (stamp != -1 && FileSizeOrZero(entry.fileName) > 0)
                members.push_back({unique, entry.fileName});
        }
    }
    return members;
}

} // namespace Backup
