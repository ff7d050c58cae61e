#pragma once

#include <QString>
#include <vector>

class AppContext;
class ScaleSet;
class classtype;

// Statistics of a class for the "Analyze" page and the reports. Exam,
// student and category positions are 1-based; term 0 is the whole year.

inline const QString kStatMean = QStringLiteral("Mean");
inline const QString kStatMedian = QStringLiteral("Median");
inline const QString kStatHigh = QStringLiteral("High Grade");
inline const QString kStatLow = QStringLiteral("Low Grade");
inline const QString kStatDeviation = QStringLiteral("Standard Deviation");
inline const QString kStatRawScore = QStringLiteral("Raw Score");
inline const QString kStatGrades = QStringLiteral("Grades");
inline const QString kStatRank = QStringLiteral("Rank");
inline const QString kStatPercentCorrect = QStringLiteral("Percent Correct");
inline const QString kStatPercentile = QStringLiteral("Percentile");
inline const QString kStatGroup = QStringLiteral("Group #");

// One of the five statistics of a list of values ("0.##"); "N/A" without
// values, an empty text for an unknown name.
QString StatisticOfValues(const QString& name, std::vector<double> values);

// With exam > 0, over the exam's counted working scores; otherwise over the
// points earned in `term`, or with a category (1-based, 0 = none) over the
// category's points earned in that term (summed over the terms for term 0).
// Group -1 takes every student, otherwise those with that group number for
// the exam or term.
QString ClassStatistic(const classtype& doc, const QString& name, int exam, int category, int group, int term);

// "Raw Score", "Grades", "Rank", "Percent Correct", "Percentile", "Group #"
// of one student; "N/A" for a student number with no student, an empty text
// beyond the stored values.
QString StudentTermStatistic(const classtype& doc, const ScaleSet& scales, const QString& name, int student,
                             int term);
// Prepares the student's working scores first unless the caller just did.
QString StudentExamStatistic(classtype& doc, AppContext& context, const QString& name, int student, int exam,
                             bool prepare = true);
// `cell` is the category-term cell (t - 1) x K + k.
QString StudentCategoryStatistic(const classtype& doc, const ScaleSet& scales, const QString& name, int student,
                                 int cell);

// The description shown next to a term or final grade.
QString FinalGradeDescription(const classtype& doc, const ScaleSet& scales, double grade);

// How many students have grade `grade` of scale `scale` on the exam (a
// skipped score counts as 0), or on the final grade for exam 0.
int GradeCount(const classtype& doc, const ScaleSet& scales, int scale, int grade, int exam);
