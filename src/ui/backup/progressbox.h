#pragma once

#include "backup/backuparchive.h"

#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// A progress bar with Cancel for building and restoring archives. The bar
// appears with the first progress, so questions asked before the work
// starts (the archive's password) never sit under it.
class ProgressBox
{
public:
    ProgressBox(const QString& label, QWidget* parent);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Moves the bar; false once Cancel was pressed.
    Backup::ProgressFn Progress();

private:
    QProgressDialog& Dialog();

    QString m_label;
    QPointer<QWidget> m_parent;
    std::unique_ptr<QProgressDialog> m_dialog;
};
