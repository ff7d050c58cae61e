#pragma once

#include <QString>
#include <vector>

class AppContext;
class ScaleSet;
class classtype;

// The rules of the "Grading Method" page over the program's scale set.

// The scales a class may use, in stored order: the shared ones and its own.
std::vector<int> ScalesOfferedToClass(const ScaleSet& scales, int classId);

// "Add New Grading Method": the name loses its trailing blanks; an empty
// name adds nothing. `message` gets the refusal to show, if any. Returns the
// new scale's position, or -1.
int AddGradingMethod(ScaleSet& scales, const QString& typed, QString& message);

// "~Curve:" + the exam's name, made unique by appending 1, 2, ...
QString CurveScaleName(const ScaleSet& scales, const QString& examName);

// Copies scale `source` as the exam's own curve, owned by the class, and
// makes it the exam's "Grade Method"; a class without an ID gets one first.
// Returns the copy's position or -1.
int CustomizeExamScale(ScaleSet& scales, classtype& doc, AppContext& context, int exam, int source);
