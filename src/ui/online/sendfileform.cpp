/*
 * Lets the teacher pick or type the recipient's class id, choose that teacher's server and write a
 * message for the document at m_path. Send posts a share-file request to the chosen server's form
 * handler through the shared session and runs the reply's commands. On success it remembers a new
 * recipient, with that server, in the settings. The dialog closes only when Send returns true.
 */
#include "ui/online/sendfileform.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "net/onlinerequests.h"
#include "ui/online/onlinesession.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSendFileForm::TSendFileForm(AppContext& context, const QString& path, const QString& documentName,
                             QWidget* parent)
    : QDialog(parent), m_context(context), m_path(path), m_documentName(documentName)
{
    const globalsetuptype& settings = context.Settings();
    setObjectName(QStringLiteral("sendFileForm"));
    setWindowTitle(QStringLiteral("Send File to Another Teacher!!!!"));
    auto* layout = new QVBoxLayout(this);
    auto* document = new QLabel(QStringLiteral("Sending: ") + documentName, this);
    document->setObjectName(QStringLiteral("document"));
    layout->addWidget(document);

    auto* form = new QFormLayout;
    m_known = new QComboBox(this);
    m_known->setObjectName(QStringLiteral("known"));
    // With no remembered teachers the combo holds a single placeholder and is disabled, so the
    // handler below never copies the placeholder into the id field.
    if (settings.sentFileTeachers.isEmpty()) {
        m_known->addItem(QStringLiteral("No Names Currently in Your Database"));
        m_known->setEnabled(false);
    } else {
        for (qsizetype i = 0; i < settings.sentFileTeachers.size(); ++i)
            m_known->addItem(settings.sentFileTeachers[i], settings.sentFileServers.value(i));
    }
    form->addRow(QStringLiteral("Teachers you sent files to:"), m_known);
    m_recipient = new QLineEdit(this);
    m_recipient->setObjectName(QStringLiteral("recipient"));
    form->addRow(QStringLiteral("The teacher's class id #:"), m_recipient);
    layout->addLayout(form);
    // Choosing a known teacher only fills the id field; the server buttons keep their state.
    connect(m_known, &QComboBox::activated, this, [this](int index) {
        if (m_known->isEnabled())
            m_recipient->setText(m_known->itemText(index));
    });

    auto* servers =
        new QGroupBox(QStringLiteral(" Select the server that the teacher's class is located: "), this);
    auto* serverLayout = new QVBoxLayout(servers);
    // Index 1 is the main server and 0 the alternate, matching serverChoice; the main server is
    // added first so it appears on top.
    m_server[1] =
        new QRadioButton(QStringLiteral("Main server (") + settings.mainServer + QLatin1Char(')'), servers);
    m_server[0] = new QRadioButton(
        QStringLiteral("Alternate server (") + settings.alternateServer + QLatin1Char(')'), servers);
    for (int choice : {1, 0}) {
        m_server[choice]->setObjectName(QStringLiteral("server%1").arg(choice));
        serverLayout->addWidget(m_server[choice]);
    }
    // Any serverChoice other than 0 checks the main server; for example, 2 still checks index 1.
    m_server[settings.serverChoice == 0 ? 0 : 1]->setChecked(true);
    layout->addWidget(servers);

    layout->addWidget(new QLabel(QStringLiteral("Message:"), this));
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("message"));
    layout->addWidget(m_message);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(QStringLiteral("&Send"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("send"));
    // Send decides whether to close: after a blank id or a failed post, the dialog stays open with
    // its entries intact.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Send())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool TSendFileForm::Send()
{
    Prompter& ask = m_context.GetPrompter();
    // Only surrounding blanks are removed; an id made only of blanks counts as empty.
    const QString recipient = m_recipient->text().trimmed();
    if (recipient.isEmpty()) {
        ask.Inform(QStringLiteral("Please enter the class id # of the teacher to send the file to."));
        return false;
    }
    // The post goes to FormHandlerFor(choice), so sending to the other server leaves the session's
    // own endpoint unchanged.
    const int choice = m_server[0]->isChecked() ? 0 : 1;
    OnlineSession& session = OnlineSession::Of(m_context);
    globalsetuptype& settings = m_context.Settings();
    // Each line break in the message becomes a CR LF pair before sending.
    const QString text = m_message->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const Net::PostResult result =
        session.Post(Net::ShareFileRequest(settings, recipient, text, m_documentName, m_path),
                     Net::PostMode::File, QStringLiteral("Sending File..."), this,
                     OnlineSession::Failures::Tell, session.FormHandlerFor(choice));
    // Post has already told the teacher about the failure, since it runs with Failures::Tell.
    if (!result.Ok())
        return false;
    session.ProcessExtras(result.body, this);
    // The teacher's own account name, compared without case, and names already remembered are not
    // added again.
    if (recipient.compare(settings.accountName, Qt::CaseInsensitive) != 0 &&
        !settings.sentFileTeachers.contains(recipient)) {
        // Stored with the address of the server that was used: the alternate for choice 0, the
        // main server otherwise.
        RememberSentFileTeacher(settings, recipient,
                                choice == 0 ? settings.alternateServer : settings.mainServer);
        // A failed save is reported, but the file was sent, so Send still returns true and the
        // dialog closes.
        if (const Status saved = SaveSettings(m_context); !saved)
            ask.Inform(CouldNotWriteMessage(m_context.Paths().master, saved));
    }
    return true;
}
