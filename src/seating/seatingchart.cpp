/*
 * Builds seating charts and derives printing data from them. LoadWorkingChart copies a stored
 * chart, or a layout function generates one using SeatGeometry sizing; after editing,
 * WriteBackChart stores it again. The layout dialog's three Choose functions recompute rows, seats
 * per row and students per seat from one another. SeatCodes gives touching seats different form
 * codes, PrintOrder numbers seats column by column, and StudentForms gives each student the code
 * of its seat.
 */
#include "seating/seatingchart.h"

#include "core/textutil.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "seating/seatgeometry.h"

#include <algorithm>

using namespace SeatGeometry;

namespace {
int AtLeastOne(int v)
{
    return std::max(1, v);
}
} // namespace

WorkingChart LoadWorkingChart(const SChartType& chart, int studentCount)
{
    WorkingChart working;
    working.studentsPerSeat = AtLeastOne(chart.studentsPerSeat);
    const size_t places = size_t(working.studentsPerSeat);
    working.seats = chart.seats;
    // Indexed by student number, hence one extra slot; a student found a second time is emptied at
    // the later place. Example: 4 students, 2 places, seats [1,1] and [0,9] become [1,0] and
    // [0,0], then [1,2] and [3,4] after filling.
    std::vector<bool> seated(size_t(std::max(0, studentCount)) + 1, false);
    for (Seats& seat : working.seats) {
        seat.students.resize(places, 0);
        for (int& student : seat.students) {
            if (student < 1 || student > studentCount || seated[size_t(student)])
                student = 0;
            else
                seated[size_t(student)] = true;
        }
    }
    int next = 1;
    for (Seats& seat : working.seats) {
        for (int& student : seat.students) {
            if (student != 0)
                continue;
            // Unseated students fill empty places lowest number first, in seat order.
            while (next <= studentCount && seated[size_t(next)])
                ++next;
            if (next > studentCount)
                break;
            student = next;
            seated[size_t(next)] = true;
        }
    }
    // A seat still empty once every student has a place disappears here.
    std::erase_if(working.seats, [](const Seats& seat) {
        return std::all_of(seat.students.begin(), seat.students.end(), [](int s) { return s == 0; });
    });
    return working;
}

void WriteBackChart(classtype& doc, int chartIndex, const WorkingChart& working)
{
    if (chartIndex < 0 || chartIndex >= int(doc.charts.size()))
        return;
    SChartType& chart = doc.charts[size_t(chartIndex)];
    chart.studentsPerSeat = AtLeastOne(working.studentsPerSeat);
    chart.seats = working.seats;
    for (Seats& seat : chart.seats)
        seat.students.resize(size_t(chart.studentsPerSeat), 0);
    doc.MarkModified();
}

int PlaceNumber(int seat, int place, int studentsPerSeat)
{
    // Seat 3, place 2 at 4 per seat gives 10.
    return (seat - 1) * AtLeastOne(studentsPerSeat) + place;
}

WorkingChart DefaultLayout(int studentCount, int screenWidth, int screenHeight)
{
    WorkingChart working;
    working.seats.resize(size_t(std::max(0, studentCount)));
    for (int k = 0; k < studentCount; ++k)
        working.seats[size_t(k)].students = {k + 1};
    const AutoSize size = AutoSizeSeats(studentCount, screenWidth, screenHeight, 1);
    PlaceInGrid(working.seats, size.seatWidth, size.seatHeight, size.perRow);
    return working;
}

WorkingChart NewLayout(int studentCount, int studentsPerSeat, int perRow, int screenWidth, int screenHeight)
{
    WorkingChart working;
    const int n = std::max(0, studentCount);
    // Students per seat stays between 1 and the class size, or at 1 for an empty class.
    const int p = std::clamp(studentsPerSeat, 1, std::max(1, n));
    working.studentsPerSeat = p;
    // Not rounded up: 11 students at 3 a seat give 5 seats, the last empty.
    working.seats.resize(size_t(n / p + n % p));
    int student = 1;
    for (Seats& seat : working.seats) {
        seat.students.assign(size_t(p), 0);
        for (int& place : seat.students)
            place = student <= n ? student++ : 0;
    }
    const AutoSize size = AutoSizeSeats(n, screenWidth, screenHeight, p);
    // Seats are sized p times wide, but the row length is the caller's perRow, not the one
    // AutoSizeSeats computed.
    PlaceInGrid(working.seats, size.seatWidth, size.seatHeight, perRow);
    return working;
}

WorkingChart TeamLayout(const classtype& doc, const QString& project, int screenWidth, int screenHeight)
{
    WorkingChart working;
    // Each seat has as many places as the largest team, and seat k stands for group k.
    working.studentsPerSeat = std::clamp(doc.LargestTeamSize(project), 1, ClassLimits::kStudents);
    const int seatCount = std::clamp(doc.MaxTeamNumber(project), 0, kMaxTeamSeats);
    working.seats.resize(size_t(seatCount));
    for (Seats& seat : working.seats)
        seat.students.assign(size_t(working.studentsPerSeat), 0);
    const AutoSize size = AutoSizeSeats(doc.StudentCount(), screenWidth, screenHeight, 1);
    PlaceInGrid(working.seats, size.seatWidth, size.seatHeight, size.perRow);
    const int field = doc.FieldIndex(project);
    // Without that field the seats are returned empty.
    if (field < 1)
        return working;
    for (int k = 1; k <= doc.StudentCount(); ++k) {
        // Students whose group falls outside 1..seatCount, or whose group's seat is full, are left
        // off the chart.
        const int group = ToIntLoose(doc.StudentAt(k)->Field(field));
        if (group < 1 || group > seatCount)
            continue;
        std::vector<int>& places = working.seats[size_t(group - 1)].students;
        const auto free = std::find(places.begin(), places.end(), 0);
        if (free != places.end())
            *free = k;
    }
    return working;
}

namespace {
int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

LayoutChoice FitRows(int n, LayoutChoice c)
{
    c.fitError = false;
    // Students per row is rounded up. For 25 students in 4 rows that is 7 a row, so 2 per seat
    // gives 3 seats per row. 8 per seat sets fitError and falls back to 1, leaving perRow
    // unchanged.
    const int perRowStudents = CeilDiv(std::max(0, n), AtLeastOne(c.rows));
    if (perRowStudents < c.studentsPerSeat) {
        c.fitError = true;
        c.studentsPerSeat = 1;
    } else {
        c.perRow = AtLeastOne(perRowStudents / c.studentsPerSeat);
    }
    return c;
}
} // namespace

LayoutChoice ChooseSeatsPerRow(int studentCount, LayoutChoice current, int perRow)
{
    current.perRow = AtLeastOne(perRow);
    current.studentsPerSeat = AtLeastOne(current.studentsPerSeat);
    // Rows are rounded up: 25 students, 3 seats per row and 2 per seat give 5 rows.
    current.rows = AtLeastOne(CeilDiv(std::max(0, studentCount), current.perRow * current.studentsPerSeat));
    current.fitError = false;
    return current;
}

LayoutChoice ChooseRows(int studentCount, LayoutChoice current, int rows)
{
    current.rows = AtLeastOne(rows);
    current.studentsPerSeat = AtLeastOne(current.studentsPerSeat);
    return FitRows(studentCount, current);
}

LayoutChoice ChooseStudentsPerSeat(int studentCount, LayoutChoice current, int studentsPerSeat)
{
    current.studentsPerSeat = std::clamp(studentsPerSeat, 1, AtLeastOne(studentCount));
    // Rows come first from the current seats per row, then FitRows derives seats per row back from
    // those rows. 25 students at 3 per seat and 3 per row give 3 rows, then 9 a row and 3 seats.
    current = ChooseSeatsPerRow(studentCount, current, current.perRow);
    return FitRows(studentCount, current);
}

std::vector<int> ReseatOrder(const classtype& doc, AppContext& context, ReseatMethod method)
{
    switch (method) {
    case ReseatMethod::Alphabetically:
        return SortedOrder(doc, context, 0);
    case ReseatMethod::Randomly:
        return SortedOrder(doc, context, doc.FieldCount() + 2);
    case ReseatMethod::GradeSheetOrder:
        break;
    }
    // Grade sheet order needs no sorting: students 1 to the student count.
    std::vector<int> order(size_t(doc.StudentCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i) + 1;
    return order;
}

void FillPlaces(WorkingChart& chart, const std::vector<int>& order)
{
    size_t next = 0;
    for (Seats& seat : chart.seats) {
        seat.students.resize(size_t(AtLeastOne(chart.studentsPerSeat)), 0);
        // Students beyond the last place in the order are left without one.
        for (int& place : seat.students)
            place = next < order.size() ? order[next++] : 0;
    }
}

QString SeatCodeText(int code)
{
    if (code >= 1 && code <= 26)
        return QString(QChar(u'A' + (code - 1)));
    // Code 27 shows as "1".
    return QString::number(code - 26);
}

namespace {
// Windows-style rectangles: right and bottom edges are outside.
struct Box
{
    qint64 left, top, right, bottom;
    bool Intersects(const Box& o) const
    {
        // Seats that merely share an edge do not intersect, since the overlap must be positive.
        return std::max(left, o.left) < std::min(right, o.right) &&
               std::max(top, o.top) < std::min(bottom, o.bottom);
    }
};

Box SeatBox(const Seats& s)
{
    return {s.x, s.y, qint64(s.x) + s.width, qint64(s.y) + s.height};
}

Box Neighbourhood(const Seats& s, bool clampAtZero)
{
    // Edges are computed in 64 bits, so adding twice the width to x cannot overflow int.
    qint64 left = qint64(s.x) - s.width;
    qint64 top = qint64(s.y) - s.height;
    if (clampAtZero) {
        left = std::max<qint64>(0, left);
        top = std::max<qint64>(0, top);
    }
    // The box reaches one seat width and one seat height beyond each side of the seat.
    return {left, top, qint64(s.x) + 2 * qint64(s.width), qint64(s.y) + 2 * qint64(s.height)};
}

void Recode(const std::vector<Seats>& seats, std::vector<int>& codes, size_t a)
{
    // Gives seat a the lowest code not held by another seat overlapping its neighbourhood; codes
    // outside 1..n are ignored.
    const Box area = Neighbourhood(seats[a], true);
    std::vector<bool> used(seats.size() + 1, false);
    for (size_t j = 0; j < seats.size(); ++j) {
        const int code = codes[j];
        if (j != a && code >= 1 && size_t(code) <= seats.size() && SeatBox(seats[j]).Intersects(area))
            used[size_t(code)] = true;
    }
    int code = int(seats.size());
    for (size_t c = 1; c <= seats.size(); ++c) {
        if (!used[c]) {
            code = int(c);
            break;
        }
    }
    codes[a] = code;
}
} // namespace

SeatCodeResult SeatCodes(const std::vector<Seats>& seats)
{
    SeatCodeResult result;
    const size_t n = seats.size();
    result.codes.assign(n, 1);
    if (n == 0)
        return result;
    std::vector<std::vector<size_t>> neighbours(n);
    size_t most = 0;
    for (size_t i = 0; i < n; ++i) {
        const Box area = Neighbourhood(seats[i], false);
        for (size_t j = 0; j < n; ++j)
            if (j != i && SeatBox(seats[j]).Intersects(area))
                neighbours[i].push_back(j);
        most = std::max(most, neighbours[i].size());
    }
    // Starting from the seats with the most neighbours, each neighbour that shares the centre
    // seat's code is recoded.
    for (size_t d = most; d >= 1; --d)
        for (size_t i = 1; i < n; ++i)
            if (neighbours[i].size() == d)
                for (size_t j : neighbours[i])
                    if (result.codes[j] == result.codes[i])
                        Recode(seats, result.codes, j);
    // A last pass recodes every seat in index order. Example: two 75-wide seats at x 0 and 80 are
    // neighbours and both start at 1. The crowding pass gives the first seat 2, and the last pass
    // leaves codes 2 and 1, so highest is 2.
    for (size_t a = 0; a < n; ++a)
        Recode(seats, result.codes, a);
    // The forms printed are the highest code any seat finally holds, so no
    // seat is given a form that was not printed.
    result.highest = *std::max_element(result.codes.begin(), result.codes.end());
    return result;
}

SeatCodeResult SeatCodes(const classtype& doc, int chartIndex)
{
    if (chartIndex < 0 || chartIndex >= int(doc.charts.size()))
        return {};
    return SeatCodes(doc.charts[size_t(chartIndex)].seats);
}

PrintOrderResult PrintOrder(const std::vector<Seats>& seats)
{
    PrintOrderResult result;
    const size_t n = seats.size();
    result.order.assign(n, 0);
    // The column step is the narrowest positive seat width, capped at 99 and reduced by 3 when
    // above 5: widths of 75 give 72.
    qint64 b = 99;
    qint64 farthest = 0;
    for (const Seats& s : seats) {
        if (s.width > 0)
            b = std::min<qint64>(b, s.width);
        farthest = std::max<qint64>(farthest, s.x);
    }
    if (b > 5)
        b -= 3;
    std::vector<bool> taken(n, false);
    size_t takenCount = 0;
    int next = 1;
    qint64 c = 1;
    while (c <= farthest + 2 * b && takenCount < n) {
        std::vector<size_t> column;
        // Each step takes every remaining seat left of the sweep line c, top to bottom, keeping
        // seat order on ties.
        for (size_t i = 0; i < n; ++i)
            if (!taken[i] && seats[i].x < c)
                column.push_back(i);
        std::stable_sort(column.begin(), column.end(),
                         [&](size_t l, size_t r) { return seats[l].y < seats[r].y; });
        for (size_t i : column) {
            taken[i] = true;
            ++takenCount;
            result.order[i] = next++;
            // Empty places add 0 entries, so the list has one entry per place.
            result.students.insert(result.students.end(), seats[i].students.begin(), seats[i].students.end());
        }
        c += b;
        // Steps that would take no seat are skipped, so a seat far out to
        // the right costs one step, not one per unit of distance.
        qint64 nearest = farthest;
        for (size_t i = 0; i < n; ++i)
            if (!taken[i])
                nearest = std::min<qint64>(nearest, seats[i].x);
        // Example with step 72 and seats at x 0, 80 and 160: c = 1 takes the first, 73 is raised
        // to 145 to take the second, and 217 takes the third.
        if (takenCount < n && c <= nearest)
            c += b * ((nearest - c) / b + 1);
    }
    return result;
}

PrintOrderResult PrintOrder(const classtype& doc, int chartIndex)
{
    if (chartIndex < 0 || chartIndex >= int(doc.charts.size()))
        return {};
    const SChartType& chart = doc.charts[size_t(chartIndex)];
    // Places naming no student of the class print as empty places.
    std::vector<Seats> seats = chart.seats;
    // Only the copy is changed, so the stored chart stays as it was.
    for (Seats& seat : seats)
        for (int& s : seat.students)
            if (s < 1 || s > doc.StudentCount())
                s = 0;
    return PrintOrder(seats);
}

StudentFormResult StudentForms(const classtype& doc, int chartIndex)
{
    StudentFormResult result;
    // Forms are indexed by student number minus 1; an invalid chart index leaves every form at 0
    // and highest at 0.
    result.forms.assign(size_t(doc.StudentCount()), 0);
    if (chartIndex < 0 || chartIndex >= int(doc.charts.size()))
        return result;
    const std::vector<Seats>& seats = doc.charts[size_t(chartIndex)].seats;
    const SeatCodeResult codes = SeatCodes(seats);
    result.highest = codes.highest;
    for (size_t s = 0; s < seats.size(); ++s)
        for (int student : seats[s].students)
            if (student >= 1 && student <= doc.StudentCount())
                result.forms[size_t(student - 1)] = codes.codes[s];
    return result;
}
