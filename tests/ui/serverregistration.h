#pragma once

#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlineoptions.h"

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

// Registers the account through the Registration dialog, as a teacher
// would: `onDialog` is the test's hook for the dialogs the program runs.
inline void RegisterThroughDialog(AppContext& context, ScriptedPrompter& prompter,
                                  std::function<void(QDialog&)>& onDialog, const QString& name,
                                  const QString& password)
{
    onDialog = [&](QDialog& dialog) {
        auto* options = qobject_cast<TOnlineOptions*>(&dialog);
        ASSERT_NE(options, nullptr);
        options->NameEdit()->setText(name);
        options->PasswordEdit()->setText(password);
        options->ValidateEdit()->setText(password);
        options->FullNameEdit()->setText(QStringLiteral("Pat Teacher"));
        options->EmailEdit()->setText(QStringLiteral("pat@school.example"));
        if (options->RegisterNow())
            dialog.accept();
    };
    prompter.ThenYes(); // "Your use of Markwright requires free registration?  Continue?"
    Online::ShowRegistration(context, nullptr);
    onDialog = nullptr;
    prompter.Clear();
}
