#pragma once

class ExamPlan;
class classtype;

// The weights of the exams of term t (1-based): the share of the term grade
// each exam carries. Exams flagged in `skipped` (0-based, may be null) do not
// count for their category, so the weight of a category left without exams
// moves to the others in proportion to their own. Writes the weight of every
// exam of the term (skipped ones too) into `weights`, indexed by exam.
void TermWeights(const ExamPlan& plan, int t, const char* skipped, double* weights);

// The class's exam weights and category positions (student 0), or the
// weights of one student (1-based) whose skipped scores do not count.
void ExamWeights(classtype& doc, int student = 0);
