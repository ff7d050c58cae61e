#pragma once

#include <QVariant>

// How the grids of the program set their heading rows apart: a light blue
// background and bold text. Invalid for every other role.
QVariant GridHeadingStyle(int role);
