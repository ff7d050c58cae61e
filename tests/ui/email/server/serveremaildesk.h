/*
 * Points the inherited e-mail desk's settings at a running server, marks its account as not
 * registered and then registers it again through the registration dialog, so each desk gets an
 * account on that server.
 */
#pragma once

#include "../emaildesk.h"
#include "server/serverprocess.h"
#include "ui/online/onlinecommands.h"
#include "ui/serverregistration.h"

// The e-mail desk with an account registered on a real markwright-server.
struct ServerEmailDesk : EmailDesk
{
    explicit ServerEmailDesk(const ServerProcess& server)
    {
        Ctx().Settings().mainServer = server.Base();
        Ctx().Settings().serverChoice = 1;
        Ctx().Settings().registered = false;
        RegisterOnlineCommands(Ctx(), nullptr);
        OnlineSession::Of(Ctx()).ChooseServer();
        RegisterThroughDialog(Ctx(), prompter, onDialog, QStringLiteral("MAILER"), QStringLiteral("pw"));
    }
};
