/*
 * Sends the teacher's e-mail through the online session. Send picks a path by mode. General and
 * password broadcasts load every listed class file, add the students of each class that has both
 * address fields to one Email::Batch, ask for confirmation, and post the batch. The other three
 * modes load one class and add one student, each attendance notice, or every student's grades, and
 * post without asking. Preview builds the same batch but never posts it and discards the problems.
 * A password broadcast makes its passwords only in memory; the sent marks and the class files are
 * written only after the server accepts the batch.
 */
#include "ui/email/emailsending.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/studenttype.h"
#include "net/emailrequest.h"
#include "net/interpreters.h"
#include "ui/online/onlinesession.h"

#include <QFileInfo>

namespace EmailSending {

namespace {

using Mode = EmailJob::Mode;

// Empty text is skipped, so Post can pass the reply's message on without checking it first.
void Tell(AppContext& context, const QString& message)
{
    if (!message.isEmpty())
        context.GetPrompter().Inform(message);
}

// The field is looked up by name. An index below 1 means the class has no such field, which gives
// an empty string; otherwise the value is returned trimmed.
QString Address(const classtype& doc, const studenttype& student, const QString& field)
{
    const int n = doc.FieldIndex(field);
    return n < 1 ? QString() : student.Field(n).trimmed();
}

// The classes of a send to classes, read and given their new passwords in
// memory; the files are not touched.
struct LoadedClass
{
    // The path is kept so MarkPasswordsSent can save the class back to the file it came from.
    QString path;
    classtype doc;
};

struct ClassBatch
{
    std::vector<LoadedClass> classes;
    // One line per class that could not be loaded. SendToClasses tells these to the teacher, and
    // Preview drops them.
    QStringList problems;
};

ClassBatch BuildClassBatch(AppContext& context, const EmailJob& job, Email::Batch& batch)
{
    ClassBatch built;
    const bool passwords = job.mode == Mode::PasswordBroadcast;
    // classPaths and classNames are parallel lists. value(c) returns an empty name if the names
    // list is shorter than the paths list.
    for (int c = 0; c < job.classPaths.size(); ++c) {
        LoadedClass loaded{job.classPaths[c], classtype()};
        // A class that is missing or fails to load is reported and left out of both the batch and
        // the class list.
        if (!QFileInfo::exists(loaded.path) || !LoadClass(loaded.doc, loaded.path, false, context).Ok()) {
            built.problems << QStringLiteral("Could not load class file ") + job.classNames.value(c);
            continue;
        }
        classtype& doc = loaded.doc;
        // MakeWebPasswords is called once with 0 here. In the new-students case it is instead
        // called with each wanted student's position below.
        if (passwords && !job.newStudentsOnly)
            MakeWebPasswords(doc, 0);
        // A class lacking either address field adds no students. It is still kept in classes, so
        // after a broadcast it is also saved back.
        const bool hasFields = doc.FieldIndex(Email::kStudentAddressField) >= 1 &&
                               doc.FieldIndex(Email::kParentAddressField) >= 1;
        if (hasFields) {
            for (int s = 1; s <= int(doc.students.size()); ++s) {
                const studenttype& student = *doc.StudentAt(s);
                if (passwords && job.newStudentsOnly) {
                    // 2 is the state MarkPasswordsSent writes after an accepted send. A student is
                    // wanted when a checked audience side is not yet at 2: with only students
                    // checked, studentPasswordState 2 and parentPasswordState 0 means the student
                    // is skipped.
                    const bool wanted = (job.audience.students && student.studentPasswordState != 2) ||
                                        (job.audience.parents && student.parentPasswordState != 2);
                    if (!wanted)
                        continue;
                    MakeWebPasswords(doc, s);
                }
                batch.AddStudent(doc, s, job.audience, job.subject, job.message, true);
            }
        }
        built.classes.push_back(std::move(loaded));
    }
    return built;
}

// SENDEMAILS through the server; the reply decides.
bool Post(AppContext& context, const Email::Batch& batch, QWidget* parent, bool tellTransferError)
{
    OnlineSession& session = OnlineSession::Of(context);
    // The session's failure flag is checked before the reply body is used.
    const QByteArray body =
        session.Exchange(Net::SendEmailsRequest(context.Settings(), batch.Messages(), batch.Passwords()),
                         Net::PostMode::File, QStringLiteral("Sending to Server"), parent);
    if (session.LastPostFailed()) {
        // One-class sends pass false here, so a transfer failure is not told to the teacher on
        // that path.
        if (tellTransferError)
            Tell(context, QStringLiteral("Error trying to send message.  Message not sent."));
        return false;
    }
    // The server's reply decides: its message is told and its success flag is returned.
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    Tell(context, outcome.message);
    return outcome.success;
}

// After an accepted broadcast: the sent marks for every usable address, and
// the class with its new passwords written.
void MarkPasswordsSent(AppContext& context, const EmailJob& job, std::vector<LoadedClass>& classes)
{
    // Marks are set only for addresses that IsUsableAddress accepts, so a student without an
    // address keeps their state. Each class is then saved with its new passwords; a failed save is
    // told to the teacher and the loop goes on to the next class.
    for (LoadedClass& loaded : classes) {
        classtype& doc = loaded.doc;
        for (studenttype& student : doc.students) {
            if (job.audience.students &&
                Email::IsUsableAddress(Address(doc, student, Email::kStudentAddressField)))
                student.studentPasswordState = 2;
            if (job.audience.parents &&
                Email::IsUsableAddress(Address(doc, student, Email::kParentAddressField)))
                student.parentPasswordState = 2;
        }
        if (const Status saved = SaveClass(doc, loaded.path, context); !saved)
            Tell(context, QStringLiteral("Could not open classfile ") + doc.className + QStringLiteral(": ") +
                              saved.Error());
    }
}

bool SendToClasses(AppContext& context, const EmailJob& job, const ConfirmSend& confirm, QWidget* parent)
{
    // Both checks run before any class file is read.
    if (!job.audience.students && !job.audience.parents) {
        Tell(context, QStringLiteral("You need to select either Students or Parents first."));
        return false;
    }
    if (job.classPaths.isEmpty()) {
        Tell(context, QStringLiteral("No classes selected."));
        return false;
    }
    Email::Batch batch(context);
    ClassBatch built = BuildClassBatch(context, job, batch);
    for (const QString& problem : built.problems)
        Tell(context, problem);
    // With nothing in the batch, nothing is posted and no confirmation is shown.
    if (batch.Count() == 0) {
        Tell(context, QStringLiteral("There were no valid email addresses to send messages to."));
        return false;
    }
    // An empty confirm function skips the question and sends straight away.
    if (confirm && !confirm(batch.Recipients(), batch.FirstMessage())) {
        Tell(context, QStringLiteral("Messages not sent."));
        return false;
    }
    if (!Post(context, batch, parent, true))
        return false;
    // The marks and the files are written only after Post reports that the server accepted the
    // batch.
    if (job.mode == Mode::PasswordBroadcast)
        MarkPasswordsSent(context, job, built.classes);
    return true;
}

// One student, grades or attendance: the records of the one class.
void AddOneClassRecords(AppContext& context, const EmailJob& job, classtype& doc, Email::Batch& batch,
                        QStringList* invalid)
{
    // invalid collects per-recipient problems, and may be null when the caller does not want them.
    // Attendance adds one record for each notice, and the grades path adds one record for every
    // student of the class.
    if (job.mode == Mode::OneStudent) {
        batch.AddStudent(doc, job.student, job.audience, job.subject, job.message, job.passwordRecords,
                         invalid);
        return;
    }
    if (job.mode == Mode::Attendance) {
        for (const ParentMessage& notice : job.notices)
            batch.AddStudent(doc, notice.student, job.audience, job.subject,
                             Email::AttendanceMessage(job.message, notice.codeName, notice.date), false,
                             invalid);
        return;
    }
    for (int s = 1; s <= int(doc.students.size()); ++s)
        batch.AddStudent(doc, s, job.audience, job.subject,
                         Email::GradesMessage(doc, context, s, job.message, job.exams), false, invalid);
}

// This path has no confirmation step: the batch is posted as soon as it holds at least one
// message.
bool SendForOneClass(AppContext& context, const EmailJob& job, QWidget* parent)
{
    if (!job.audience.students && !job.audience.parents) {
        Tell(context, QStringLiteral("You need to select either Students or Parents first."));
        return false;
    }
    classtype doc;
    if (const Status loaded = LoadClass(doc, job.classPath, false, context); !loaded) {
        Tell(context, loaded.Error());
        return false;
    }
    Email::Batch batch(context);
    QStringList invalid;
    AddOneClassRecords(context, job, doc, batch, &invalid);
    for (const QString& problem : invalid)
        Tell(context, problem);
    // The empty-batch message depends on the mode: one student, or the whole class.
    if (batch.Count() == 0) {
        Tell(context,
             job.mode == Mode::OneStudent
                 ? QStringLiteral("There is no email address to mail this message to.")
                 : QStringLiteral("None of your students in this class have an email address to mail "
                                  "this message to."));
        return false;
    }
    return Post(context, batch, parent, false);
}

} // namespace

bool Send(AppContext& context, const EmailJob& job, const ConfirmSend& confirm, QWidget* parent)
{
    switch (job.mode) {
    case Mode::General:
    case Mode::PasswordBroadcast:
        return SendToClasses(context, job, confirm, parent);
    case Mode::OneStudent:
    case Mode::Grades:
    case Mode::Attendance:
        return SendForOneClass(context, job, parent);
    }
    // Reached only for a mode value outside the enum.
    return false;
}

Email::Batch Preview(AppContext& context, const EmailJob& job)
{
    Email::Batch batch(context);
    if (job.mode == Mode::General || job.mode == Mode::PasswordBroadcast) {
        // The problem list is discarded, and the passwords made here exist only in this call's
        // copies of the classes.
        BuildClassBatch(context, job, batch);
        return batch;
    }
    classtype doc;
    if (!LoadClass(doc, job.classPath, false, context))
        return batch;
    AddOneClassRecords(context, job, doc, batch, nullptr);
    return batch;
}

} // namespace EmailSending
