#pragma once

#include <QString>

class AppContext;

// Where a document's file lies, and how it leaves.

// True when the path lies inside the data folder (either separator).
bool IsInsideDataFolder(const AppContext& context, const QString& path);
// True for "/..." and for a drive path ("C:\..."): a stored path that does
// not resolve against the data folder.
bool IsAbsoluteStoredPath(const QString& path);

// Removing a document's file: to the desktop's trash where there is one, so
// a slip can be undone; deleted for good where there is none.
struct RemoveResult
{
    enum Outcome { Trashed, Deleted, Missing, Failed };
    Outcome outcome = Failed;
    QString error; // the system's reason when Failed
};
RemoveResult RemoveDocumentFile(const QString& path);
