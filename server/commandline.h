#pragma once

#include <QStringList>

namespace Server {

// Runs the server or one of its commands ("handin", "enroll"); the exit code.
int RunCommandLine(const QStringList& arguments);

} // namespace Server
