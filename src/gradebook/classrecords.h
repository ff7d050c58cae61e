#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The small records a class is made of.

// One attendance code; a student's day holds the 0-based code index.
struct AttendanceCode
{
    QString name;               // ATTNDCN<c>
    int colour = 0;             // ATTNDCL<c>: red in the low byte
    bool shown = true;          // ATTNDVI<c>: letter shown on the sheet
    double points = 0;          // ATTNDPT<c>: points a day with this code earns
    bool messageParents = true; // ATTNDEM<c>
};

// A queued attendance message to the parents.
struct PendingMessage
{
    QString studentName; // AAEMPSN<m>
    QString date;        // AAEMPSD<m>, "mm-dd-yyyy"
    QString parentEmail; // AAEMPSNP<m>
};

struct CategoryType
{
    QString name;   // CNN<k>
    QString weight; // CNW<k>: "% of Grade", a number as text
    QString scale;  // CGS<k>: grade scale name
    int drops = 0;  // CND<k>: number of grades to drop
};

// A term; its start date is also its key in the exams' "Term" values.
struct TermType
{
    QString start; // TISD<t>
    QString name;  // TIND<t>
    QString end;   // TIED<t>
};

// One exam (column of the grade sheet): its name and one value per exam field.
struct ExamType
{
    QString name;       // NE<e>
    QStringList values; // NEFV<f>_<e>, in the order of the class's exam fields
};

// One seat of a seating chart.
struct Seats
{
    std::vector<int> students; // 1-based student positions, 0 = empty place
    int x = 0, y = 0, width = 0, height = 0;
};

struct SChartType
{
    std::vector<Seats> seats;
    QString name;
    int studentsPerSeat = 0;
    bool teamProject = false; // "This seating chart is for a team project."
};
