#pragma once

#include "grading/examlist.h"

#include <QString>

struct questiontype;
struct testtype;

// Handed-in exams name questions by item number: section headings and
// questions share one running count, 0 for the heading of section 1.
int ItemNumber(const testtype& test, int section, int question);

// The student's answer to (item, sub) as the grading shows it: "?" when
// there is none; true/false as "True"/"False", multiple choice as a letter.
// A negative sub takes the first response of the item.
QString GetResponse(const HandedInExam& exam, const questiontype& question, int item, int sub);
// The same response with only trailing blanks removed.
QString GetRawResponse(const HandedInExam& exam, int item, int sub);
// The first response of the item, or -1.
int FindResponse(const HandedInExam& exam, int item);
// The answer the question expects for `sub` (negative: the first right one).
QString ExpectedAnswer(const questiontype& question, int sub);

// Version 1's answer of an essay corrected by its answer expression.
QString ExpressionAnswer(const questiontype& question);

// What the grading shows as the right answer: the expected answer, or the
// computed answer of an essay corrected by its answer expression.
QString RealAnswer(const questiontype& question, int sub);
// True when the answer to (item, sub) does not earn its points, for the
// kinds scored automatically (sub: the matching item or crossword clue,
// else -1); essays not corrected by expression are never wrong.
bool AnswerIsWrong(const HandedInExam& exam, const questiontype& question, int item, int sub);
// The points a response earns by itself; essays and word finds earn 0.
double EarnedPoints(const HandedInExam& exam, const questiontype& question, int item);

// Scores one exam against the test: the first scoring writes the automatic
// points, later ones keep the teacher's; the score is the sum of the points.
void ScoreExam(HandedInExam& exam, const testtype& test);
void ScoreTestExams(TestData& list, const QString& testName, const testtype& test);

// How many exams of the test answered each choice of every multiple-choice,
// true/false and matching question.
void BuildAnswerStats(TestData& list, const QString& testName, const testtype& test);
