/*
 * Builds the logon dialog with the stored account name prefilled and the password field masked.
 * Logon accepts and Cancel rejects. The accessors return the typed text upper-cased with trailing
 * blanks removed, in the form AskLogon passes on.
 */
#include "ui/backup/logonform.h"

#include "core/textutil.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLogonForm::TLogonForm(const QString& accountName, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Markwright Logon"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral(" Please enter your logon information to retrieve your data files: "), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* fields = new QFormLayout;
    m_name = new QLineEdit(accountName, this);
    m_name->setObjectName(QStringLiteral("logonName"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("logonPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("&Name:"), m_name);
    fields->addRow(QStringLiteral("&Password:"), m_password);
    layout->addLayout(fields);
    auto* box = new QDialogButtonBox(this);
    // Made the default button, so pressing Enter in either field accepts the dialog.
    m_logon = box->addButton(QStringLiteral("&Logon"), QDialogButtonBox::AcceptRole);
    m_cancel = box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    m_logon->setDefault(true);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The name is known on every start but the first: the password is what
    // the teacher types.
    if (!accountName.isEmpty())
        m_password->setFocus();
    setMinimumWidth(360);
}

QString TLogonForm::AccountName() const
{
    // For example, "smith  " becomes "SMITH".
    return TrimTrailingSpaces(m_name->text().toUpper());
}

QString TLogonForm::Password() const
{
    // The password loses its case too: "pass1 " becomes "PASS1", so it matches however it was
    // typed.
    return TrimTrailingSpaces(m_password->text().toUpper());
}
