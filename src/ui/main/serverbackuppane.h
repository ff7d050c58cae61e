#pragma once

#include <QWidget>

class MainCommands;
class QCheckBox;
class QLineEdit;

// "Server/Backup": backups to the server or to disk, the restores, and the
// choice to keep all data on the server.
class ServerBackupPane : public QWidget
{
    Q_OBJECT
public:
    explicit ServerBackupPane(MainCommands& commands, QWidget* parent = nullptr);

    // Presets the backup name with today's date (once) and shows the
    // server-only choice the settings hold.
    void ApplySettings();

private:
    void SaveOnlyToServerToggled(bool checked);

    MainCommands& m_commands;
    QLineEdit* m_backupName;
    QCheckBox* m_saveOnlyToServer;
};
