#pragma once

#include "gradebook/classrecords.h"

#include <QString>
#include <vector>

class AppContext;
class classtype;

// The chart as the seating window edits it: a working copy of one chart's
// seats, written back to the class when the teacher moves on.
struct WorkingChart
{
    std::vector<Seats> seats;
    int studentsPerSeat = 1;
};

// Loads a chart for editing: places naming no student of the class are
// emptied, every unseated student takes the first empty place, and seats with
// no one in them are dropped. Each seat gets exactly `studentsPerSeat` places.
WorkingChart LoadWorkingChart(const SChartType& chart, int studentCount);
// Writes the working copy back into the chart and marks the class modified.
void WriteBackChart(classtype& doc, int chartIndex, const WorkingChart& working);

// The place number of a place: places of all seats counted in order.
int PlaceNumber(int seat, int place, int studentsPerSeat);

// A new chart's layout: one seat per student, in class order.
WorkingChart DefaultLayout(int studentCount, int screenWidth, int screenHeight);
// "Seating Chart Layout": n div p + n mod p seats of p places filled with the
// students in order, `perRow` seats to a row.
WorkingChart NewLayout(int studentCount, int studentsPerSeat, int perRow, int screenWidth, int screenHeight);
// One seat per group of a team project, each student in the first free place
// of its group's seat. Bounded at kMaxTeamSeats seats.
constexpr int kMaxTeamSeats = 999;
WorkingChart TeamLayout(const classtype& doc, const QString& project, int screenWidth, int screenHeight);

// The rows and seats per row the layout dialog proposes. `fitError` is set
// when the rows cannot take `studentsPerSeat` per seat; students per seat then
// falls back to 1.
struct LayoutChoice
{
    int rows = 1;
    int perRow = 1;
    int studentsPerSeat = 1;
    bool fitError = false;
};
LayoutChoice ChooseSeatsPerRow(int studentCount, LayoutChoice current, int perRow);
LayoutChoice ChooseRows(int studentCount, LayoutChoice current, int rows);
LayoutChoice ChooseStudentsPerSeat(int studentCount, LayoutChoice current, int studentsPerSeat);
inline const QString kLayoutFitMessage = QStringLiteral(
    "Could not fit number of specified seats in each row given the number per seat.  Change number of seats "
    "per row first.");

// Reseating: the order in which places receive the students.
enum class ReseatMethod { Alphabetically, GradeSheetOrder, Randomly };
std::vector<int> ReseatOrder(const classtype& doc, AppContext& context, ReseatMethod method);
// Fills the places in seat and place order from `order`; surplus places empty.
void FillPlaces(WorkingChart& chart, const std::vector<int>& order);

// A seat code as the chart shows it and exam forms are named: 1..26 are "A"
// to "Z", larger codes the number code - 26.
QString SeatCodeText(int code);

struct SeatCodeResult
{
    std::vector<int> codes; // one per seat, 1-based codes
    int highest = 0;        // the number of forms the codes need
};
// Codes such that touching seats differ.
SeatCodeResult SeatCodes(const std::vector<Seats>& seats);
SeatCodeResult SeatCodes(const classtype& doc, int chartIndex);

struct PrintOrderResult
{
    std::vector<int> order;    // order number per seat
    std::vector<int> students; // student numbers in print order, 0 for empty places
};
// Walks the room column by column, each column top to bottom.
PrintOrderResult PrintOrder(const std::vector<Seats>& seats);
PrintOrderResult PrintOrder(const classtype& doc, int chartIndex);

// The form each student's seat gives for printing by seating chart: per
// student (class order) its seat's code, 0 for a student the chart does not
// seat; `highest` is the number of forms the chart needs.
struct StudentFormResult
{
    std::vector<int> forms;
    int highest = 0;
};
StudentFormResult StudentForms(const classtype& doc, int chartIndex);
