#pragma once

#include <QString>

class AppContext;
class classtype;

// Team projects. A project is a name in the class's list and a student field
// of the same name whose value is each student's team number (1..999; empty
// or 0 = no team).

inline const QString kTeamNumberRange = QStringLiteral("Sorry, valid team numbers are 1 to 999.");

enum class TeamNumberEdit {
    Stored,    // a new number was written
    Unchanged, // the student already had that number
    Ignored,   // 0, negative, empty or not a whole number
    TooLarge,  // above 999: the caller shows kTeamNumberRange
};
// A typed team number for student n (1-based) in `project`.
TeamNumberEdit SetTeamNumber(classtype& doc, const QString& project, int student, const QString& typed);

// Adds the next "Team Project N" with its student field and spreads the
// students over ceil(N / teamSize) teams: the numbers 1, 2, .., n, 1, 2, ..
// go in turn to a student drawn at random (through the context's random
// source) among those still without a team, so team sizes differ by at most
// one. Returns the project's name.
QString CreateRandomTeams(classtype& doc, AppContext& context, int teamSize);

// Removes the project: its student field (DeleteStudentField, which tells
// the user), its place in the list, and every exam scored by it becomes
// "Normal". False when the field could not be deleted.
bool DeleteTeamProject(classtype& doc, AppContext& context, const QString& project);
