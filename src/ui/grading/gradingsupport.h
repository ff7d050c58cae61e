#pragma once

#include "core/status.h"
#include "exams/testtype.h"
#include "grading/examlist.h"

#include <QString>
#include <functional>

class AppContext;
class QDialog;
class QPrinter;
class QWidget;
class TStatusDialog;

// How the grading windows run their dialogs and pick a printer: modal by
// default; tests drive the dialog's controls and give its result instead.
struct GradingHooks
{
    std::function<int(QDialog&)> runDialog;
    // Sets up the printer (the printer dialog); false when cancelled.
    std::function<bool(QPrinter&, QWidget* parent)> choosePrinter;
    // Told each time the "Processing Post..." box of Post Grades moves on to a class.
    std::function<void(TStatusDialog&)> progressShown;
};
GradingHooks& GradingHooksOf(AppContext& context);
int RunGradingDialog(AppContext& context, QDialog& dialog);

// A test read for scoring by its catalogue name, its random versions split
// as opening it splits them, so item numbers always name the same questions.
// The current test of the editor is left alone.
struct ExamTest
{
    Status status;
    QString path;
    testtype test;
};
ExamTest LoadExamTest(AppContext& context, const QString& testName);

// The label of an exam in the chooser: its first input value, or "# " and
// its position (1-based) among the test's exams.
QString ExamLabel(const HandedInExam& exam, int position);

// A fresh exam list (MergeHandedInExams); the merge's message, if any, is
// told to the teacher. False when the list cannot be used.
bool FreshExamList(AppContext& context, TestData& list);
