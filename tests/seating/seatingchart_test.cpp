/*
 * Checks the seating chart code: grid snapping and seat sizing, repair of a stored chart on load,
 * new and team layouts, the layout dialog's choices, reseating orders, seat codes that must differ
 * between neighbouring seats, print order and student forms. In seat lists students are numbered
 * from 1, and 0 marks an empty place. ClassOf builds a class whose names run backwards through the
 * alphabet, and SeatAt builds a 50x50 seat with one empty place by default. ExpectNeighboursDiffer
 * restates the neighbourhood rule on its own and checks every pair of seats against SeatCodes'
 * result.
 */
#include "common/testdatafolder.h"
#include "gradebook/classtype.h"
#include "seating/seatgeometry.h"
#include "seating/seatingchart.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Student k gets the letter 'A' + (students - k) % 26, so 4 students are named D, C, B, A. Field 1
// takes the name, and field 2 takes the team for the first teams.size() students only.
classtype ClassOf(int students, const QStringList& teams = {})
{
    classtype doc;
    doc.fieldNames = {QStringLiteral("Name"), QStringLiteral("Team 1")};
    doc.teamProjects = {QStringLiteral("Team 1")};
    for (int k = 1; k <= students; ++k) {
        studenttype s;
        s.SetField(1, QStringLiteral("Student %1").arg(QChar(u'A' + (students - k) % 26)));
        if (k <= teams.size())
            s.SetField(2, teams[k - 1]);
        doc.students.push_back(s);
    }
    return doc;
}

Seats SeatAt(int x, int y, int w = 50, int h = 50, std::vector<int> students = {0})
{
    Seats s;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.students = std::move(students);
    return s;
}

// No two seats that the neighbourhood rule calls touching share a code.
void ExpectNeighboursDiffer(const std::vector<Seats>& seats, const SeatCodeResult& result)
{
    ASSERT_EQ(result.codes.size(), seats.size());
    for (size_t i = 0; i < seats.size(); ++i) {
        const Seats& a = seats[i];
        for (size_t j = 0; j < seats.size(); ++j) {
            const Seats& b = seats[j];
            // b touches a when it overlaps a's box widened by a's width on the left (clamped at 0)
            // and on the right, and by a's height above and below. For 50-wide seats at x 0 and
            // 95, 95 < 0 + 100 and 145 > 0, so they touch.
            const bool touching = j != i && b.x < a.x + 2 * a.width &&
                                  b.x + b.width > std::max(0, a.x - a.width) && b.y < a.y + 2 * a.height &&
                                  b.y + b.height > std::max(0, a.y - a.height);
            if (touching)
                EXPECT_NE(result.codes[i], result.codes[j]) << "seats " << i << " and " << j;
        }
        // Codes run from 1 up to the reported highest.
        EXPECT_GE(result.codes[i], 1);
        EXPECT_LE(result.codes[i], result.highest);
    }
}

} // namespace

TEST(SeatGeometry, SnapAndGap)
{
    struct Case
    {
        int v, snapped;
    } cases[] = {{0, 0}, {1, 5}, {5, 5}, {6, 10}, {-1, 0}, {-7, -5}, {-10, -10}};
    // The cases round up to the next multiple of 5, negatives toward zero: 1 gives 5, 6 gives 10,
    // -7 gives -5.
    for (const Case& c : cases)
        EXPECT_EQ(SeatGeometry::Snap(c.v), c.snapped) << c.v;
    EXPECT_EQ(SeatGeometry::Gap(39), 10);
    EXPECT_EQ(SeatGeometry::Gap(40), 10);
    EXPECT_EQ(SeatGeometry::Gap(100), 25);
}

TEST(SeatGeometry, AutoSizeStopsAtFiftyWhenNothingFits)
{
    // A tiny screen holds no cell at any size: the seats end 25 high.
    const SeatGeometry::AutoSize size = SeatGeometry::AutoSizeSeats(40, 100, 100, 2);
    EXPECT_EQ(size.seatHeight, 25);
    EXPECT_EQ(size.seatWidth, 50);
    // Even when nothing fits, at least one seat goes in a row.
    EXPECT_GE(size.perRow, 1);
    // A large screen takes big seats for few students.
    const SeatGeometry::AutoSize big = SeatGeometry::AutoSizeSeats(3, 1600, 1000, 1);
    EXPECT_EQ(big.seatHeight, 275);
    // Integer division gives 1600 / 375 = 4 seats a row.
    EXPECT_EQ(big.perRow, 1600 / (300 + 75));
}

TEST(SeatGeometry, ResizeFromZeroKeepsPositions)
{
    std::vector<Seats> seats = {SeatAt(100, 200, 0, 0), SeatAt(40, 80, 50, 50)};
    // From an old size of 0x0, positions stay where they are and only the sizes change.
    SeatGeometry::ResizeAllSeats(seats, 0, 0, 60, 60);
    EXPECT_EQ(seats[0].x, 100);
    EXPECT_EQ(seats[0].y, 200);
    EXPECT_EQ(seats[1].width, 60);
    // From 50 to 100 the scale is 2, so (40, 80) moves to (80, 160).
    SeatGeometry::ResizeAllSeats(seats, 50, 50, 100, 100);
    EXPECT_EQ(seats[1].x, 80);
    EXPECT_EQ(seats[1].y, 160);
}

TEST(SeatGeometry, FreeSpotAvoidsSeatsAndEnds)
{
    std::vector<Seats> seats = {SeatAt(0, 0), SeatAt(50, 0)};
    // The two 50-wide seats cover x 0 to 100, so the first free 50x50 spot is at (100, 0).
    const SeatGeometry::Spot spot = SeatGeometry::FindFreeSpot(seats, 50, 50, 500);
    EXPECT_EQ(spot.x, 100);
    EXPECT_EQ(spot.y, 0);
    // A room full everywhere still returns after its tries.
    std::vector<Seats> full;
    // 5x5 seats tile the area 100 across and 3000 down with no gaps; the call has no expected
    // value and passes as long as it returns.
    for (int y = 0; y < 3000; y += 5)
        for (int x = 0; x < 100; x += 5)
            full.push_back(SeatAt(x, y, 5, 5));
    SeatGeometry::FindFreeSpot(full, 5, 5, 100);
}

TEST(SeatingChart, LoadingRepairsTheChart)
{
    SChartType chart;
    chart.studentsPerSeat = 1;
    // Student 9 is past a class of 3; seat 3 is empty; student 2 sits twice.
    chart.seats = {SeatAt(0, 60, 50, 50, {9}), SeatAt(60, 60, 50, 50, {2}), SeatAt(120, 60, 50, 50, {0}),
                   SeatAt(180, 60, 50, 50, {2})};
    // A class of 3 keeps three seats. Student 9 is cleared, the duplicate 2 goes, and the unseated
    // students 1 and 3 fill the free places in order, so 3 lands in the empty seat that stays at x
    // 120.
    const WorkingChart working = LoadWorkingChart(chart, 3);
    ASSERT_EQ(working.seats.size(), 3u);
    EXPECT_EQ(working.seats[0].students, std::vector<int>{1});
    EXPECT_EQ(working.seats[1].students, std::vector<int>{2});
    EXPECT_EQ(working.seats[2].students, std::vector<int>{3});
    EXPECT_EQ(working.seats[2].x, 120);
}

TEST(SeatingChart, LoadingGivesEverySeatItsPlaces)
{
    SChartType chart;
    chart.studentsPerSeat = 0; // read as 1
    chart.seats = {SeatAt(0, 60, 50, 50, {1, 2, 3})};
    const WorkingChart working = LoadWorkingChart(chart, 3);
    EXPECT_EQ(working.studentsPerSeat, 1);
    ASSERT_EQ(working.seats.size(), 1u);
    // Each seat is cut to studentsPerSeat places, so the seat listing 1, 2, 3 keeps a single
    // place.
    EXPECT_EQ(working.seats[0].students.size(), 1u);
}

TEST(SeatingChart, ElevenStudentsThreeToASeat)
{
    // At three a seat, eleven students fill four seats, the fourth holding 10, 11 and an empty
    // place; the layout also makes a fifth seat with every place empty.
    const WorkingChart working = NewLayout(11, 3, 2, 1024, 768);
    ASSERT_EQ(working.seats.size(), 5u);
    EXPECT_EQ(working.seats[0].students, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(working.seats[3].students, (std::vector<int>{10, 11, 0}));
    EXPECT_EQ(working.seats[4].students, (std::vector<int>{0, 0, 0}));
    // Two to a row: seat 3 starts the second row.
    EXPECT_EQ(working.seats[2].x, working.seats[0].x);
    EXPECT_GT(working.seats[2].y, working.seats[0].y);
    SChartType chart;
    chart.studentsPerSeat = 3;
    chart.seats = working.seats;
    // Loading leaves four seats, ceil(11 / 3) = 4, so the empty fifth seat does not survive.
    EXPECT_EQ(LoadWorkingChart(chart, 11).seats.size(), 4u);
}

TEST(SeatingChart, LayoutDialogChoices)
{
    LayoutChoice c;
    // 20 students at 2 a seat make 10 seats, so 5 seats a row gives 2 rows.
    c = ChooseStudentsPerSeat(20, c, 2);
    c = ChooseSeatsPerRow(20, c, 5);
    EXPECT_EQ(c.rows, 2);
    c = ChooseRows(20, c, 4);
    EXPECT_FALSE(c.fitError);
    EXPECT_EQ(c.perRow, 2);
    c.studentsPerSeat = 4;
    c = ChooseRows(20, c, 10); // 2 students a row cannot take 4 a seat
    EXPECT_TRUE(c.fitError);
    // After the fit error, studentsPerSeat falls back to 1.
    EXPECT_EQ(c.studentsPerSeat, 1);
    // Asking for 50 a seat in a class of 3 gives 3, the class size.
    c = ChooseStudentsPerSeat(3, c, 50);
    EXPECT_EQ(c.studentsPerSeat, 3);
}

TEST(SeatingChart, TeamLayoutSeatsEachGroup)
{
    // Team 1 is students 1, 3 and 4, and team 2 is 2 and 6; student 5's x puts them in no seated
    // group. The largest group sets 3 places a seat, and the smaller group is padded with 0.
    const classtype doc = ClassOf(6, {"1", "2", "1", "1", "x", "2"});
    const WorkingChart working = TeamLayout(doc, QStringLiteral("Team 1"), 1024, 768);
    EXPECT_EQ(working.studentsPerSeat, 3);
    ASSERT_EQ(working.seats.size(), 2u);
    EXPECT_EQ(working.seats[0].students, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(working.seats[1].students, (std::vector<int>{2, 6, 0}));
    // Square seats, as for one student a seat.
    EXPECT_EQ(working.seats[0].width, working.seats[0].height);
    // The team value 100000 yields exactly kMaxTeamSeats seats.
    const WorkingChart huge = TeamLayout(ClassOf(2, {"1", "100000"}), QStringLiteral("Team 1"), 1024, 768);
    EXPECT_EQ(int(huge.seats.size()), kMaxTeamSeats);
}

TEST(SeatingChart, ReseatOrders)
{
    TestDataFolder folder;
    const classtype doc = ClassOf(4);
    WorkingChart chart = NewLayout(4, 3, 2, 800, 600);
    // Grade-sheet order puts students 1 to 4 into places in seat order, and the remaining places
    // stay 0.
    FillPlaces(chart, ReseatOrder(doc, folder.Ctx(), ReseatMethod::GradeSheetOrder));
    EXPECT_EQ(chart.seats[0].students, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(chart.seats[1].students, (std::vector<int>{4, 0, 0}));
    // Names run D, C, B, A: alphabetical order is the class reversed.
    EXPECT_EQ(ReseatOrder(doc, folder.Ctx(), ReseatMethod::Alphabetically), (std::vector<int>{4, 3, 2, 1}));
    // After one seed, two draws must differ, and the first must hold 20 distinct students.
    folder.Ctx().SeedRandom(7);
    const classtype big = ClassOf(20);
    const std::vector<int> first = ReseatOrder(big, folder.Ctx(), ReseatMethod::Randomly);
    const std::vector<int> second = ReseatOrder(big, folder.Ctx(), ReseatMethod::Randomly);
    EXPECT_NE(first, second);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 20u);
}

TEST(SeatingChart, SeatCodeText)
{
    // Codes 1 to 26 are the letters A to Z. From 27 they become digits counting from 1, so 30 is
    // 4.
    EXPECT_EQ(SeatCodeText(1), "A");
    EXPECT_EQ(SeatCodeText(26), "Z");
    EXPECT_EQ(SeatCodeText(27), "1");
    EXPECT_EQ(SeatCodeText(30), "4");
}

TEST(SeatCodes, Layouts)
{
    struct Case
    {
        const char* name;
        std::vector<Seats> seats;
    };
    std::vector<Case> cases;
    // In the overlapping-margin case 95 < 0 + 2 * 50, so the seats touch and need 2 codes. In the
    // far-apart case 500 is beyond that, so one code serves both.
    cases.push_back({"lone seat", {SeatAt(100, 100)}});
    cases.push_back({"overlapping margin", {SeatAt(0, 60), SeatAt(95, 60)}});
    cases.push_back({"far apart", {SeatAt(0, 60), SeatAt(500, 60)}});
    Case grid{"grid 6x5", {}};
    grid.seats.resize(30);
    // PlaceInGrid lays out 30 seats of 50x50, 6 to a row.
    SeatGeometry::PlaceInGrid(grid.seats, 50, 50, 6);
    cases.push_back(grid);
    Case lab{"lab tables", {}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            lab.seats.push_back(SeatAt(20 + c * 230, 80 + r * 90, 200, 60, {0, 0, 0}));
    cases.push_back(lab);
    // The irregular set includes a zero-size seat at the origin and a seat at negative x.
    Case irregular{"irregular",
                   {SeatAt(2, 60, 40, 40), SeatAt(30, 90, 60, 30), SeatAt(300, 400, 20, 80),
                    SeatAt(310, 470, 90, 20), SeatAt(0, 0, 0, 0), SeatAt(-30, 70, 40, 40)}};
    cases.push_back(irregular);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeatCodeResult result = SeatCodes(c.seats);
        ExpectNeighboursDiffer(c.seats, result);
    }
    EXPECT_EQ(SeatCodes(cases[0].seats).codes, std::vector<int>{1});
    EXPECT_EQ(SeatCodes(cases[1].seats).highest, 2);
    EXPECT_EQ(SeatCodes(cases[2].seats).highest, 1);
    // No seats give no codes.
    EXPECT_TRUE(SeatCodes(std::vector<Seats>{}).codes.empty());
}

TEST(PrintOrder, ColumnsTopToBottom)
{
    // Two columns given out of order: left column first, each top to bottom.
    const std::vector<Seats> seats = {SeatAt(200, 160, 50, 50, {4}), SeatAt(10, 160, 50, 50, {2}),
                                      SeatAt(200, 60, 50, 50, {3}), SeatAt(10, 60, 50, 50, {1})};
    const PrintOrderResult result = PrintOrder(seats);
    // Order lists 1-based input positions. The left column is the seats at x 10, inputs 4 then 2
    // from top to bottom, followed by the right column, 3 then 1. Students lists the occupants in
    // that same order.
    EXPECT_EQ(result.order, (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(result.students, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PrintOrder, BoundedOnFarSeatsAndStudentsPastTheClass)
{
    // A seat far out to the right ends the walk once every seat is taken.
    const std::vector<Seats> seats = {SeatAt(10, 60, 1, 1, {1}), SeatAt(2000000000, 60, 1, 1, {2})};
    const PrintOrderResult far = PrintOrder(seats);
    EXPECT_EQ(far.order, (std::vector<int>{1, 2}));
    EXPECT_EQ(far.students, (std::vector<int>{1, 2}));
    classtype doc = ClassOf(2);
    SChartType chart;
    chart.studentsPerSeat = 2;
    chart.seats = {SeatAt(10, 60, 50, 50, {2, 7})};
    doc.charts.push_back(chart);
    // Student 7 is past a class of 2 and prints as 0; chart 3 does not exist, so its order is
    // empty.
    EXPECT_EQ(PrintOrder(doc, 0).students, (std::vector<int>{2, 0}));
    EXPECT_TRUE(PrintOrder(doc, 3).order.empty());
}

TEST(SeatCodes, StudentFormsFollowTheirSeats)
{
    classtype doc = ClassOf(4);
    SChartType chart;
    chart.studentsPerSeat = 2;
    // Two touching lab tables; student 4 has no seat, 9 is not in the class.
    chart.seats = {SeatAt(10, 60, 100, 50, {1, 2}), SeatAt(115, 60, 100, 50, {3, 9})};
    doc.charts.push_back(chart);
    // Forms are indexed by student - 1. The tables at x 10 and 115 touch, since 115 < 10 + 200, so
    // they get different forms and highest is 2. Students 1 and 2 share a table, and student 4 has
    // no seat and gets 0.
    const StudentFormResult forms = StudentForms(doc, 0);
    EXPECT_EQ(forms.highest, 2);
    EXPECT_EQ(forms.forms[0], forms.forms[1]);
    EXPECT_NE(forms.forms[0], forms.forms[2]);
    EXPECT_EQ(forms.forms[3], 0);
}
