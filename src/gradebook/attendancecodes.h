#pragma once

#include <QtGlobal>

class classtype;

// A day whose code was deleted: beyond every code, so it shows no letter
// and counts for no code.
constexpr quint8 kDeletedAttendanceCode = 255;

// Editing a class's attendance codes (the "Attendance Codes:" grid). Code
// positions are 1-based here; a student's day holds the 0-based index.

// Appends a code with an empty name, colour 0, shown, 0 points, messaging
// the parents. Returns its position.
int AddAttendanceCode(classtype& doc);

// Removes code c from the class. The days recorded with a later code move
// down with it, so every stored day keeps the code it was given; days
// recorded with the removed code keep no code. False when there is no such
// code.
bool DeleteAttendanceCode(classtype& doc, int c);
