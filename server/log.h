#pragma once

#include <QString>

// The server's log: one line per event to standard error or to a file.
// Callers never hand it a password, a form value or a query string.
namespace Server {

void SetLogFile(const QString& path);
void LogLine(const QString& text);

} // namespace Server
