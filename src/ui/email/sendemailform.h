#pragma once

#include "ui/email/emailsending.h"

#include "gradebook/classtype.h"

#include <QDialog>
#include <optional>

class AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The e-mail composer: one message, with field tags, to the students
// and/or parents of the checked classes, of one student, or about graded
// assignments or attendance; the server sends the mails. It also hands out the web
// passwords.
class TSendEmailForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSendEmailForm(AppContext& context, QWidget* parent = nullptr);

    // The classes of the catalogue; with passwords, the password broadcast.
    // The given class files start checked.
    void OpenForClasses(bool passwords, bool newStudentsOnly, const QStringList& checkedClassFiles);
    // One student (1-based) of the class; with passwords, the password
    // message and records.
    bool OpenForStudent(const QString& classPath, int student, bool passwords);
    // The class's assignments to report.
    bool OpenForGrades(const QString& classPath);
    // The class's queued attendance notices, to the parents.
    bool OpenForAttendance(const QString& classPath, const std::vector<ParentMessage>& notices);

    QLabel* FromLabel() const { return m_from; }
    QLabel* ListLabel() const { return m_listLabel; }
    QListWidget* ClassList() const { return m_classes; }
    QListWidget* AudienceList() const { return m_audience; }
    QLineEdit* SubjectEdit() const { return m_subject; }
    QPlainTextEdit* MessageEdit() const { return m_message; }
    QListWidget* FieldList() const { return m_fields; }
    QPlainTextEdit* PreviewBox() const { return m_preview; }
    QPushButton* OkButton() const { return m_ok; }

    // What OK would send, as the controls stand.
    EmailJob Job() const;
    // The first addressee's message, expanded.
    void ShowPreview();
    // "&OK": sends; the window stays open when sending reported a problem.
    bool SendNow();
    // The confirmation of a send to classes (tests answer it).
    void SetConfirm(ConfirmSend confirm) { m_confirm = std::move(confirm); }

private:
    void SetAudience(bool students, bool parents);
    void FillFields(const QStringList& names, bool withPassword);
    // Reads the class of a one-class mode and starts the job; nothing (the
    // teacher told) when it cannot be read.
    std::optional<classtype> StartClassMode(EmailJob::Mode mode, const QString& classPath, bool brief);
    bool AskConfirmation(const QStringList& recipients, const QString& firstMessage);

    AppContext& m_context;
    EmailJob m_base;
    QStringList m_classPaths;
    QLabel* m_from;
    QLabel* m_listLabel;
    QListWidget* m_classes;
    QListWidget* m_audience;
    QLineEdit* m_subject;
    QPlainTextEdit* m_message;
    QListWidget* m_fields;
    QPlainTextEdit* m_preview;
    QPushButton* m_ok;
    ConfirmSend m_confirm;
};

void RegisterEmail(AppContext& context, QWidget* owner);
