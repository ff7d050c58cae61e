#pragma once

#include "backup/backuparchive.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// A progress bar with Cancel for building and restoring archives.
class ProgressBox
{
public:
    ProgressBox(const QString& label, QWidget* parent);
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Moves the bar; false once Cancel was pressed.
    Backup::ProgressFn Progress();
    void SetLabel(const QString& label);

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
