#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress box of a post ("Processing Post..."): what is being sent, how
// far the transfer is, and Cancel, which stops the transfer at any moment.
// It stays in front while visible.
class TStatusDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TStatusDialog(QWidget* parent = nullptr);

    void Start(const QString& status);
    void SetStatus(const QString& status);
    // Bytes done of the total (-1: unknown).
    void SetProgress(qint64 done, qint64 total);
    bool Cancelled() const { return m_cancelled; }

    QLabel* StatusLabel() const { return m_status; }
    QLabel* ProgressLabel() const { return m_progressText; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void reject() override;

private:
    QLabel* m_status;
    QLabel* m_progressText;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelled = false;
};
