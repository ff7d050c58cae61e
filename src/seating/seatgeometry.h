#pragma once

#include "gradebook/classrecords.h"

#include <vector>

// Room geometry of a seating chart, in window units. The band above y = 60
// holds the title and the teacher's desk.
namespace SeatGeometry {
constexpr int kDeskBand = 60;
constexpr int kMinX = 2;

// Positions snap to multiples of 5: up for v >= 0, towards zero below.
int Snap(int v);
// The space between seats of width a.
int Gap(int a);

struct AutoSize
{
    int seatWidth = 0;
    int seatHeight = 0;
    int perRow = 1;
    int rows = 0; // the default number of rows: students div perRow
};
// The largest square-ish seat (height s - 25, width (s - 25) * widthFactor)
// for which a screen of `screenWidth` x `screenHeight` holds more cells than
// `students`; size 50 when none does.
AutoSize AutoSizeSeats(int students, int screenWidth, int screenHeight, int widthFactor);

// Lays the seats out row by row, `perRow` to a row, each a x b.
void PlaceInGrid(std::vector<Seats>& seats, int a, int b, int perRow);

// Where "Insert Seat" from the menu puts a seat of w x h: the first spot from
// the top left, moving right and wrapping at `visibleWidth`, that keeps 14
// units away from every seat (51 tries at most).
struct Spot
{
    int x = 0;
    int y = 0;
};
Spot FindFreeSpot(const std::vector<Seats>& seats, int w, int h, int visibleWidth);

// "Would you like to resize all seats to this size?": every seat takes the
// new size and its position scales with it. A seat that had no size keeps its
// position.
void ResizeAllSeats(std::vector<Seats>& seats, int oldWidth, int oldHeight, int newWidth, int newHeight);
} // namespace SeatGeometry
