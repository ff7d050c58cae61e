#pragma once

#include "core/status.h"

#include <QString>
#include <QStringList>
#include <vector>

class AppContext;

// Students who signed up on the server, waiting in "TempEnr.ANS" to be filed
// into their class files. Each record follows a line "-------------": the
// class ID, the name, a second label, then one line per student field value
// in the class's field order.

inline const QString kEnrolleeSeparator = QStringLiteral("-------------");

struct Enrollee
{
    QString classId; // the IDNOC of the class, as text
    QString name;
    QString label;
    QStringList values;

    // "Name (label)", as the list shows it.
    QString Caption() const;
};

// Line breaks and NUL characters never reach a class file: a value is one
// line of the class file's text.
QString CleanEnrolleeValue(const QString& value);

// Records in file order; an empty record (two separators in a row) and lines
// before the first separator are skipped.
std::vector<Enrollee> ParseEnrollees(const QString& text);
QString EnrolleesToText(const std::vector<Enrollee>& records);

// A missing file holds no records; an unreadable one is an error.
Status ReadEnrolleeFile(const QString& path, std::vector<Enrollee>& records);
// Replaces the file atomically with the records; with none left the file
// goes.
Status WriteEnrolleeFile(const QString& path, const std::vector<Enrollee>& records);

// A catalogued class as its header tells it.
struct EnrollClass
{
    int classId = -1;
    QString file;
    QString name;
    QStringList fields;
};
// Every catalogued class whose file can be read, header only, in catalogue
// order.
std::vector<EnrollClass> CataloguedClasses(AppContext& context);
// The last catalogued class whose ID is the record's class ID; null if none.
const EnrollClass* ClassOfEnrollee(const std::vector<EnrollClass>& classes, const Enrollee& enrollee);

struct EnrollOutcome
{
    bool enrolled = false;
    QString message; // what to tell the teacher when not enrolled
    QString file;    // the class file that got the student
};
// Appends the enrollee as a new student section of its class file (written
// whole and atomically). The student has one value per class field and an
// empty score on every exam; the rest takes the load defaults when the class
// is opened next.
EnrollOutcome EnrollStudent(AppContext& context, const std::vector<EnrollClass>& classes,
                            const Enrollee& enrollee);
