#pragma once

#include "../backupdesk.h"
#include "server/serverprocess.h"
#include "ui/serverregistration.h"

// A started data folder talking to the real markwright-server.
struct ServerDesk : BackupDesk
{
    explicit ServerDesk(const ServerProcess& server)
    {
        Ctx().Settings().mainServer = server.Base();
        Ctx().Settings().serverChoice = 1;
        RegisterOnlineCommands(Ctx(), nullptr);
        OnlineSession::Of(Ctx()).ChooseServer();
    }

    void Register(const QString& name, const QString& password)
    {
        RegisterThroughDialog(Ctx(), prompter, onDialog, name, password);
    }

    // Knows the account (as a computer it was used on before) without its
    // password.
    void KnowAccount(const QString& name)
    {
        Ctx().Settings().accountName = name;
        Ctx().Settings().registered = true;
    }
};
