#pragma once

#include "formhandler.h"

// The modes, grouped by what they store. Each writes its reply into the
// call; a refusal of a mode whose data zone becomes a file carries no data
// zone, only a message.
namespace Server {

void Register(ModeCall& call);
void ChangePassword(ModeCall& call);
void Startup(ModeCall& call);
void AnswerEditedClasses(ModeCall& call);

void PostExam(ModeCall& call);
void PostGradebookInfo(ModeCall& call);
void PostAdminGradebook(ModeCall& call);
void GetGradebook(ModeCall& call);
void GetAdminFile(ModeCall& call);
void PostReport(ModeCall& call);
void PostLesson(ModeCall& call);
void SendToSupport(ModeCall& call);
void QueueEmails(ModeCall& call);

void PostBackup(ModeCall& call);
void ListBackups(ModeCall& call);
void GetBackup(ModeCall& call);
void ShareFile(ModeCall& call);
void ListSharedFiles(ModeCall& call);
void GetSharedFile(ModeCall& call);
void DeleteSharedFiles(ModeCall& call);
void DeleteAllSharedFiles(ModeCall& call);

void GetExams(ModeCall& call);
void GetEnrollments(ModeCall& call);

void IssueLoginToken(ModeCall& call);

// The current time in the forms the tables keep.
QString NowText();

} // namespace Server
