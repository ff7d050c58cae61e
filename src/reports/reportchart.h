#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;
class TagEvaluator;
struct ReportObject;

// One chart of a report: a bar or line series with labels, drawn by our own
// painter so the screen, the printer, a PDF and the PNG beside an HTML page
// look the same.
struct ChartData
{
    QString title;
    QStringList labels;
    std::vector<double> values;
    bool line = false;
    bool threeD = false;
    bool marks = false;
    bool names = false;
};

// Chart size in screen units (96 per inch).
constexpr int kChartWidth = 400;
constexpr int kChartHeight = 209;

// The chart's points from the class: "Class Exam", "Stud Exam" or "Stud
// Categories" by the vertical data's value name. `student` is the page
// student (0 when the pages do not loop over students); the families that
// need one give `refusal` the line printed instead.
ChartData BuildChartData(const ReportObject& object, TagEvaluator& tags, int reportTerm, int student,
                         QString* refusal);

// Draws the chart into the rectangle (white background, no legend).
void PaintChart(QPainter& painter, const QRectF& area, const ChartData& chart);

// The vertical data names a family offers, the first being the default.
QStringList ChartValueNames(const QString& horizontalData);
