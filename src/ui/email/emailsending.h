#pragma once

#include "gradebook/attendance.h"
#include "reports/emailbatch.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AppContext;
class QWidget;

// What the composer sends: the teacher's message, to whom, and how.
struct EmailJob
{
    enum class Mode { General, PasswordBroadcast, OneStudent, Grades, Attendance };
    Mode mode = Mode::General;
    bool newStudentsOnly = false;
    Email::Audience audience;
    QString subject;
    QString message;
    // General and password modes: the checked classes' files and names.
    QStringList classPaths;
    QStringList classNames;
    // One student, grades and attendance: the class and (one student) the
    // student.
    QString classPath;
    int student = 0;
    bool passwordRecords = false;
    // Grades: the checked assignments (1-based exam numbers) in list order.
    std::vector<int> exams;
    // Attendance: the queued notices matched to their students.
    std::vector<ParentMessage> notices;
};

// The confirmation of a send to classes: the recipients and the first
// message as its addressee reads it; true sends.
using ConfirmSend = std::function<bool(const QStringList& recipients, const QString& firstMessage)>;

namespace EmailSending {

// Builds the batch and, once confirmed where the mode asks, sends it
// through the server. True only when the server's reply said it was sent.
// Problems are told to the teacher; a password broadcast writes the new
// passwords and their sent marks only after the server accepted the batch.
bool Send(AppContext& context, const EmailJob& job, const ConfirmSend& confirm, QWidget* parent);

// The batch the job makes, without sending or changing any class file.
Email::Batch Preview(AppContext& context, const EmailJob& job);

} // namespace EmailSending
