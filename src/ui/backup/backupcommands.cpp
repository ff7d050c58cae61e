/*
 * Implements the backup page's commands: building an archive and copying it to a chosen folder,
 * restoring from a chosen archive file, uploading a built archive to the server, listing the
 * server's backups and fetching one. Both kinds of restore end the same way. The manifest and the
 * archive sit in the transfer folder, and ShowRestoreDialog reads that manifest into a manual
 * restore selection for TRestoreForm. RegisterBackup binds each request type on the feature
 * dispatcher to these commands or to the ServerOnly functions, and installs the server-only
 * startup restore. All messages go through Tell, and the folder dialog can be swapped through
 * context state.
 */
#include "ui/backup/backupcommands.h"

#include "backup/backupbuild.h"
#include "backup/backupmanifest.h"
#include "backup/restore.h"
#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/safefile.h"
#include "net/backupexchange.h"
#include "net/interpreters.h"
#include "ui/backup/progressbox.h"
#include "ui/backup/restoreform.h"
#include "ui/backup/serverbackupsform.h"
#include "ui/backup/serveronly.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlinesession.h"

#include <QFile>
#include <QFileDialog>

namespace BackupCommands {

namespace {

// Shown whenever BackupToDisk stops because the teacher declined, either by cancelling the folder
// dialog or by answering No.
const QString kAborted = QStringLiteral("Backup Aborted!");

// Per-context state holding the replaceable folder dialog; while `folder` is empty, BackupToDisk
// falls back to the standard Qt directory dialog.
struct Choosers
{
    FolderChooser folder;
};
// Key under which context.State finds the Choosers.
const StateKey<Choosers> kChoosers{"backup choosers"};

// Empty messages are dropped, so callers can pass a reply's interpreted message without checking
// it first; a reply with no message shows nothing.
void Tell(AppContext& context, const QString& message)
{
    if (!message.isEmpty())
        context.GetPrompter().Inform(message);
}

// Returns an empty array when the file cannot be opened, so the upload still goes ahead with an
// empty manifest part instead of stopping.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The progress box lives only for this call, so its bar closes when the build returns; because the
// bar is created on the first progress report, nothing appears before the build starts reporting.
Backup::BuiltBackup Build(AppContext& context, const QString& name, QWidget* parent)
{
    ProgressBox progress(QStringLiteral("Creating Backup File...."), parent);
    return Backup::BuildBackupArchive(context, name, progress.Progress());
}

// The manifest in the transfer folder, offered in the restore dialog.
bool ShowRestoreDialog(AppContext& context, const QString& password, QWidget* parent)
{
    // Reads the manifest that RestoreFromDisk or ReceiveFromServer has just put into the transfer
    // folder.
    const TMemIniFile2 manifest(Backup::TransferPath(context, Backup::kManifestName),
                                TMemIniFile2::OpenOptions{context.DataFolder(), false});
    Backup::RestoreSelection selection =
        Backup::FillRestoreSelection(context, manifest, Backup::RestoreMode::Manual);
    // Empty for server backups; for a disk backup it is whatever ExtractManifest produced.
    selection.password = password;
    TRestoreForm form(context, std::move(selection), parent);
    // RestoreNow accepts the dialog even when the restore fails, so the report's status is checked
    // as well; Cancel rejects, which gives false.
    return OnlineSession::Of(context).RunDialog(form) == QDialog::Accepted && form.Report().status.Ok();
}

} // namespace

// Replaces any earlier chooser; passing an empty function brings back the standard folder dialog.
void SetFolderChooser(AppContext& context, FolderChooser chooser)
{
    context.State(kChoosers).folder = std::move(chooser);
}

// Asks for the folder before building, so cancelling costs no build; then builds, checks the
// target, confirms with the full path and copies. Every failure tells the teacher and returns
// false.
bool BackupToDisk(AppContext& context, const QString& typedName, QWidget* parent)
{
    const QString caption = QStringLiteral("Please select the location for the backup file.");
    const FolderChooser& choose = context.State(kChoosers).folder;
    const QString folder =
        choose ? choose(parent, caption) : QFileDialog::getExistingDirectory(parent, caption);
    if (folder.isEmpty()) {
        Tell(context, kAborted);
        return false;
    }
    // The typed name may be empty; BackupNameOrDefault decides the name actually used.
    const Backup::BuiltBackup built = Build(context, Backup::BackupNameOrDefault(context, typedName), parent);
    if (!built.status) {
        Tell(context, QStringLiteral("Error trying to create backup file."));
        return false;
    }
    // The file path is derived from the folder; a non-empty error stops here, before the
    // confirmation question.
    const Backup::DiskTarget target = Backup::DiskBackupTarget(folder);
    if (!target.error.isEmpty()) {
        Tell(context, target.error);
        return false;
    }
    if (!context.GetPrompter().AskYesNo(
            QStringLiteral("The following operation will create the following file on your computer: ") +
            target.path + QStringLiteral(".  Are you sure you want this file?"))) {
        Tell(context, kAborted);
        return false;
    }
    // The built archive is copied to the target as one atomic step; the error text from the copy
    // is put in front of the disk-space note.
    if (const Status copied = SafeFile::CopyAtomically(built.archivePath, target.path); !copied) {
        Tell(context,
             QStringLiteral("Error copying file: ") + copied.Error() +
                 QStringLiteral(".  Please note that Markwright does not currently split up files, so "
                                "make sure there is enough disk space."));
        return false;
    }
    Tell(context, QStringLiteral("Backup was a success!"));
    return true;
}

// Picks an archive file, stages it in the transfer folder, extracts its manifest and password,
// then shows the restore dialog.
bool RestoreFromDisk(AppContext& context, QWidget* parent)
{
    const QString path = FeatureDispatch::Of(context).ChooseOpenFile(
        parent, QStringLiteral("Open"), QString(), QStringLiteral("Backup Files (*.MKW *.mkw)"),
        QStringLiteral("MKW"));
    // An empty path means the open dialog was cancelled, so the function returns false with no
    // message.
    if (path.isEmpty())
        return false;
    if (!FileExists(path)) {
        Tell(context, QStringLiteral("Sorry, ") + path + QStringLiteral(" could not be found."));
        return false;
    }
    // Emptying first leaves only this archive's files for the restore to see. The short-circuit
    // skips the copy when emptying fails, and either failure gives the same message.
    if (!Backup::EmptyTransferFolder(context) ||
        !SafeFile::CopyAtomically(path, Backup::TransferPath(context, Backup::kArchiveName))) {
        Tell(context, QStringLiteral("Error trying to restore file.  Restore aborted."));
        return false;
    }
    QString password;
    // `password` is an out-parameter filled by ExtractManifest and carried into the restore
    // selection.
    if (const Status manifest = Backup::ExtractManifest(context, password); !manifest) {
        Tell(context, manifest.Error());
        return false;
    }
    return ShowRestoreDialog(context, password, parent);
}

// Builds the archive under the resolved name, streams it to the server, then reports the server's
// verdict. The return value is the server's success, not merely the delivery.
bool BackupToServer(AppContext& context, const QString& typedName, QWidget* parent)
{
    const QString name = Backup::BackupNameOrDefault(context, typedName);
    const Backup::BuiltBackup built = Build(context, name, parent);
    if (!built.status) {
        Tell(context, QStringLiteral("Error trying to create backup file..."));
        return false;
    }
    OnlineSession& session = OnlineSession::Of(context);
    // The archive is read from its file as it is sent: a year's backup may
    // be hundreds of megabytes.
    Net::StreamedBody upload;
    // Only the archive is streamed; the manifest copy is read whole into memory and passed
    // alongside it.
    if (const Status streamed = Net::StreamBackupBody(context.Settings(), name, built.archivePath,
                                                      ReadAll(built.manifestCopyPath), false, upload);
        !streamed) {
        Tell(context, streamed.Error());
        return false;
    }
    const Net::PostResult result =
        session.PostStreamed(upload, QString(), {}, QStringLiteral("Sending backup files to Server"), parent);
    // A failed post returns false without adding any message of its own here.
    if (!result.Ok())
        return false;
    // Extras in the reply are processed before its action is interpreted and told.
    session.ProcessExtras(result.body, parent);
    const QByteArray& body = result.body;
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    Tell(context, outcome.message);
    // The account page opens only after a successful backup by a registered account.
    if (outcome.success && context.Settings().registered)
        Online::OpenAccountPage(context, QStringLiteral("TBAKMENU"), parent);
    return outcome.success;
}

// Fetches the backup list and opens TServerBackupsForm on it; returns true only when that form is
// accepted, which happens after a successful retrieval.
bool ListServerBackups(AppContext& context, QWidget* parent)
{
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray body =
        session.Exchange(Net::BackupListRequest(context.Settings()), Net::PostMode::Direct,
                         QStringLiteral("Retrieving List Of Files"), parent);
    // Success is judged by the session's last-post flag rather than by the body.
    if (session.LastPostFailed())
        return false;
    const QList<Net::ServerBackup> backups = Net::ParseBackupList(body);
    // An empty parsed list gets a message and false, and no dialog is opened.
    if (backups.isEmpty()) {
        Tell(context, QStringLiteral("Sorry, there are currently no files on the server."));
        return false;
    }
    Tell(context, QStringLiteral("File names have been retrieved.  You may now select a file to retreive and "
                                 "view the contents of."));
    TServerBackupsForm form(context, backups, parent);
    return session.RunDialog(form) == QDialog::Accepted;
}

// Stages a server backup in the transfer folder. When emptying the folder fails, the error is told
// and the result keeps `transferred` false, so callers stop just as they do for a failed exchange.
ServerRetrieval ReceiveFromServer(AppContext& context, const QString& number, const QString& status,
                                  QWidget* parent)
{
    ServerRetrieval retrieval;
    if (const Status emptied = Backup::EmptyTransferFolder(context); !emptied) {
        Tell(context, emptied.Error());
        return retrieval;
    }
    OnlineSession& session = OnlineSession::Of(context);
    // The files are written as the reply arrives, never held whole.
    Net::BackupReceiver receiver(Backup::TransferPath(context, Backup::kManifestName),
                                 Backup::TransferPath(context, Backup::kArchiveName));
    // The request carries no streamed body. Each piece of the reply is handed to receiver.Feed as
    // it arrives, and Feed's result is returned to the post.
    const Net::PostResult result = session.PostStreamed(
        {}, Net::GetBackupRequest(context.Settings(), number),
        [&receiver](const QByteArray& piece) { return receiver.Feed(piece); }, status, parent);
    // Finish runs even after a failed post, so the receiver always closes out its files; callers
    // look at `received` only when `transferred` is true.
    retrieval.received = receiver.Finish();
    retrieval.transferred = result.Ok();
    // The reply's message part, which callers interpret when the files did not all arrive.
    retrieval.head = receiver.Head();
    return retrieval;
}

// Fetches backup `number` (for example 7, sent as "7"), then offers it in the restore dialog with
// no password.
bool RetrieveServerBackup(AppContext& context, int number, QWidget* parent)
{
    const ServerRetrieval retrieval =
        ReceiveFromServer(context, QString::number(number), QStringLiteral("Retrieving File"), parent);
    if (!retrieval.transferred)
        return false;
    // Both the receiver's error and the server's interpreted message are told; Tell skips
    // whichever of the two is empty.
    if (!retrieval.received) {
        Tell(context, retrieval.received.Error());
        Tell(context, Net::InterpretAction(retrieval.head).message);
        return false;
    }
    return ShowRestoreDialog(context, QString(), parent);
}

} // namespace BackupCommands

namespace {

// Every handler reports through this, so the first field is always true, the second carries the
// command's outcome and the third is null.
FeatureResult Done(bool done)
{
    return FeatureResult{true, done, nullptr};
}

} // namespace

// The owner widget is not used. The handlers capture nothing and get the context with each call,
// while the startup hook below captures `context` by reference, so the context must outlive that
// hook.
void RegisterBackup(AppContext& context, QWidget*)
{
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    dispatch.Handle<BackupToDiskRequest>([](AppContext& c, const BackupToDiskRequest& r, QWidget* parent) {
        return Done(BackupCommands::BackupToDisk(c, r.backupName, parent));
    });
    dispatch.Handle<RestoreFromDiskRequest>(
        [](AppContext& c, const RestoreFromDiskRequest&, QWidget* parent) {
            return Done(BackupCommands::RestoreFromDisk(c, parent));
        });
    dispatch.Handle<BackupToServerRequest>(
        [](AppContext& c, const BackupToServerRequest& r, QWidget* parent) {
            return Done(BackupCommands::BackupToServer(c, r.backupName, parent));
        });
    dispatch.Handle<ListServerBackupsRequest>(
        [](AppContext& c, const ListServerBackupsRequest&, QWidget* parent) {
            return Done(BackupCommands::ListServerBackups(c, parent));
        });
    dispatch.Handle<SaveOnlyToServerRequest>(
        [](AppContext& c, const SaveOnlyToServerRequest& r, QWidget* parent) {
            // TurnOn returns whether the option is now on, and TurnOff returns whether it is still
            // on. Negating TurnOff makes `done` mean that the requested state was reached in both
            // cases.
            return Done(r.on ? ServerOnly::TurnOn(c, parent) : !ServerOnly::TurnOff(c, parent));
        });
    dispatch.Handle<ConfirmCloseRequest>([](AppContext& c, const ConfirmCloseRequest&, QWidget* parent) {
        return Done(ServerOnly::ConfirmClose(c, parent));
    });
    Online::SetServerOnlyStartup(context, [&context](QWidget* parent) {
        // The restore's outcome is discarded; startup continues either way.
        static_cast<void>(ServerOnly::RunStartupRestore(context, parent));
    });
}
