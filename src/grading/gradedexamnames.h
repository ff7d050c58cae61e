#pragma once

#include <QString>
#include <QStringList>

// The distinct test names of the graded-exam list "EXAMS.DFF", in list
// order, read without changing the file. A damaged count never makes the
// reader walk past the end of the file.
QStringList ReadGradedExamTestNames(const QString& examsFile);
