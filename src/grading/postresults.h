#pragma once

#include "grading/examlist.h"

#include <QString>
#include <QStringList>
#include <functional>

class AppContext;
class classtype;
struct testtype;

// The choices of "Post Exams".
struct PostOptions
{
    bool toGradebook = true;  // "Post the exam to the GradeBook."
    bool mailStudents = true; // "Email students their scores and post results to their WWW account!"
    bool nameOnly = false;    // "Only post based on a person's name ..."
};

// What one post collects over its classes: the "POSTRESULTS" and
// "SENDEMAILS" texts and the warnings about students without an address.
struct PostTexts
{
    QString results;
    QString messages;
    int messageCount = 0;
    QStringList warnings;
};

// What posting needs from the layers above: the question asked before a
// score in the gradebook is replaced, and the form handler's and the web
// site's addresses.
struct PostServices
{
    std::function<bool(const QString& question)> askOverwrite;
    QString formHandler;
    QString siteAddress;
};

// Posts the exams of one test into one class: finds each exam's student,
// enters the score in the test's exam column (added as "Fixed" when there is
// none) and, with mail, appends each student's message and results entry.
// Grades are looked up against the test's total points.
void PostExamResults(AppContext& context, classtype& doc, TestData& list, const testtype& test,
                     const PostOptions& options, const PostServices& services, PostTexts& texts);

// The first student of the class that an exam belongs to (1-based), or 0.
int FindExamStudent(const classtype& doc, const HandedInExam& exam, const testtype& test, bool nameOnly);
