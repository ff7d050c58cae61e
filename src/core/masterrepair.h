#pragma once

#include <QString>

class AppContext;

// A master file that does not read as one (no "GLOBALSETUP", binary bytes,
// a catalogue count that runs past the file, or an empty file beside
// catalogued documents) must not silently lose the catalogue and then be
// overwritten at close. The helpers here find such a file, offer a sound
// backup, keep a copy of the damaged one and rebuild the catalogue from the
// documents in the category folders.

// What is wrong with the master file's bytes; empty when it is sound.
QString MasterFileDamage(const QByteArray& bytes, bool documentsPresent);
// True when the master file is damaged and a sound backup lies beside it.
bool MasterFileNeedsBackup(AppContext& context);
// Run right after the master file was opened at start-up. Backups left
// beside it are removed afterwards, whatever the teacher chose.
void CheckMasterFile(AppContext& context);
// Adds every document of the category folders that the catalogue lacks, and
// drops entries whose file is gone, taking each document's name and
// category from the file itself.
void RebuildCatalogues(AppContext& context);
