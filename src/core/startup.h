#pragma once

#include <QString>

class AppContext;

// The data folder: the program's own folder when it is writable (a portable
// install), else the per-user data folder. An explicit folder wins.
QString ChooseDataFolder(const QString& programFolder, const QString& explicitFolder);
// Copies the sample documents of a first run into a data folder that has no
// master file yet; existing files are never replaced. Returns the number of
// files copied.
int SeedDataFolder(const QString& sampleFolder, const QString& dataFolder);

// Runs everything between the program's start and its first window, in
// order: master-file repair, version notice, master file, first-run install,
// catalogues, settings, first-run grade scale, TRANSFER folder, printers
// warning, and the offer to recover auto-saved work.
void RunStartup(AppContext& context);

// The steps of the start-up that tests also drive one by one.
// Marks the context read-only, and tells the teacher once, when no file can
// be made in the data folder.
void CheckDataFolderWritable(AppContext& context);
void RepairMasterFile(AppContext& context);
void ShowVersionNotice(AppContext& context);
void MergeInstallCatalogue(AppContext& context);
void RecoverAutoSavedTest(AppContext& context);
void RecoverAutoSavedGradebook(AppContext& context);

// A Yes/No question; true only for Yes.
bool AskYesNo(AppContext& context, const QString& question);
// Opens an absolute http or https address in the browser. Anything else is
// refused. The address goes to the opener as one argument, never through a
// shell.
bool OpenInBrowser(AppContext& context, const QString& address);
// The maker's help page for a topic number.
QString HelpTopicAddress(int topic);
bool OpenHelpTopic(AppContext& context, int topic);
