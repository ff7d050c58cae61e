#pragma once

#include "backup/backuparchive.h"
#include "core/fileioobj.h"

#include <QSet>
#include <QString>
#include <array>
#include <vector>

class AppContext;
class TMemIniFile2;

// The manifest "BSETUP.BSE" that describes a backup: its name and time, the
// settings and grade scales, and every catalogued document.
namespace Backup {

inline const QString kManifestName = QStringLiteral("BSETUP.BSE");
inline const QString kArchiveName = QStringLiteral("BACKUP.MKW");
inline const QString kManifestCopyName = QStringLiteral("BACKUPS.MKW");

// The categories in the order the manifest lists them.
inline constexpr std::array<Category, kCategoryCount> kManifestOrder = {
    Category::Test, Category::Gbooks, Category::Reports, Category::Drivers, Category::Lessons};

// The upper-case bare name, or "F1" + it, "F2" + it, ... when an earlier
// entry of the manifest took it; the name is added to `used`.
QString UniqueManifestName(const QString& bareName, QSet<QString>& used);

// The file's modification time packed as a DOS date and time; -1 when the
// file is missing.
qint32 PackedFileTime(const QString& path);

// Writes the manifest's content and gives the files to archive: every
// catalogued file that exists and is not empty, under its manifest name.
// The account password and the recovery answer are left out.
std::vector<ArchiveMember> WriteManifest(AppContext& context, TMemIniFile2& manifest,
                                         const QString& backupName);

} // namespace Backup
