#pragma once

#include "seating/seatingchart.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;
class classtype;

// What a chart drawing shows beyond the seats themselves.
struct SeatingDrawOptions
{
    QString title;       // class name + ": " + chart name
    QString teacherName; // the desk's label; "Teacher" when empty
    bool teamChart = false;
    std::vector<int> codes; // shown at the foot of each seat when not empty
    std::vector<size_t> selected;
    double scale = 1.0; // window units to device units (printing)
};

// Draws a chart on any paint device: title, seats with their places and
// names, codes, and the teacher's desk. Places naming no student of the class
// draw as empty places.
void DrawSeatingChart(QPainter& painter, const classtype& doc, const WorkingChart& chart,
                      const SeatingDrawOptions& options);

// The drawing surface a chart needs, for a view of `viewport` size.
QSize SeatingExtent(const WorkingChart& chart, QSize viewport);

// The first word of a student's name and the rest, as a seat shows them.
QString SeatStudentName(const classtype& doc, int student);
