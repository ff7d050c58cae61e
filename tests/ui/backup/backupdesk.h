/*
 * Gives backup tests a started data folder with grade scales installed and the backup feature
 * registered. Every dialog, folder chooser and file chooser is routed to answers that the test
 * supplies. Tests set onDialog, chosenFolder and chosenFile before calling the commands that open
 * them.
 */
#pragma once

#include "common/testdatafolder.h"
#include "core/settings.h"
#include "core/startup.h"
#include "gradebook/gradescales.h"
#include "ui/backup/backupcommands.h"
#include "ui/backup/restoreform.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/online/onlinesession.h"

#include <QFile>
#include <functional>

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A started data folder whose dialogs the test drives.
struct BackupDesk : TestDataFolder
{
    std::function<void(QDialog&)> onDialog;
    QString chosenFolder, chosenFile;

    BackupDesk()
    {
        InstallGradeScales(Ctx());
        RunStartup(Ctx());
        // Startup prompts are cleared so that Messages() shows only what the test caused.
        prompter.Clear();
        RegisterBackup(Ctx(), nullptr);
        // The dialog runner lets onDialog click buttons, then reports the dialog's result.
        OnlineSession::Of(Ctx()).SetDialogRunner([this](QDialog& dialog) {
            if (onDialog)
                onDialog(dialog);
            return dialog.result();
        });
        BackupCommands::SetFolderChooser(Ctx(), [this](QWidget*, const QString&) { return chosenFolder; });
        FeatureDispatch::Of(Ctx()).SetOpenFileChooser([this](QWidget*, const QString&, const QString&,
                                                             const QString&,
                                                             const QString&) { return chosenFile; });
    }

    QString AddDocument(Category category, const QString& fileName, const QString& name,
                        const QByteArray& bytes)
    {
        // Writes the file under its category's folder and adds it to the catalogue under the given
        // name.
        const QString path = WriteFile(CategoryName(category) + QLatin1Char('/') + fileName, bytes);
        Catalogue(category, {path, name, QString()});
        return path;
    }

    QString Messages() const { return prompter.Texts().join(QLatin1Char('|')); }
};
