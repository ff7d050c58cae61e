/*
 * Provides the message composer dialog and registers its four entry points with FeatureDispatch.
 * Each OpenFor method resets m_base, the EmailJob template that holds the mode and its
 * mode-specific data, and sets up the list column: catalogue classes, exam names, or a hidden
 * list. Job() copies m_base and adds the audience, subject, message and checked rows, so Preview
 * and OK both work from what is on screen at that moment. OK sends through EmailSending::Send with
 * m_confirm, and the dialog is accepted only when that send returns true. Clicking a field inserts
 * its <STUDF:name> tag into the message.
 */
#include "ui/email/sendemailform.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/studenttype.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/online/onlinesession.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The message is cut to this many characters: pasting 50,000 characters leaves the first 49,000.
// Setting the shortened text fires textChanged again, but the text is then at the limit, so the
// handler does not loop.
constexpr int kMaxMessage = 49'000;

QListWidgetItem* CheckItem(const QString& text, bool checked, QListWidget* list)
{
    auto* item = new QListWidgetItem(text, list);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TSendEmailForm::TSendEmailForm(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Send a Message"));
    auto* layout = new QGridLayout(this);
    m_from = new QLabel(QStringLiteral("From: ") + context.Settings().email, this);
    layout->addWidget(m_from, 0, 0, 1, 3);
    m_listLabel = new QLabel(QStringLiteral("Classes"), this);
    layout->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 0);
    layout->addWidget(m_listLabel, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Students/Parents:"), this), 1, 2);
    m_classes = new QListWidget(this);
    m_classes->setObjectName(QStringLiteral("classes"));
    layout->addWidget(m_classes, 2, 1);
    m_audience = new QListWidget(this);
    m_audience->setObjectName(QStringLiteral("audience"));
    // Row 0 is Students and row 1 is Parents; SetAudience and Job both depend on this order.
    CheckItem(QStringLiteral("Students"), false, m_audience);
    CheckItem(QStringLiteral("Parents"), false, m_audience);
    m_audience->setMaximumHeight(60);
    layout->addWidget(m_audience, 2, 2, Qt::AlignTop);

    layout->addWidget(new QLabel(QStringLiteral("Subject:"), this), 3, 0);
    m_subject = new QLineEdit(this);
    layout->addWidget(m_subject, 3, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Message:"), this), 4, 0, Qt::AlignTop);
    m_message = new QPlainTextEdit(this);
    layout->addWidget(m_message, 4, 1);
    auto* fieldsBox = new QVBoxLayout;
    fieldsBox->addWidget(new QLabel(QStringLiteral("Student Fields:"), this));
    m_fields = new QListWidget(this);
    m_fields->setToolTip(QStringLiteral("Click a field to put its tag into the message"));
    fieldsBox->addWidget(m_fields);
    layout->addLayout(fieldsBox, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this), 5, 0, Qt::AlignTop);
    m_preview = new QPlainTextEdit(this);
    m_preview->setReadOnly(true);
    m_preview->setPlaceholderText(QStringLiteral("The first message as its addressee will read it"));
    layout->addWidget(m_preview, 5, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(4, 3);
    layout->setRowStretch(5, 1);

    auto* box = new QDialogButtonBox(this);
    auto* preview = box->addButton(QStringLiteral("Pre&view"), QDialogButtonBox::ActionRole);
    m_ok = box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = box->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(box, 6, 0, 1, 3);
    connect(preview, &QPushButton::clicked, this, &TSendEmailForm::ShowPreview);
    // A failed or declined send leaves the dialog open with its text kept.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (SendNow())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fields, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The tag is inserted at the cursor, and focus goes back to the message.
        m_message->insertPlainText(QStringLiteral("<STUDF:") + item->text() + QStringLiteral(">"));
        m_message->setFocus();
    });
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        if (m_message->toPlainText().size() > kMaxMessage)
            m_message->setPlainText(m_message->toPlainText().left(kMaxMessage));
    });
    // Kept as a member so every send hands the same confirmation step to EmailSending.
    m_confirm = [this](const QStringList& recipients, const QString& first) {
        return AskConfirmation(recipients, first);
    };
    resize(640, 560);
}

void TSendEmailForm::SetAudience(bool students, bool parents)
{
    m_audience->item(0)->setCheckState(students ? Qt::Checked : Qt::Unchecked);
    m_audience->item(1)->setCheckState(parents ? Qt::Checked : Qt::Unchecked);
}

void TSendEmailForm::FillFields(const QStringList& names, bool withPassword)
{
    m_fields->clear();
    m_fields->addItems(names);
    // The Password tag is offered only in password modes, after the class's own fields.
    if (withPassword)
        m_fields->addItem(QStringLiteral("Password"));
}

void TSendEmailForm::OpenForClasses(bool passwords, bool newStudentsOnly,
                                    const QStringList& checkedClassFiles)
{
    m_base = EmailJob();
    m_base.mode = passwords ? EmailJob::Mode::PasswordBroadcast : EmailJob::Mode::General;
    m_base.newStudentsOnly = newStudentsOnly;
    m_classes->clear();
    m_classPaths.clear();
    const FileIoObj& books = m_context.Catalogue(Category::Gbooks);
    // Row i of the list matches m_classPaths[i]. A class starts checked when its file is one of
    // the requested files.
    for (int i = 1; i <= books.Count(); ++i) {
        const CatalogueEntry entry = books.GetEntry(i);
        m_classPaths << entry.fileName;
        CheckItem(entry.name, checkedClassFiles.contains(entry.fileName), m_classes);
    }
    classtype composer;
    QStringList names;
    // The field names come from a brief read of the default class. If that read fails, the
    // built-in names are used, counting from 1 until the first empty name.
    if (LoadClass(composer, m_context.Paths().defaultClass, true, m_context))
        names = composer.fieldNames;
    else
        for (int n = 1; !DefaultStudentFieldName(n).isEmpty(); ++n)
            names << DefaultStudentFieldName(n);
    FillFields(names, passwords);
    SetAudience(true, false);
    // In password mode, the subject carries a <MISC:ClassName> tag and the message is preset with
    // the password text and the site address.
    if (passwords) {
        setWindowTitle(QStringLiteral("Broadcast (new) Passwords"));
        m_subject->setText(QStringLiteral("New password for <MISC:ClassName>"));
        m_message->setPlainText(Email::PasswordMessage(
            m_context.Settings(), FeatureDispatch::Of(m_context).SiteAddress(m_context)));
    }
}

bool TSendEmailForm::OpenForStudent(const QString& classPath, int student, bool passwords)
{
    // The whole class: a brief read stops before the students.
    const std::optional<classtype> doc = StartClassMode(EmailJob::Mode::OneStudent, classPath, false);
    if (!doc)
        return false;
    // StudentAt gives null for a position the class does not have, and then the form is not shown.
    if (!doc->StudentAt(student)) {
        m_context.GetPrompter().Inform(QStringLiteral("Need to add a student first."));
        return false;
    }
    m_base.student = student;
    m_base.passwordRecords = passwords;
    // The list is hidden and its label shows the student's first field instead.
    m_classes->hide();
    m_listLabel->setText(doc->StudentAt(student)->Field(1));
    FillFields(doc->fieldNames, passwords);
    SetAudience(true, false);
    if (passwords)
        m_message->setPlainText(Email::PasswordMessage(
            m_context.Settings(), FeatureDispatch::Of(m_context).SiteAddress(m_context)));
    return true;
}

// On a load failure, the error is told, nullopt is returned and m_base is left as it was. On
// success, m_base is reset to the mode and path, the list is cleared, and the field list gets the
// class's fields without Password. The loaded class is returned by value.
std::optional<classtype> TSendEmailForm::StartClassMode(EmailJob::Mode mode, const QString& classPath,
                                                        bool brief)
{
    classtype doc;
    if (const Status loaded = LoadClass(doc, classPath, brief, m_context); !loaded) {
        m_context.GetPrompter().Inform(loaded.Error());
        return std::nullopt;
    }
    m_base = EmailJob();
    m_base.mode = mode;
    m_base.classPath = classPath;
    m_classes->clear();
    FillFields(doc.fieldNames, false);
    return doc;
}

bool TSendEmailForm::OpenForGrades(const QString& classPath)
{
    // The whole class: a brief read stops before the assignments.
    const std::optional<classtype> doc = StartClassMode(EmailJob::Mode::Grades, classPath, false);
    if (!doc)
        return false;
    setWindowTitle(QStringLiteral("EMail Grades for Assignments"));
    m_listLabel->setText(QStringLiteral("Select Assignments:"));
    // Rows follow the order of doc->exams, and Job turns row r into exam number r+1.
    for (const ExamType& exam : doc->exams)
        CheckItem(exam.name, false, m_classes);
    SetAudience(true, false);
    m_subject->setText(QStringLiteral("Graded Assignment"));
    m_message->setPlainText(Email::GradesPreset());
    return true;
}

bool TSendEmailForm::OpenForAttendance(const QString& classPath, const std::vector<ParentMessage>& notices)
{
    // A brief read is enough here, because only the class's field names are used.
    if (!StartClassMode(EmailJob::Mode::Attendance, classPath, true))
        return false;
    m_base.notices = notices;
    setWindowTitle(QStringLiteral("EMail Parents About Student's Attendance"));
    m_classes->hide();
    m_listLabel->setText(QStringLiteral("%1 waiting attendance notice(s)").arg(notices.size()));
    SetAudience(false, true);
    m_subject->setText(QStringLiteral("Student Attendance"));
    m_message->setPlainText(Email::AttendancePreset());
    return true;
}

// In grades mode, checking rows 0 and 2 gives exams {1,3}. In the other modes, each checked row
// adds its path and name. A row beyond m_classPaths is skipped, which covers modes that never fill
// it.
EmailJob TSendEmailForm::Job() const
{
    EmailJob job = m_base;
    job.audience.students = m_audience->item(0)->checkState() == Qt::Checked;
    job.audience.parents = m_audience->item(1)->checkState() == Qt::Checked;
    job.subject = m_subject->text();
    job.message = m_message->toPlainText();
    for (int row = 0; row < m_classes->count(); ++row) {
        if (m_classes->item(row)->checkState() != Qt::Checked)
            continue;
        if (job.mode == EmailJob::Mode::Grades) {
            job.exams.push_back(row + 1);
        } else if (row < m_classPaths.size()) {
            job.classPaths << m_classPaths[row];
            job.classNames << m_classes->item(row)->text();
        }
    }
    return job;
}

void TSendEmailForm::ShowPreview()
{
    // A fresh Job is built on every click, so the preview follows the current edits; no class file
    // is written.
    const Email::Batch batch = EmailSending::Preview(m_context, Job());
    m_preview->setPlainText(batch.Count() > 0 ? batch.FirstMessage()
                                              : QStringLiteral("No addressee has a usable e-mail address."));
}

bool TSendEmailForm::SendNow()
{
    return EmailSending::Send(m_context, Job(), m_confirm, this);
}

// Shown modally through the online session; only Yes returns true.
bool TSendEmailForm::AskConfirmation(const QStringList& recipients, const QString& firstMessage)
{
    QDialog confirm(this);
    confirm.setWindowTitle(QStringLiteral("Confirm"));
    auto* layout = new QVBoxLayout(&confirm);
    layout->addWidget(new QLabel(
        QStringLiteral("Electronic messages have been created for the following recipients:"), &confirm));
    auto* list = new QListWidget(&confirm);
    list->addItems(recipients);
    layout->addWidget(list);
    layout->addWidget(new QLabel(QStringLiteral("The first message:"), &confirm));
    auto* first = new QPlainTextEdit(firstMessage, &confirm);
    first->setReadOnly(true);
    layout->addWidget(first);
    layout->addWidget(new QLabel(QStringLiteral("Are you sure you want to send the e-mails now?"), &confirm));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &confirm);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, &confirm, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &confirm, &QDialog::reject);
    return OnlineSession::Of(m_context).RunDialog(confirm) == QDialog::Accepted;
}

namespace {

FeatureResult RunForm(AppContext& context, TSendEmailForm& form)
{
    // The second value is true only when the form was accepted, which OK does only after a
    // successful send.
    const bool sent = OnlineSession::Of(context).RunDialog(form) == QDialog::Accepted;
    return FeatureResult{true, sent, nullptr};
}

} // namespace

void RegisterEmail(AppContext& context, QWidget*)
{
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    // Each handler builds a new form on the stack for one request.
    dispatch.Handle<SendEmailRequest>([](AppContext& c, const SendEmailRequest&, QWidget* parent) {
        TSendEmailForm form(c, parent);
        form.OpenForClasses(false, false, {});
        return RunForm(c, form);
    });
    dispatch.Handle<EmailPasswordsRequest>(
        [](AppContext& c, const EmailPasswordsRequest& r, QWidget* parent) {
            TSendEmailForm form(c, parent);
            form.OpenForClasses(true, r.newStudentsOnly, r.classFiles);
            return RunForm(c, form);
        });
    dispatch.Handle<EmailGradesRequest>([](AppContext& c, const EmailGradesRequest& r, QWidget* parent) {
        TSendEmailForm form(c, parent);
        bool opened = true;
        // A positive student number opens the one-student form. Without one, passwords open a
        // broadcast with only this class checked, and otherwise the grades form opens. A form that
        // fails to open is never shown.
        if (r.student > 0)
            opened = form.OpenForStudent(r.classPath, r.student, r.passwords);
        else if (r.passwords)
            form.OpenForClasses(true, false, {r.classPath});
        else
            opened = form.OpenForGrades(r.classPath);
        return opened ? RunForm(c, form) : FeatureResult{true, false, nullptr};
    });
    dispatch.Handle<EmailAttendanceRequest>(
        [](AppContext& c, const EmailAttendanceRequest& r, QWidget* parent) {
            // When the registered setting is off, the handler returns without showing anything.
            if (!c.Settings().registered)
                return FeatureResult{true, false, nullptr};
            TSendEmailForm form(c, parent);
            return form.OpenForAttendance(r.classPath, r.notices) ? RunForm(c, form)
                                                                  : FeatureResult{true, false, nullptr};
        });
}
