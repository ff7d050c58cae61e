#pragma once

class AppContext;
class classtype;

// Rebuilds every derived value of a class from what was entered: working
// scores, exam weights, term and final grades, points, category results,
// ranks, statistics and attendance counts. Runs after every load and after
// every change that adds or removes exams, students, categories, terms or
// attendance codes.
void RecomputeClass(classtype& doc, AppContext& context);

// With student 0: the term results, ranks and attendance exams of every
// student with the exam weights as last computed. With a student (1-based):
// only that student's working scores and results, as after one grade edit;
// the class totals, ranks and attendance exams stay until the next full run.
void RecomputeStudents(classtype& doc, AppContext& context, int student = 0);

// Sets every "Attendance" exam's Max Points to the class days of its term
// times the points a day, and its scores to the students' attendance points;
// recomputes the class once more when that changed anything. Does nothing
// without the attendance grade, without such an exam or terms, or while it
// is already running.
void AttendanceExams(classtype& doc, AppContext& context);

// Truncates toward zero and adds 1 when the part cut off is at least 0.5:
// 86.5 gives 87, 86.49 gives 86, -2.5 and -2.7 give -2. A value that is not
// a finite number gives 0.
double RoundHalfUp(double x);
