#pragma once

#include "core/status.h"

#include <QString>

// The words the user reads when a document could not be read or written.
// The store and the documents return a Status; whoever talks to the user
// turns it into one of these.

// "Could not access file: [path]"
QString CouldNotAccessMessage(const QString& path);
// "Could not write file: [path] <the system's reason>"
QString CouldNotWriteMessage(const QString& path, const Status& status);
