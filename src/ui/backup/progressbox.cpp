/*
 * Wraps a QProgressDialog that is created on the first progress report and destroyed with the box.
 * Progress hands out a callback that scales a 0–1 fraction onto a 0–1000 bar and processes events,
 * so the Cancel button stays live.
 */
#include "ui/backup/progressbox.h"

#include <QCoreApplication>
#include <QProgressDialog>

ProgressBox::ProgressBox(const QString& label, QWidget* parent) : m_label(label), m_parent(parent) {}

ProgressBox::~ProgressBox() = default;

QProgressDialog& ProgressBox::Dialog()
{
    if (!m_dialog) {
        m_dialog =
            std::make_unique<QProgressDialog>(m_label, QStringLiteral("Cancel"), 0, 1000, m_parent.data());
        m_dialog->setWindowTitle(QStringLiteral("Markwright"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(500);
        // With auto-close and auto-reset off, reaching 1000 neither hides nor resets the bar; it
        // disappears only when the box is destroyed.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    return *m_dialog;
}

Backup::ProgressFn ProgressBox::Progress()
{
    return [this](double fraction) {
        QProgressDialog& dialog = Dialog();
        // Clamped first, so 0.25 gives 250 and an out-of-range 1.7 gives 1000.
        dialog.setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000));
        QCoreApplication::processEvents();
        return !dialog.wasCanceled();
    };
}
