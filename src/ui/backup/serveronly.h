#pragma once

#include "backup/backupbuild.h"

class AppContext;
class QWidget;

// "Save all my data on server, and restore each time.": the documents live
// on the server between runs. Each start fetches the automatic backup and
// restores it; each close sends a new one and then removes from this
// computer what the server is known to hold.
namespace ServerOnly {

// Turning the mode on (a manual backup, then an automatic one, must both
// reach the server) or off; true when the mode is on afterwards.
bool TurnOn(AppContext& context, QWidget* parent);
bool TurnOff(AppContext& context, QWidget* parent);

// "Markwright Logon", then the automatic backup fetched and restored,
// asking to try again after a failure. True when the data was retrieved.
bool RunStartupRestore(AppContext& context, QWidget* parent);

// Allowed for the run only once this run's data came from the server, so a
// close never replaces the server's copy with documents it did not hold.
bool AutomaticBackupAllowed(AppContext& context);
void AllowAutomaticBackup(AppContext& context, bool allowed);

struct AutomaticBackup
{
    bool confirmed = false; // the server's reply said it stored the backup
    Backup::BuiltBackup built;
};
// Builds the "AUTOBACK" archive and sends it as the account's automatic
// backup.
AutomaticBackup SendAutomaticBackup(AppContext& context, QWidget* parent);

// The close in this mode: the automatic backup, then the local documents
// the server holds are removed with the account details; false keeps the
// program open (the backup failed and the teacher chose to return).
bool ConfirmClose(AppContext& context, QWidget* parent);

} // namespace ServerOnly
