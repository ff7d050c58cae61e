/*
 * Runs the save-only-to-server mode: turning it on after a confirmed server backup, turning it
 * off, logging on and restoring at startup, and, on close, sending an automatic backup and then
 * releasing local documents and account details. A run flag kept in context state records whether
 * automatic backups may be sent. It is set when startup retrieval succeeds and while TurnOn tests
 * the mode, and withdrawn when a restore fails; SendAutomaticBackup refuses without it. Settings
 * changes are written through Save, which reports a failure but never stops the caller.
 */
#include "ui/backup/serveronly.h"

#include "backup/backupmanifest.h"
#include "backup/releasedocuments.h"
#include "backup/restore.h"
#include "backup/restoreselection.h"
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "net/backupexchange.h"
#include "net/interpreters.h"
#include "net/reply.h"
#include "ui/backup/backupcommands.h"
#include "ui/backup/logonform.h"
#include "ui/backup/progressbox.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlinesession.h"

#include <QFile>

namespace ServerOnly {

namespace {

struct RunFlags
{
    // Starts false, so until a retrieval or TurnOn grants it, SendAutomaticBackup refuses to send.
    bool automaticBackupAllowed = false;
};
const StateKey<RunFlags> kRunFlags{"server-only run flags"};

const QString kTurnedOff =
    QStringLiteral("The save only to server option has been turned off, since saving a backup file failed.");

void Tell(AppContext& context, const QString& message)
{
    if (!message.isEmpty())
        context.GetPrompter().Inform(message);
}

// A failed save is only told; callers carry on as if it had succeeded.
void Save(AppContext& context)
{
    if (const Status saved = SaveSettings(context); !saved)
        Tell(context, saved.Error());
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Logon
{
    QString name;
    QString password;
};

// The logon dialog until the teacher logs on or confirms giving up.
std::optional<Logon> AskLogon(AppContext& context, QWidget* parent)
{
    // Each pass builds a new form prefilled with the stored account name; answering No to the
    // cancel question shows the logon dialog again.
    for (;;) {
        TLogonForm form(context.Settings().accountName, parent);
        if (OnlineSession::Of(context).RunDialog(form) == QDialog::Accepted)
            return Logon{form.AccountName(), form.Password()};
        if (context.GetPrompter().AskYesNo(
                QStringLiteral("Are you sure you want to cancel?  Your data files will not be loaded.")))
            return std::nullopt;
    }
}

// Restores everything the transfer folder's backup holds. The account stays
// the one the server just accepted, whatever the backup's manifest says.
void RestoreRetrieved(AppContext& context, const Logon& logon, QWidget* parent)
{
    const TMemIniFile2 manifest(Backup::TransferPath(context, Backup::kManifestName),
                                TMemIniFile2::OpenOptions{context.DataFolder(), false});
    Backup::RestoreSelection selection =
        Backup::FillRestoreSelection(context, manifest, Backup::RestoreMode::Automatic);
    Backup::RestoreReport report;
    {
        ProgressBox progress(QStringLiteral("Restoring files...."), parent);
        report = Backup::RestoreFromArchive(context, selection, Backup::RestoreMode::Automatic,
                                            progress.Progress());
    }
    globalsetuptype& settings = context.Settings();
    // Written after the restore, so it replaces any account the restored data brought with it.
    settings.accountName = logon.name;
    settings.accountPassword = logon.password;
    // A failed restore withdraws the permission that Retrieve granted, so SendAutomaticBackup
    // refuses for the rest of the run.
    if (!report.status)
        AllowAutomaticBackup(context, false);
    Tell(context, report.status ? report.Message() : report.status.Error());
}

// Whether the reply shows the teacher a message of its own ("SMSG" or a
// message block), so no general one needs to follow.
bool ServerToldWhy(const QByteArray& reply)
{
    // Returns at the first message event or the first event named "SMSG".
    for (const Net::ReplyEvent& event : Net::ParseReply(reply))
        if (event.kind == Net::ReplyEvent::Kind::Message || event.name == QLatin1String("SMSG"))
            return true;
    return false;
}

// GETRFILE "AUTO" into the transfer folder; true when both files came.
bool Retrieve(AppContext& context, const Logon& logon, QWidget* parent)
{
    const BackupCommands::ServerRetrieval retrieval = BackupCommands::ReceiveFromServer(
        context, QString(), QStringLiteral("Retrieving Data Files From Server"), parent);
    if (!retrieval.transferred)
        return false;
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray& before = retrieval.head;
    if (!retrieval.received) {
        Tell(context, retrieval.received.Error());
        session.ProcessExtras(before, parent);
        Tell(context, Net::InterpretAction(before).message);
        if (!ServerToldWhy(before))
            Tell(context, QStringLiteral("Could not retrieve data file from server!"));
        return false;
    }
    // Granted before RestoreRetrieved, which withdraws it again if the restore fails.
    AllowAutomaticBackup(context, true);
    session.ProcessExtras(before, parent);
    RestoreRetrieved(context, logon, parent);
    return true;
}

// Keeps the account name. The address lines are cleared in place, so their number does not change.
void ClearAccountDetails(globalsetuptype& settings)
{
    settings.accountPassword.clear();
    settings.fullName.clear();
    settings.email.clear();
    for (QString& line : settings.address)
        line.clear();
    settings.schoolName.clear();
    settings.schoolLocation.clear();
    settings.recoveryQuestion.clear();
    settings.recoveryAnswer.clear();
}

} // namespace

bool AutomaticBackupAllowed(AppContext& context)
{
    return context.State(kRunFlags).automaticBackupAllowed;
}

void AllowAutomaticBackup(AppContext& context, bool allowed)
{
    context.State(kRunFlags).automaticBackupAllowed = allowed;
}

// Returns the current setting unchanged for an unregistered account or while local files are
// password-protected. Otherwise the option ends on only when both the named server backup and the
// automatic backup are confirmed. Answering No leaves `on` false, so the option is saved as off.
bool TurnOn(AppContext& context, QWidget* parent)
{
    globalsetuptype& settings = context.Settings();
    if (!settings.registered)
        return settings.saveOnlyToServer;
    if (settings.protectLocalFiles) {
        Tell(context, QStringLiteral("You cannot use this option while you have the password protect local "
                                     "files option on."));
        return settings.saveOnlyToServer;
    }
    Online::OpenAccountPage(context, QStringLiteral("SERVER1"), parent);
    bool on = false;
    if (context.GetPrompter().AskYesNo(
            QStringLiteral("Are you sure you want this option?  Your data will only "
                           "be saved on the server, it will not be saved on this "
                           "computer."))) {
        Tell(context, QStringLiteral("Before turning this option on, Markwright will first try to save a "
                                     "backup file."));
        if (!BackupCommands::BackupToServer(context, QString(), parent)) {
            Tell(context, kTurnedOff);
        } else {
            Tell(context, QStringLiteral("Markwright will now try the auto-save option to save a backup."));
            // Granted here because SendAutomaticBackup refuses without it, and taken back if the
            // test send is not confirmed.
            AllowAutomaticBackup(context, true);
            on = SendAutomaticBackup(context, parent).confirmed;
            if (!on) {
                AllowAutomaticBackup(context, false);
                Tell(context, kTurnedOff);
            }
        }
    }
    settings.saveOnlyToServer = on;
    Save(context);
    return on;
}

// Returns false once the teacher confirms; answering No returns the setting unchanged.
bool TurnOff(AppContext& context, QWidget*)
{
    globalsetuptype& settings = context.Settings();
    if (context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to turn this option off?  Your "
                                                      "data will be saved to this local computer."))) {
        settings.saveOnlyToServer = false;
        Save(context);
    }
    return settings.saveOnlyToServer;
}

// The credentials are saved before each attempt, and a success marks the account registered.
// Declining a retry marks it unregistered and clears the password. Cancelling the logon dialog
// returns false without touching `registered`.
bool RunStartupRestore(AppContext& context, QWidget* parent)
{
    globalsetuptype& settings = context.Settings();
    for (;;) {
        const std::optional<Logon> logon = AskLogon(context, parent);
        if (!logon)
            return false;
        settings.accountName = logon->name;
        settings.accountPassword = logon->password;
        Save(context);
        if (Retrieve(context, *logon, parent)) {
            settings.registered = true;
            Save(context);
            return true;
        }
        if (!context.GetPrompter().AskYesNo(
                QStringLiteral("Would you like to try again to retrieve data from server?"))) {
            settings.registered = false;
            settings.accountPassword.clear();
            Save(context);
            return false;
        }
    }
}

// Builds an archive under the fixed name "AUTOBACK" and streams it up with quiet failures.
// `confirmed` reflects QuietCheck on the server's reply; every earlier exit returns the result as
// it stands at that point.
AutomaticBackup SendAutomaticBackup(AppContext& context, QWidget* parent)
{
    AutomaticBackup backup;
    if (!context.Settings().registered)
        return backup;
    if (!AutomaticBackupAllowed(context)) {
        Tell(context,
             QStringLiteral("Since auto-backup files were not retrieved at log-on, current files will "
                            "not be sent to server."));
        return backup;
    }
    {
        // Scoped so the build's progress bar closes before the upload starts.
        ProgressBox progress(QStringLiteral("Creating Automatic Backup File To Send To Server...."), parent);
        backup.built = Backup::BuildBackupArchive(context, QStringLiteral("AUTOBACK"), progress.Progress());
    }
    if (!backup.built.status) {
        Tell(context, QStringLiteral("Could not create file.  Error trying to save to server..."));
        return backup;
    }
    OnlineSession& session = OnlineSession::Of(context);
    // Sent from the archive's file as it is read: a year's documents may be
    // hundreds of megabytes.
    Net::StreamedBody upload;
    if (const Status streamed =
            Net::StreamBackupBody(context.Settings(), QStringLiteral("AUTOBACK"), backup.built.archivePath,
                                  ReadAll(backup.built.manifestCopyPath), true, upload);
        !streamed) {
        Tell(context, streamed.Error());
        return backup;
    }
    const Net::PostResult result =
        session.PostStreamed(upload, QString(), {}, QStringLiteral("Sending backup files to Server"), parent,
                             OnlineSession::Failures::Quiet);
    if (!result.Ok()) {
        // Failures are quiet for this post, so the only message is this one, and it is shown only
        // when there is error text.
        if (!result.error.isEmpty())
            Tell(context, QStringLiteral("Exception: ") + result.error);
        return backup;
    }
    session.ProcessExtras(result.body, parent);
    Tell(context, Net::InterpretAction(result.body).message);
    backup.confirmed = Net::QuietCheck(result.body);
    return backup;
}

// Returns false only when a send fails and the teacher chooses to go back to the main menu.
// Outside the mode, or for an unregistered account, closing goes ahead without sending.
bool ConfirmClose(AppContext& context, QWidget* parent)
{
    globalsetuptype& settings = context.Settings();
    if (!settings.saveOnlyToServer)
        return true;
    // Local-file protection is switched off and saved even when no backup will be sent.
    if (settings.protectLocalFiles) {
        settings.protectLocalFiles = false;
        Save(context);
    }
    if (!settings.registered)
        return true;
    AutomaticBackup backup = SendAutomaticBackup(context, parent);
    if (backup.confirmed) {
        Backup::ReleaseReport released;
        {
            ProgressBox progress(QStringLiteral("Removing the documents the server holds...."), parent);
            // Releases the documents recorded in the archive just confirmed by the server, behind
            // its own progress bar.
            released = Backup::ReleaseBackedUpDocuments(context, backup.built, progress.Progress());
        }
        // Cleared only after the release, which receives `backup.built` including its password.
        backup.built.password.clear();
        ClearAccountDetails(settings);
        Save(context);
        // The archive went to the server; no copy of it stays here either.
        if (const Status emptied = Backup::EmptyTransferFolder(context); !emptied)
            Tell(context, emptied.Error());
        Tell(context, released.Message());
        if (!released.status)
            Tell(context, released.status.Error());
        return true;
    }
    if (context.GetPrompter().AskYesNo(
            QStringLiteral("There was an error trying to save the file to the server.  Would you like to "
                           "return to the main menu?  Click No to keep your files on the local disk, and "
                           "turn off the auto-server file mode.")))
        return false;
    // Answering No turns the mode off and lets the close go ahead, so the files stay on the local
    // disk.
    settings.saveOnlyToServer = false;
    Save(context);
    return true;
}

} // namespace ServerOnly
