#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Markwright Logon": the account whose data the server keeps, asked for
// each time the program starts with all its data on the server.
class TLogonForm : public QDialog
{
    Q_OBJECT
public:
    explicit TLogonForm(const QString& accountName, QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* LogonButton() const { return m_logon; }
    QPushButton* CancelButton() const { return m_cancel; }

    // As stored: upper case, without trailing blanks.
    QString AccountName() const;
    QString Password() const;

private:
    QLineEdit* m_name;
    QLineEdit* m_password;
    QPushButton* m_logon;
    QPushButton* m_cancel;
};
