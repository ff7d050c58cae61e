#pragma once

#include "core/status.h"
#include "drivers/drivertype.h"

#include <QString>
#include <QStringList>

class AppContext;
class classtype;

// What a run did. A failed run says why and, for an import, on which line
// of the file it stopped.
struct DriverRunResult
{
    Status status;
    int line = 0;          // import: 1-based line where the run ended or stopped
    QStringList notes;     // what the run decided on its own (a loop it ended, ...)
    int studentsAdded = 0; // import: records the file added
    int examsAdded = 0;

    bool Ok() const { return status.Ok(); }
    // "Done Importing" / "Done Exporting" with the notes, or the failure.
    QString Message(DriverDirection direction) const;
};

// Walks the driver's items once, loops repeating their stretch, exporting
// the class to `path` or importing `path` into the class. Every run ends:
// a loop pass that reads nothing and moves to no new student or test ends
// its loop, and the run is bounded by the file's lines and the class's
// records. Export replaces `path` whole, and only when the run succeeded.
// Import changes the class in memory only; a failed import may have changed
// it part-way, so the caller writes the class only after a success.
DriverRunResult RunDriver(const Driver& driver, classtype& doc, AppContext& context,
                          DriverDirection direction, const QString& path);

// The whole import into a class file: the class is read, the run made, and
// the class file written only when the run succeeded.
DriverRunResult ImportIntoClassFile(const Driver& driver, AppContext& context, const QString& classPath,
                                    const QString& dataPath);
// The whole export of a class file.
DriverRunResult ExportClassFile(const Driver& driver, AppContext& context, const QString& classPath,
                                const QString& targetPath);
