/*
 * Runs the registration dialog: account fields and server addresses prefilled from the settings, a
 * server choice and a link to the proxy dialog. "OK, Register Now" calls RegisterNow, which
 * validates the entries, copies them into the settings, saves them and calls Send to post the
 * registration, possibly retrying on the other server. The dialog is accepted only when
 * RegisterNow returns true. Send posts through the context's session, runs the reply's extra
 * commands, applies the interpreted result to the settings and saves them. Cancel is routed
 * through an overridden reject that asks for confirmation.
 */
#include "ui/online/onlineoptions.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "net/interpreters.h"
#include "net/onlinerequests.h"
#include "ui/online/onlinesession.h"
#include "ui/online/proxydialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Names and passwords are compared and stored uppercased with trailing spaces removed, so "smith "
// and "SMITH" are the same logon.
QString AccountText(const QString& text)
{
    return TrimTrailingSpaces(text.toUpper());
}

QLineEdit* AddField(QFormLayout* form, const QString& label, const QString& value, const QString& name)
{
    // The edit has no parent here; addRow reparents it into the form's widget.
    auto* edit = new QLineEdit(value);
    edit->setObjectName(name);
    edit->setMinimumWidth(240);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TOnlineOptions::TOnlineOptions(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    const globalsetuptype& s = context.Settings();
    setObjectName(QStringLiteral("onlineOptions"));
    setWindowTitle(QStringLiteral("Registration"));
    auto* layout = new QVBoxLayout(this);
    m_welcome = new QLabel(s.registered ? QStringLiteral("Welcome, you are registered as class id # ") +
                                              QString::number(s.accountNumber)
                                        : QStringLiteral("You are not yet registered on-line!"),
                           this);
    m_welcome->setObjectName(QStringLiteral("welcome"));
    QFont bold = m_welcome->font();
    bold.setBold(true);
    m_welcome->setFont(bold);
    layout->addWidget(m_welcome);

    auto* columns = new QHBoxLayout;
    auto* account = new QFormLayout;
    account->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_name = AddField(account, QStringLiteral("Name:"), s.accountName, QStringLiteral("name"));
    m_password =
        AddField(account, QStringLiteral("Password:"), s.accountPassword, QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    // The validation field is prefilled with the stored password, so an untouched dialog passes
    // the match check.
    m_validate = AddField(account, QStringLiteral("Password to Validate:"), s.accountPassword,
                          QStringLiteral("validate"));
    m_validate->setEchoMode(QLineEdit::Password);
    m_fullName = AddField(account, QStringLiteral("Your full name:"), s.fullName, QStringLiteral("fullName"));
    m_email = AddField(account, QStringLiteral("Your E-Mail address:"), s.email, QStringLiteral("email"));
    m_address[0] = AddField(account, QStringLiteral("Address:"), s.address[0], QStringLiteral("address1"));
    m_address[1] = AddField(account, QString(), s.address[1], QStringLiteral("address2"));
    m_address[2] =
        AddField(account, QStringLiteral("City, State, Zip:"), s.address[2], QStringLiteral("address3"));
    m_address[3] = AddField(account, QStringLiteral("Country:"), s.address[3], QStringLiteral("address4"));
    m_schoolName =
        AddField(account, QStringLiteral("School Name:"), s.schoolName, QStringLiteral("schoolName"));
    m_schoolLocation = AddField(account, QStringLiteral("School Location:"), s.schoolLocation,
                                QStringLiteral("schoolLocation"));
    m_question = AddField(account, QStringLiteral("Password recovery question:"), s.recoveryQuestion,
                          QStringLiteral("question"));
    m_answer = AddField(account, QStringLiteral("Answer:"), s.recoveryAnswer, QStringLiteral("answer"));
    columns->addLayout(account, 3);

    auto* servers = new QGroupBox(QStringLiteral("Server"), this);
    auto* serverLayout = new QFormLayout(servers);
    auto* group = new QButtonGroup(this);
    // Index 0 is the alternate server and 1 the main server. The loop creates 1 first, so the main
    // server row sits above the alternate, and each button's group id equals its index.
    const QString labels[2] = {QStringLiteral("Alternate server"), QStringLiteral("Main server")};
    const QString addresses[2] = {s.alternateServer, s.mainServer};
    for (int choice : {1, 0}) {
        m_server[choice] = new QRadioButton(labels[choice], servers);
        m_server[choice]->setObjectName(QStringLiteral("server%1").arg(choice));
        group->addButton(m_server[choice], choice);
        m_serverAddress[choice] = new QLineEdit(addresses[choice], servers);
        m_serverAddress[choice]->setMinimumWidth(200);
        m_serverAddress[choice]->setObjectName(QStringLiteral("serverAddress%1").arg(choice));
        serverLayout->addRow(m_server[choice], m_serverAddress[choice]);
    }
    // Any serverChoice other than 0 checks the main server button.
    m_server[s.serverChoice == 0 ? 0 : 1]->setChecked(true);
    auto* proxy = new QPushButton(QStringLiteral("Click here if you are using a PROXY SERVER"), servers);
    proxy->setObjectName(QStringLiteral("proxy"));
    proxy->setFlat(true);
    proxy->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    serverLayout->addRow(proxy);
    columns->addWidget(servers, 2);
    layout->addLayout(columns);
    connect(proxy, &QPushButton::clicked, this, [this] {
        TProxyDialog dialog(m_context, this);
        OnlineSession::Of(m_context).RunDialog(dialog);
    });

    auto* buttons = new QHBoxLayout;
    m_register = new QPushButton(QStringLiteral("OK, Register Now"), this);
    m_register->setObjectName(QStringLiteral("register"));
    m_register->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addStretch();
    buttons->addWidget(m_register);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // RegisterNow returns false on a validation failure or a declined confirmation, leaving the
    // dialog open for correction.
    connect(m_register, &QPushButton::clicked, this, [this] {
        if (RegisterNow())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TOnlineOptions::reject);
}

int TOnlineOptions::ChosenServer() const
{
    // Returns 0 for the alternate server and 1 otherwise.
    return m_server[0]->isChecked() ? 0 : 1;
}

QString TOnlineOptions::ServerLabel(int choice) const
{
    // Produces, for example, "Main server (address)" for the fallback question.
    return m_server[choice]->text() + QStringLiteral(" (") + m_serverAddress[choice]->text().trimmed() +
           QLatin1Char(')');
}

void TOnlineOptions::reject()
{
    // Escape also reaches this override, so every cancel path asks first.
    if (m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        QDialog::reject();
}

bool TOnlineOptions::Send(const std::optional<QString>& newPassword)
{
    OnlineSession& session = OnlineSession::Of(m_context);
    const QString request = Net::RegistrationRequest(m_context.Settings(), newPassword);
    const Net::PostResult result =
        session.Post(request, Net::PostMode::Direct, QStringLiteral("Sending to Server"), this);
    // The session has already asked its failure questions. The interpreter is still fed an empty
    // reply for its message, and false tells the caller nothing was connected.
    if (!result.Ok()) {
        // The failure questions were asked; the interpreter still says what
        // an empty reply means.
        const Net::RegistrationOutcome outcome = Net::InterpretRegistration({});
        m_context.GetPrompter().Inform(outcome.message);
        return false;
    }
    session.ProcessExtras(result.body, this);
    const Net::RegistrationOutcome outcome = Net::InterpretRegistration(result.body);
    if (!outcome.message.isEmpty())
        m_context.GetPrompter().Inform(outcome.message);
    globalsetuptype& settings = m_context.Settings();
    // A new password is adopted only on a Registered result; after any other answer the old
    // password stays in the settings.
    if (newPassword && outcome.result == Net::RegistrationResult::Registered)
        settings.accountPassword = *newPassword; // only once the server took it
    // ApplyRegistration comes first in the ||, so it runs even when a new password was sent. The
    // settings are saved if it reports a change or a password change was attempted.
    if (Net::ApplyRegistration(outcome, settings) || newPassword) {
        if (const Status saved = SaveSettings(m_context); !saved)
            m_context.GetPrompter().Inform(CouldNotWriteMessage(m_context.Paths().master, saved));
    }
    // True whenever the post got through, whatever the server answered.
    return true;
}

bool TOnlineOptions::RegisterNow()
{
    Prompter& ask = m_context.GetPrompter();
    globalsetuptype& settings = m_context.Settings();
    const QString name = AccountText(m_name->text());
    const QString password = AccountText(m_password->text());
    // The match check runs before the emptiness checks. Both sides are normalized the same way, so
    // case-only differences pass.
    if (password != AccountText(m_validate->text())) {
        ask.Inform(QStringLiteral("Your two password entries do not match.  Please make sure you enter your "
                                  "password twice before saving."));
        return false;
    }
    if (name.isEmpty()) {
        ask.Inform(QStringLiteral("Please fill in your name."));
        return false;
    }
    if (password.isEmpty()) {
        ask.Inform(QStringLiteral("Please fill in your password."));
        return false;
    }

    // A new password goes to the server first, under the old one; it is
    // stored only when the server accepted it.
    std::optional<QString> newPassword;
    // While registered, a different name needs confirmation. The same name with a different
    // password needs its own confirmation and becomes newPassword.
    if (settings.registered && name != settings.accountName &&
        !ask.AskYesNo(
            QStringLiteral("Are you sure you want to change your logon-name?  By doing so will create a "
                           "new account.")))
        return false;
    if (settings.registered && name == settings.accountName && password != settings.accountPassword) {
        if (!ask.AskYesNo(QStringLiteral("Are you sure you want to change your password?")))
            return false;
        newPassword = password;
    }

    const int choice = ChosenServer();
    // These two arrays are parallel and must stay in the same order: details[i] is copied into
    // *stored[i].
    QString details[10] = {m_fullName->text(),   m_email->text(),          m_address[0]->text(),
                           m_address[1]->text(), m_address[2]->text(),     m_address[3]->text(),
                           m_schoolName->text(), m_schoolLocation->text(), m_question->text(),
                           m_answer->text()};
    QString* stored[10] = {&settings.fullName,      &settings.email,          &settings.address[0],
                           &settings.address[1],    &settings.address[2],     &settings.address[3],
                           &settings.schoolName,    &settings.schoolLocation, &settings.recoveryQuestion,
                           &settings.recoveryAnswer};
    // The password counts as a change only when it is not a pending new password, which is sent
    // separately. Editing only the e-mail, for example, makes changed true through the loop and
    // sets registrationPending.
    bool changed = name != settings.accountName || (!newPassword && password != settings.accountPassword) ||
                   choice != settings.serverChoice;
    for (int i = 0; i < 10; ++i) {
        changed = changed || details[i] != *stored[i];
        *stored[i] = details[i];
    }
    if (changed)
        settings.registrationPending = true;
    // Switching servers clears the registered flag, so the registration request below runs against
    // the new server.
    if (choice != settings.serverChoice)
        settings.registered = false;
    settings.serverChoice = choice;
    // Address field 1 goes to mainServer and field 0 to alternateServer, matching the radio
    // labels.
    settings.mainServer = m_serverAddress[1]->text().trimmed();
    settings.alternateServer = m_serverAddress[0]->text().trimmed();
    settings.accountName = name;
    // A new password is not written here; Send stores it once the server accepts it.
    if (!newPassword)
        settings.accountPassword = password;
    // This runs after the settings are updated, so the session uses the chosen server and
    // addresses.
    OnlineSession::Of(m_context).ChooseServer();
    if (!settings.email.contains(QLatin1Char('@')))
        ask.Inform(QStringLiteral("Warning: it appears the email address you inputted, ") + settings.email +
                   QStringLiteral(", is not a valid email address."));
    if (const Status saved = SaveSettings(m_context); !saved)
        ask.Inform(CouldNotWriteMessage(m_context.Paths().master, saved));

    // The password change is sent on its own first, and its result is ignored.
    if (newPassword)
        Send(newPassword);

    bool connected = true;
    // A first registration is sent only after the teacher agrees. An already registered account
    // with pending changes is asked separately below.
    if (!settings.registered && !settings.accountName.isEmpty() && !settings.accountPassword.isEmpty()) {
        if (ask.AskYesNo(QStringLiteral("Your use of Markwright requires free registration?  Continue?")))
            connected = Send();
    } else if (settings.registered && settings.registrationPending) {
        if (ask.AskYesNo(QStringLiteral("Your registration information is newer than the information on the "
                                        "server.  Would you like to send the updated information?")))
            connected = Send();
    }
    // The retry is offered only after a failed send and only when ProxyFromSettings yields a
    // value. 1 - choice swaps 0 and 1, and the retry's own result is ignored.
    if (!connected && Net::ProxyFromSettings(settings) &&
        ask.AskYesNo(QStringLiteral("Since you could not connect to the server, would you like to try to "
                                    "register with ") +
                     ServerLabel(1 - choice) + QLatin1Char('?'))) {
        settings.serverChoice = 1 - choice;
        m_server[settings.serverChoice]->setChecked(true);
        OnlineSession::Of(m_context).ChooseServer();
        if (const Status saved = SaveSettings(m_context); !saved)
            ask.Inform(CouldNotWriteMessage(m_context.Paths().master, saved));
        Send();
    }
    // Returns true even when no send succeeded, so the dialog still closes once the entries were
    // valid and confirmed.
    return true;
}
