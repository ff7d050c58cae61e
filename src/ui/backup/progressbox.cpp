#include "ui/backup/progressbox.h"

#include <QCoreApplication>
#include <QProgressDialog>

ProgressBox::ProgressBox(const QString& label, QWidget* parent)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000, parent))
{
    m_dialog->setWindowTitle(QStringLiteral("Markwright"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

ProgressBox::~ProgressBox() = default;

Backup::ProgressFn ProgressBox::Progress()
{
    QProgressDialog* dialog = m_dialog.get();
    return [dialog](double fraction) {
        dialog->setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000));
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

void ProgressBox::SetLabel(const QString& label)
{
    m_dialog->setLabelText(label);
}
