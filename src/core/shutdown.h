#pragma once

#include "core/status.h"

#include <functional>

class AppContext;

// What the program's orderly close needs from the windows.
struct ShutdownRequest
{
    // The main window's page to remember in "LPI".
    int pageToRemember = 0;
    // Stops the connection the test editor keeps to the server, when there
    // is one; runs between the master file and the temporary files.
    std::function<void()> stopServerConnection;
};

// The close of the program, after the user's close was accepted: the
// "save all my data on server" choice releases the local files, the page to
// remember is stored with the settings, the master file is written with its
// backup rotation and released, the server connection is stopped and the
// temporary server files ("SDATA", "SDATA1" .. "SDATA20") are deleted.
// Every step runs whatever the one before it did, so that the program always
// ends. The status tells whether the master file could be written.
Status RunShutdown(AppContext& context, const ShutdownRequest& request);
