#pragma once

#include "gradebook/scaleset.h"

#include <QString>

class AppContext;
class classtype;

// The program's grade-scale set (kept in the context, with its clock).
ScaleSet& GradeScales(AppContext& context);

// Hooks the grade scales into reading and writing the settings and into the
// first-run step of start-up. Call once before RunStartup.
void InstallGradeScales(AppContext& context);

// Adds the shared "GPA GradeScale" when missing and saves the settings.
void EnsureGradePointScale(AppContext& context);

// As FindScale with the class's ID, but the first scale when nothing matches.
int ScaleIndexForClass(const ScaleSet& scales, const QString& name, const classtype& doc);

// The scale that governs an exam: its own class scale ("~" name) or its
// category's scale.
struct ExamScale
{
    QString name;
    int category = -1; // 1-based category it came from; -1 none
};
// `category` is the position to report when the exam has its own scale.
ExamScale ScaleForExam(const classtype& doc, int exam, int category = -1);

// The grade description of a score on an exam; the score itself ("0.##")
// when the class has no category.
QString GradeTextForExamScore(const ScaleSet& scales, const classtype& doc, int exam, double score);
// The score as a percentage of the exam's maximum ("0.##").
QString PercentTextForExamScore(const classtype& doc, int exam, double score);
