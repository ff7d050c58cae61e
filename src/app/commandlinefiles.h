#pragma once

#include "core/fileioobj.h"

#include <QString>
#include <QStringList>
#include <optional>

class AppContext;
class QWidget;

// Files given to the program when it starts (the desktop passes the files a
// teacher opened with it), and files another start handed over.

// The absolute paths of the program's file arguments; "file:" addresses
// are accepted. Relative paths resolve against workingFolder, since the
// running program that opens them may sit in another folder.
QStringList CommandLineFilePaths(const QStringList& arguments, const QString& workingFolder);

// The kind of document a file is, by its extension in any case: ".TST" a
// test, ".CSF" a class, ".RPT" a report, ".LSN" a lesson plan, ".IO" an
// import/export driver.
std::optional<Category> CategoryOfFile(const QString& path);

// Opens each file in the editor of its kind, in order. Files that are
// missing, of an unknown kind or the data folder's own master file are
// refused with a message naming them. Returns how many files an editor took.
int OpenCommandLineFiles(AppContext& context, const QStringList& paths, QWidget* parent);
