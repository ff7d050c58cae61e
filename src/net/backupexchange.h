#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct globalsetuptype;

// The server's side of backups: sending one, the list of those kept, and
// receiving one back.
namespace Net {

// PBACK: the archive and the manifest copy as file texts and the backup's
// name; an automatic backup adds "FNUM" = "AUTO".
QString PostBackupRequest(const globalsetuptype& settings, const QString& backupName,
                          const QByteArray& archive, const QByteArray& manifest, bool automatic);
QString BackupListRequest(const globalsetuptype& settings);
// GETRFILE with the backup's number, or "AUTO" when it is empty.
QString GetBackupRequest(const globalsetuptype& settings, const QString& number);

struct ServerBackup
{
    int number = 0;
    QString name;
    bool operator==(const ServerBackup&) const = default;
};
// GETRLIST: groups after "-------------" lines; the first line of a group
// is the number, the second the name.
QList<ServerBackup> ParseBackupList(const QByteArray& body);

// GETRFILE's reply split at TAB: field 1 (the manifest) and field 3 (the
// archive) are percent-decoded into the two files, field 5 must begin with
// "SUCCESS". Without it the manifest is removed and the result says
// "Did not retrieve file.".
Status ReceiveBackupFiles(const QByteArray& body, const QString& manifestPath, const QString& archivePath);

// The part of a reply before its first TAB.
QByteArray BeforeFirstTab(const QByteArray& body);

} // namespace Net
