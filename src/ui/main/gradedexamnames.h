#pragma once

#include <QString>
#include <QStringList>

// The distinct test names of the graded-exam list "EXAMS.DFF", in list
// order, read without changing the file. This is the main window's own
// reader until the exam-grading library registers its `ExamTestNames`
// (which also merges the handed-in inbox first).
QStringList ReadGradedExamTestNames(const QString& examsFile);
