#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class classtype;
struct globalsetuptype;

// One entry of a pick list in the report dialogs and the field tag it
// stands for.
struct TagChoice
{
    QString entry;
    QString tag;
};
using TagChoices = std::vector<TagChoice>;

// The pick lists of the text dialog, each for one class.
TagChoices StudentFieldChoices(const classtype& doc);
TagChoices CurrentTestChoices(const classtype& doc);
TagChoices StudentTestChoices();
// "Name", the exam fields, the statistics and the student values, each as
// a final-result tag.
TagChoices TotalChoices(const classtype& doc);
// Today's date in the six forms, the teacher's registration values, then the
// class values.
TagChoices MiscChoices(const globalsetuptype& settings, const QDate& today);

// The attendance term choice: "Total", then "Term: " + each term's start.
QStringList AttendanceTermChoices(const classtype& doc);
// The tag of a code for a term choice (0 = "Total", n = term n).
QString AttendanceTag(const QString& code, int termChoice);

// A tag as the final result over every test: "<" becomes "<TF:".
QString FinalTag(const QString& tag);

// One entry of the grid dialog's field list: its type, its name and the
// field stored for the column.
struct GridFieldChoice
{
    QString type;
    QString name;
    QString field;
};
std::vector<GridFieldChoice> GridFieldChoices(const classtype& doc);
