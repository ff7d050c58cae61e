/*
 * Saves the master document and, when that fails, tells the user the master file could not be
 * written.
 */
#include "ui/main/masterfile.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"

bool WriteMasterFile(AppContext& context)
{
    const Status status = context.SaveMaster();
    if (!status)
        context.GetPrompter().Inform(CouldNotWriteMessage(context.Paths().master, status));
    return status.Ok();
}
