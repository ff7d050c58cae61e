#pragma once

#include "gradebook/examplan.h"

#include <QString>
#include <vector>

class AppContext;
class ScaleSet;
class classtype;
struct studenttype;

// A score text as a number: ToFloatLoose, which reads the plain numbers that
// fill a grade sheet without building a new string.
double ScoreValue(const QString& text);

// The working scores of one class: each entered score converted through the
// scale that governs its exam (descriptions, exempt marks, curves,
// interpolation), then each category's lowest grades dropped.
class WorkingScores
{
public:
    // Normalises the scale descriptions and writes every exam's effective
    // scale into its "Grade Method", as the conversion reads it from there.
    WorkingScores(classtype& doc, ScaleSet& scales, const ExamPlan& plan);

    // Fills the student's working score texts, and for each exam (0-based)
    // its value and whether it is skipped ("~SKIPSCORE").
    void Prepare(studenttype& student, double* values, char* skipped) const;

private:
    // Points at the entered text, a grade's result, the skip marker or the
    // caller's `made` text, so that most scores copy no string at all.
    struct Converted
    {
        const QString* text = nullptr;
        double value = 0;     // the text as ScoreValue reads it
        bool skipped = false; // the text is "~SKIPSCORE"
        bool matched = false; // a grade description equalled the score
    };
    // What a grade turns a score of exam e into; made once per exam and grade.
    struct GradeResult
    {
        QString text;
        double value = 0;
        bool skipped = false;
        bool ready = false;
    };
    Converted Convert(int scale, int e, const QString& entered, QString& made) const;
    const GradeResult& GradeResultFor(int scale, int e, int grade) const;
    void Drop(int category, int drops, studenttype& student, double* values, char* skipped) const;
    bool DropExactly(std::vector<int>& candidates, int count, studenttype& student, double* values,
                     char* skipped) const;

    classtype& m_doc;
    const ScaleSet& m_scales;
    const ExamPlan& m_plan;
    std::vector<int> m_examScale;                           // 1-based scale per exam, -1 none
    std::vector<std::vector<double>> m_numericDescriptions; // per scale and grade, -1 when not a number
    // Per scale: the grades whose descriptions are plain numbers, the only
    // ones a typed number can equal.
    std::vector<std::vector<int>> m_numberGrades;
    std::vector<char> m_curve;                      // per scale: its name begins with "~"
    std::vector<char> m_numbersPassThrough;         // per scale: a typed number stays as it is
    std::vector<std::vector<int>> m_dropCandidates; // per category: its exams with Max Points not 0
    std::vector<int> m_drops;                       // per category
    // Per exam and grade of the exam's scale, filled as grades are met.
    mutable std::vector<std::vector<GradeResult>> m_gradeResults;
};

// The working scores of one student (1-based) or, with 0, of every student.
void PrepareWorkingScores(classtype& doc, AppContext& context, int student = 0);

// Sum of the student's counted working scores on the given exams (1-based)
// over the sum of those exams' Max Points; 0 when nothing counts or that sum
// is not positive, so an all-exempt category never divides by zero.
double CategoryAverage(const classtype& doc, const studenttype& student, const std::vector<int>& exams);
