/*
 * Prepares a backup in the transfer folder: it empties the folder, writes the manifest, asks for a
 * password, writes the archive with the manifest as its first entry, and copies the manifest
 * beside it. BuiltBackup collects each path, the archived members and the password. Its status is
 * that of the first step that failed, or else of the manifest copy. DiskBackupTarget separately
 * picks a free archive name in another folder.
 */
#include "backup/backupbuild.h"

#include "backup/backupmanifest.h"
#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/safefile.h"
#include "core/textutil.h"

#include <QDir>
#include <QFile>

namespace Backup {

QString TransferPath(const AppContext& context, const QString& name)
{
    return JoinPath(context.Paths().transferFolder, name);
}

Status EmptyTransferFolder(const AppContext& context)
{
    QDir folder(context.Paths().transferFolder);
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return Status::Failure(QStringLiteral("Could not create ") + folder.path());
    // Only files are removed, hidden ones included, and subfolders stay. The first file that
    // cannot be removed stops the loop with the remaining files still there.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        if (!file.remove())
            return Status::Failure(file.fileName() + QStringLiteral(": ") + file.errorString());
    }
    return Status::Success();
}

std::optional<QString> AskBackupPassword(Prompter& prompter)
{
    if (!prompter.AskYesNo(QStringLiteral("Do you want to password encrypt this backup file?")))
        return std::nullopt;
    const QString caption = QStringLiteral("Encryption Password");
    for (;;) {
        const std::optional<QString> first =
            prompter.AskText(caption, QStringLiteral("Enter the password to use:"), QString());
        if (!first)
            return std::nullopt;
        // Upper-casing and trimming both entries makes the check ignore case and trailing blanks:
        // "abc " and "ABC" both give "ABC". An empty password or a cancelled prompt means no
        // encryption, not a cancelled backup.
        const QString password = TrimTrailingSpaces(first->toUpper());
        if (password.isEmpty())
            return std::nullopt;
        const std::optional<QString> second =
            prompter.AskText(caption, QStringLiteral("Enter the password again to verify:"), QString());
        if (!second)
            return std::nullopt;
        if (TrimTrailingSpaces(second->toUpper()) == password)
            return password;
        prompter.Inform(QStringLiteral("You did not type the same password.  Please try again."));
    }
}

QString BackupNameOrDefault(const AppContext& context, const QString& typed)
{
    // Only trailing blanks are removed: "  Term 1  " becomes "  Term 1".
    const QString name = TrimTrailingSpaces(typed);
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Backup ") + context.Today().toString(ShortDatePattern());
}

BuiltBackup BuildBackupArchive(AppContext& context, const QString& backupName, const ProgressFn& progress)
{
    BuiltBackup built;
    built.archivePath = TransferPath(context, kArchiveName);
    built.manifestCopyPath = TransferPath(context, kManifestCopyName);
    if (built.status = EmptyTransferFolder(context); !built.status)
        return built;

    const QString manifestPath = TransferPath(context, kManifestName);
    TMemIniFile2 manifest(manifestPath, TMemIniFile2::OpenOptions{context.DataFolder(), true});
    built.members = WriteManifest(context, manifest, backupName);
    if (built.status = manifest.SaveAndFree(); !built.status)
        return built;
    // The archive gets the manifest as its first entry, but built.members keeps only the
    // documents, which ReleaseBackedUpDocuments matches against the archive.
    std::vector<ArchiveMember> members = built.members;
    members.insert(members.begin(), ArchiveMember{kManifestName, manifestPath});

    // The password is asked for only after the manifest is saved, and no answer means an
    // unencrypted archive.
    built.password = AskBackupPassword(context.GetPrompter()).value_or(QString());
    if (built.status = WriteArchive(built.archivePath, members, built.password, progress); !built.status)
        return built;
    built.status = SafeFile::CopyAtomically(manifestPath, built.manifestCopyPath);
    return built;
}

DiskTarget DiskBackupTarget(const QString& folder)
{
    QString path = JoinPath(folder, kArchiveName);
    // Tries BACKUP.MKW, then BACKUP1.MKW up to BACKUP9998.MKW; when that last one exists, i
    // reaches 9999 and the error names it.
    for (int i = 1; FileExists(path); ++i) {
        if (i > 9998)
            return {QString(),
                    QStringLiteral("Error... File ") + path + QStringLiteral(" already exists...")};
        path = JoinPath(folder, QStringLiteral("BACKUP") + QString::number(i) + QStringLiteral(".MKW"));
    }
    return {path, QString()};
}

} // namespace Backup
