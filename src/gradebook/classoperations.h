#pragma once

#include <QString>
#include <vector>

class AppContext;
class classtype;

// Document operations that talk to the user, read the clock or the random
// source, or recompute grades. Positions are 1-based.

// Appends a blank student with an ID and both web passwords.
void AddStudent(classtype& doc, AppContext& context);
// Appends an exam; style 0 "Normal", 1 "Fixed", 2 "Check Mark",
// 3 "Attendance", 4 "Extra Credit".
void AddExam(classtype& doc, AppContext& context, const QString& name, const QString& category, int style,
             double points);
// Refuses the five required fields; reports the outcome to the user.
bool DeleteStudentField(classtype& doc, AppContext& context, const QString& name);
// Refuses a date that another term already starts on.
bool ChangeTermStart(classtype& doc, AppContext& context, int k, const QString& date);
// Today, or the first later day no term starts on; empty without terms.
QString NewTermStartDate(const classtype& doc, AppContext& context);

// The sort method numbers for a class with k student fields: 0..k-1 by that
// field, k by first name, k + 1 by last name, k + 2 shuffled.
void SortStudents(classtype& doc, AppContext& context);
// The student numbers in the order `method` gives, without changing the class.
std::vector<int> SortedOrder(const classtype& doc, AppContext& context, int method);

// Student IDs and web passwords for one student (1-based) or, with 0, for all.
void MakeWebPasswords(classtype& doc, int student);
// The same for the students first .. last, in one pass (an import adds many).
void MakeWebPasswords(classtype& doc, int first, int last);
bool AnyStudentLacksPassword(const classtype& doc);
bool AnyStudentLacksParentPassword(const classtype& doc);
bool AnyUnpasswordedStudentHasEmail(const classtype& doc);
bool PasswordBelongsToClass(const classtype& doc, const QString& password);
