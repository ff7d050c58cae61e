#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QFile>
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
// The same request as a body read from the archive file while it is sent
// (the archive encoded piece by piece): byte for byte the file-mode body of
// PostBackupRequest's text, never held whole. Fails when the archive cannot
// be read.
struct StreamedBody;
Status StreamBackupBody(const globalsetuptype& settings, const QString& backupName,
                        const QString& archivePath, const QByteArray& manifest, bool automatic,
                        StreamedBody& body);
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

// The same, decoding the reply as it arrives, so that an archive of any
// size is written without being held: Feed each piece, then Finish.
class BackupReceiver
{
public:
    BackupReceiver(const QString& manifestPath, const QString& archivePath);
    ~BackupReceiver();
    BackupReceiver(const BackupReceiver&) = delete;
    BackupReceiver& operator=(const BackupReceiver&) = delete;

    // False once a file could not be written.
    bool Feed(const QByteArray& piece);
    // Without "SUCCESS" in field 5 both files are removed.
    Status Finish();
    // The reply's start, before its first TAB (its message when refused).
    const QByteArray& Head() const { return m_head; }

private:
    bool WriteField(const QByteArray& bytes, bool last);

    QFile m_manifest;
    QFile m_archive;
    bool m_opened = false;
    bool m_failed = false;
    int m_field = 0;
    QByteArray m_carry; // a "%X" cut at the end of a piece
    QByteArray m_head;
    QByteArray m_status;
};

// The part of a reply before its first TAB.
QByteArray BeforeFirstTab(const QByteArray& body);

} // namespace Net
