#pragma once

#include <QWidget>

class MainCommands;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Support": the program caption, the links to the maker's site and to the
// teacher's on-line account, the note that a newer version exists, and a
// message form to support.
class SupportPane : public QWidget
{
    Q_OBJECT
public:
    explicit SupportPane(MainCommands& commands, QWidget* parent = nullptr);

    // The program caption and the site labels of the chosen server.
    void ApplyCaptions();
    // The "From:" line from the settings.
    void ShowSender();
    void SetVersionOutdated(bool outdated);
    // Shown below the links; an empty line hides it.
    void SetLatestVersion(const QString& line);

signals:
    // The message went to support.
    void Sent();

private:
    void Send();

    MainCommands& m_commands;
    QLabel* m_programCaption;
    QLabel* m_siteLink;
    QLabel* m_logonServerLink;
    QLabel* m_oldVersionLink;
    QLabel* m_latestVersion;
    QLabel* m_from;
    QLineEdit* m_subject;
    QPlainTextEdit* m_message;
};
