#pragma once

#include "gradebook/classrecords.h"

#include <QStringList>
#include <vector>

class AppContext;
class classtype;

// What a class gets when its file or the editor says nothing.

// The five required and the ten optional student fields.
QStringList StandardStudentFields();
// "Need to spend more time on homework." and "Has shown improvement.".
QStringList StandardGeneralNotes();
// Present, Absent, Excused and Tardy.
std::vector<AttendanceCode> StandardCodes();

// What every load, and a new class, puts right: scales that exist, the seven
// exam fields, a student, attendance codes, exams in existing terms and
// categories, usable class scales; then the attendance start is aligned and
// the grades recomputed. Leaves the class unmodified unless a category's
// scale had to be replaced.
void NormaliseClass(classtype& doc, AppContext& context);
