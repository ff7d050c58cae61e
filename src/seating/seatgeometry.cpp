/*
 * Integer geometry for seats: sizing seats to the screen, laying them out in a grid, finding a
 * free spot and scaling positions, with positions snapped to multiples of 5.
 */
#include "seating/seatgeometry.h"

#include <algorithm>
#include <cmath>

namespace SeatGeometry {

int Snap(int v)
{
    // 12 snaps to 15, and -7 snaps to -5.
    if (v >= 0)
        return (v + 4) / 5 * 5;
    return v / 5 * 5;
}

int Gap(int a)
{
    // A quarter of the seat width, or 10 below width 40: width 100 gives 25.
    return a >= 40 ? a / 4 : 10;
}

AutoSize AutoSizeSeats(int students, int screenWidth, int screenHeight, int widthFactor)
{
    const int w = std::max(1, widthFactor);
    AutoSize result;
    // Tries sizes from 300 down in steps of 25 and keeps a size one step smaller than the one
    // tested. Example: 30 students on 1000 x 700 at factor 1 first fit at s = 100 (8 per row, 5
    // rows, 40 cells). That gives 75 x 75 seats, 8 per row and 3 default rows.
    for (int s = 300; s >= 50; s -= 25) {
        const int seatWidth = s * w;
        const int gap = Gap(seatWidth);
        const int perRow = std::max(0, screenWidth) / (seatWidth + gap);
        const int rows = std::max(0, screenHeight) / (s + gap);
        result.seatHeight = s - 25;
        result.seatWidth = (s - 25) * w;
        result.perRow = std::max(1, perRow);
        if (qint64(students) < qint64(perRow) * rows)
            break;
    }
    result.rows = std::max(0, students) / result.perRow;
    return result;
}

void PlaceInGrid(std::vector<Seats>& seats, int a, int b, int perRow)
{
    const int m = std::max(1, perRow);
    const int gap = Gap(a);
    for (size_t k = 0; k < seats.size(); ++k) {
        const int i = int(k % size_t(m)) + 1;
        const int j = int(k / size_t(m)) + 1;
        Seats& seat = seats[k];
        // Column i and row j are 1-based. Width 75 gives gap 18, so column 2 starts at Snap(36 +
        // 75) = 115.
        seat.x = Snap(gap * i + a * (i - 1));
        seat.y = Snap(gap * j + b * (j - 1)) + kDeskBand;
        seat.width = a;
        seat.height = b;
    }
}

namespace {
bool WithinMargin(const Seats& seat, int x, int y)
{
    constexpr int kMargin = 14;
    return std::abs(seat.x - x) <= kMargin && std::abs(seat.y - y) <= kMargin;
}
} // namespace

Spot FindFreeSpot(const std::vector<Seats>& seats, int w, int h, int visibleWidth)
{
    Spot spot;
    for (int round = 0; round < 51; ++round) {
        const bool taken = std::any_of(seats.begin(), seats.end(),
                                       [&](const Seats& s) { return WithinMargin(s, spot.x, spot.y); });
        if (!taken)
            break;
        spot.x += std::max(1, w);
        if (spot.x + w > visibleWidth) {
            spot.x = 0;
            spot.y += std::max(1, h);
        }
    }
    return spot;
}

void ResizeAllSeats(std::vector<Seats>& seats, int oldWidth, int oldHeight, int newWidth, int newHeight)
{
    for (Seats& seat : seats) {
        if (oldWidth > 0)
            seat.x = Snap(int(std::lround(double(seat.x) * newWidth / oldWidth)));
        if (oldHeight > 0)
            seat.y = Snap(int(std::lround(double(seat.y) * newHeight / oldHeight)));
        seat.width = newWidth;
        seat.height = newHeight;
    }
}

} // namespace SeatGeometry
