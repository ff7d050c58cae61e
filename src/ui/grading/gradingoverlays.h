#pragma once

#include "grading/examlist.h"

#include <QString>
#include <memory>

class AppContext;
struct GradingOverlay;
struct testtype;

// What the grading window draws over the test with the test layout: the
// class summary with the answer statistics, and one exam with its
// responses, red crosses over wrong answers with the real answers, the
// points given and the teacher's comments.

// Sets every exam's maximum to the test's points, as the summary shows them.
std::shared_ptr<const GradingOverlay> SummaryOverlay(AppContext& context, TestData& list,
                                                     const QString& testName, const testtype& test);

// `label` names the exam above the test.
std::shared_ptr<const GradingOverlay> ExamOverlay(AppContext& context, const HandedInExam& exam,
                                                  const QString& label, const testtype& test);
