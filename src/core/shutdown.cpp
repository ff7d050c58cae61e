/*
 * Runs the close as four steps, each through Guarded so that an exception in one is swallowed and
 * the next still runs. The result is the master file's close status, left at success when no
 * master is open.
 */
#include "core/shutdown.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/settings.h"

namespace {

// A step that throws must not keep the later steps from running.
template <typename Step> void Guarded(Step&& step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

Status RunShutdown(AppContext& context, const ShutdownRequest& request)
{
    Guarded([&] {
        globalsetuptype& settings = context.Settings();
        if (settings.saveOnlyToServer)
            settings.protectLocalFiles = false;
        // The settings are saved only when the page changed and a master file is open.
        if (request.pageToRemember != settings.lastMainPage && context.HasMaster()) {
            settings.lastMainPage = request.pageToRemember;
            (void)SaveSettings(context);
        }
    });
    Status master;
    Guarded([&] {
        if (context.HasMaster())
            master = context.CloseMaster();
    });
    Guarded([&] {
        if (request.stopServerConnection)
            request.stopServerConnection();
    });
    Guarded([&] {
        for (const QString& file : context.Paths().serverDataFiles)
            DeleteFileIfExists(file);
    });
    return master;
}
