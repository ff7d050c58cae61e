/*
 * Shows the progress of one post: what is being sent, a bar for the transfer, and a Cancel button.
 * Start resets the box for each post, and SetStatus and SetProgress update it as the transfer
 * runs. The overridden reject only records the cancel, so the poster must poll Cancelled and close
 * the box itself.
 */
#include "ui/online/statusdialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint keeps the title bar but drops the usual window
// buttons.
TStatusDialog::TStatusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("statusDialog"));
    setWindowTitle(QStringLiteral("Processing Post..."));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("progress"));
    m_bar = new QProgressBar(this);
    // A 0..0 range makes the bar a busy indicator until a known total arrives.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(m_status);
    layout->addWidget(m_progressText);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
    connect(m_cancel, &QPushButton::clicked, this, &TStatusDialog::reject);
}

void TStatusDialog::Start(const QString& status)
{
    // Clears a cancel left over from an earlier post that reused this box.
    m_cancelled = false;
    m_status->setText(status);
    m_progressText->setText(QStringLiteral("Processing Request..."));
    m_bar->setRange(0, 0);
    m_cancel->setEnabled(true);
}

void TStatusDialog::SetStatus(const QString& status)
{
    m_status->setText(status);
}

void TStatusDialog::SetProgress(qint64 done, qint64 total)
{
    if (total > 0) {
        // Progress is scaled to thousandths so large byte counts fit in an int. For example, 250
        // bytes of 1000 gives a value of 250, and the bound keeps an overshoot at 1000.
        m_bar->setRange(0, 1000);
        m_bar->setValue(int(qBound(qint64(0), done * 1000 / total, qint64(1000))));
    } else {
        m_bar->setRange(0, 0);
    }
}

void TStatusDialog::reject()
{
    // Escape and the close button cancel too; the box goes only when the
    // post has returned.
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_progressText->setText(QStringLiteral("Cancelling..."));
}
