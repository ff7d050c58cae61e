#pragma once

class ClassEditSession;

// The commands of the gradebook editor that more than one page offers, with
// their refusals and questions. Positions are 1-based.
namespace ClassCommands {

// Appends a student (with an ID and passwords) and makes it current;
// returns its position.
int AddStudent(ClassEditSession& session);
// "No student is selected." without one; asks before deleting.
bool DeleteStudent(ClassEditSession& session, int student);
// Appends an exam with an empty name, style "Normal" and Max Points 0;
// returns its position.
int AddTest(ClassEditSession& session);
// "No test selected" without one; asks before deleting.
bool DeleteTest(ClassEditSession& session, int exam);

} // namespace ClassCommands
