#pragma once

#include <QString>
#include <functional>

class AppContext;
class classtype;

// Copying data from one class into another, merging by name so that nothing
// the target already has is duplicated. Every comparison is exact (letter
// case counts) and sees the target as it grows.

// What to do with a student whose name the target already has:
// 1 skip it, 2 write over the target's student, 3 add it as a new student.
using DuplicateQuestion = std::function<int(const QString& name)>;

// Imports student `student` (1-based) of `source`: the student field names
// the target lacks are added, then the field values travel (scores,
// attendance, notes, passwords and the ID stay the destination's). True
// when a student was imported.
bool ImportStudent(classtype& target, const classtype& source, int student, AppContext& context,
                   const DuplicateQuestion& ask);

enum class MergeKind { Students, Categories, Terms, Tests, GeneralNotes };

// Merges one kind of data; returns how many records were added.
int MergeClassData(classtype& target, const classtype& source, MergeKind kind, AppContext& context,
                   const DuplicateQuestion& ask);
