#pragma once

#include "grading/examlist.h"

#include <QString>

class AppContext;
struct questiontype;
struct testtype;

// The two views of the grading window as HTML: the class summary with the
// answer statistics, and one exam with its responses, the expected answers,
// red crosses over wrong answers, comments and points.

// Sets every exam's maximum to the test's points, as the summary shows them.
QString SummaryHtml(AppContext& context, TestData& list, const QString& testName, const testtype& test);

// `label` names the student at the top; with `gradeLinks` every question
// carries a link "grade:<section>:<question>" that opens its grading.
QString ExamHtml(AppContext& context, const HandedInExam& exam, const QString& label, const testtype& test,
                 bool gradeLinks);

// The link of a question in the exam view, and reading it back.
QString GradeLink(int section, int question);
bool ReadGradeLink(const QString& link, int& section, int& question);

// "(5 pts)" for the first response's points, "()" without a response.
QString PointsLabel(const HandedInExam& exam, int item);
// True when the student's answer differs from the expected one, for the
// kinds that are checked automatically (sub: the matching item, else -1).
bool AnswerIsWrong(const HandedInExam& exam, const questiontype& question, int item, int sub);
