/*
 * Builds the backup and restore page: a backup-name field with server and disk backup buttons,
 * restore buttons for the server list and for a disk archive, and the save-only-to-server check
 * box. Each button runs one request through MainCommands. The server backup and server list pass
 * needsAccount, so they stop when there is no online account after Registration; the disk commands
 * never ask for one. ApplySettings fills an empty name field and sets the box from the settings.
 * Toggling the box runs the dispatched feature and then shows what the settings hold.
 */
#include "ui/main/serverbackuppane.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/settings.h"
#include "ui/main/cataloguecommands.h"
#include "ui/main/maincommands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the four buttons: the object name and tool tip set, the parent group box owning the
// button.
QPushButton* Button(const QString& text, const QString& name, const QString& toolTip, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

ServerBackupPane::ServerBackupPane(MainCommands& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("serverPage"));
    auto* layout = new QVBoxLayout(this);

    auto* backup = new QGroupBox(QStringLiteral("Backup"), this);
    auto* backupLayout = new QVBoxLayout(backup);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Backup &Name:"), backup);
    m_backupName = new QLineEdit(backup);
    m_backupName->setObjectName(QStringLiteral("backupName"));
    nameLabel->setBuddy(m_backupName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_backupName, 1);
    backupLayout->addLayout(nameRow);
    auto* backupButtons = new QHBoxLayout;
    QPushButton* toServer =
        Button(QStringLiteral("Start &Backup"), QStringLiteral("backupToServer"),
               QStringLiteral("Copy all your documents to your account on the server"), backup);
    QPushButton* toDisk = Button(QStringLiteral("Backup to &Disk"), QStringLiteral("backupToDisk"),
                                 QStringLiteral("Copy all your documents into one archive file"), backup);
    backupButtons->addWidget(toServer);
    backupButtons->addWidget(toDisk);
    backupButtons->addStretch(1);
    backupLayout->addLayout(backupButtons);
    layout->addWidget(backup);

    auto* restore = new QGroupBox(QStringLiteral("Restore"), this);
    auto* restoreLayout = new QHBoxLayout(restore);
    QPushButton* list =
        Button(QStringLiteral("Receive List &Of Files On Server"), QStringLiteral("listBackups"),
               QStringLiteral("List the backups on the server and restore one"), restore);
    QPushButton* fromDisk =
        Button(QStringLiteral("Restore from Dis&k"), QStringLiteral("restoreFromDisk"),
               QStringLiteral("Restore your documents from a backup archive file"), restore);
    restoreLayout->addWidget(list);
    restoreLayout->addWidget(fromDisk);
    restoreLayout->addStretch(1);
    layout->addWidget(restore);

    m_saveOnlyToServer =
        new QCheckBox(QStringLiteral("Save &all my data on server, and restore each time."), this);
    m_saveOnlyToServer->setObjectName(QStringLiteral("saveOnlyToServer"));
    m_saveOnlyToServer->setToolTip(QStringLiteral("Keep no documents on this computer between sessions"));
    layout->addWidget(m_saveOnlyToServer);
    layout->addStretch(1);

    connect(toServer, &QPushButton::clicked, this,
            [this] { m_commands.Run(BackupToServerRequest{m_backupName->text()}, true); });
    connect(toDisk, &QPushButton::clicked, this,
            [this] { m_commands.Run(BackupToDiskRequest{m_backupName->text()}); });
    connect(list, &QPushButton::clicked, this, [this] { m_commands.Run(ListServerBackupsRequest{}, true); });
    connect(fromDisk, &QPushButton::clicked, this, [this] { m_commands.Run(RestoreFromDiskRequest{}); });
    // clicked, unlike toggled, is not emitted by setChecked, so resetting the box in code never
    // runs the handler again.
    connect(m_saveOnlyToServer, &QCheckBox::clicked, this, &ServerBackupPane::SaveOnlyToServerToggled);
}

void ServerBackupPane::ApplySettings()
{
    AppContext& context = m_commands.Context();
    // Only an empty field gets the default "Backup " plus today's date in the short pattern, so a
    // name the user typed survives later calls.
    if (m_backupName->text().isEmpty())
        m_backupName->setText(QStringLiteral("Backup ") + context.Today().toString(ShortDatePattern()));
    m_saveOnlyToServer->setChecked(context.Settings().saveOnlyToServer);
}

void ServerBackupPane::SaveOnlyToServerToggled(bool checked)
{
    AppContext& context = m_commands.Context();
    // Turning the option on needs the online account first. Without one the box goes back to the
    // stored setting. Turning it off needs no account.
    if (checked && !CatalogueCommands::EnsureOnlineAccount(context, m_commands.Window())) {
        m_saveOnlyToServer->setChecked(context.Settings().saveOnlyToServer);
        return;
    }
    // The new state goes to the dispatched feature, which decides whether the stored setting
    // changes.
    m_commands.Run(SaveOnlyToServerRequest{checked});
    // The box shows what the settings hold: unchanged when the feature is
    // missing or refused.
    m_saveOnlyToServer->setChecked(context.Settings().saveOnlyToServer);
}
