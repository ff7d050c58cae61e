/*
 * Builds the series a report chart shows and paints it with QPainter. BuildChartData turns the
 * object's horizontal data family into one tag per point and evaluates it through TagEvaluator,
 * with the exam or category row set in a TagContext; ChartValueNames lists the value names each
 * family offers. PaintChart scales a ChartData into the given rectangle: it fits a round value
 * axis, reserves room for the title, axis numbers, labels, 3-D depth and value marks, and then
 * draws bars or a polyline. All sizes are scaled by the rectangle's width over kChartWidth, so the
 * chart keeps its proportions at any resolution.
 */
#include "reports/reportchart.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "reports/fieldtags.h"
#include "reports/reportobject.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

const QString kClassExam = QStringLiteral("Class Exam");
const QString kStudExam = QStringLiteral("Stud Exam");
const QString kStudCategories = QStringLiteral("Stud Categories");

std::vector<int> ChartExams(const classtype& doc, int reportTerm)
{
    std::vector<int> exams;
    // With a report term the class has, the chart takes that term's exams in term order; with 0 or
    // an out-of-range term, it takes every exam of the class from 1.
    if (reportTerm >= 1 && reportTerm <= doc.TermCount()) {
        for (int i = 1; i <= doc.ExamsInTerm(reportTerm); ++i)
            exams.push_back(doc.NthExamOfTerm(reportTerm, i));
    } else {
        for (int e = 1; e <= doc.ExamCount(); ++e)
            exams.push_back(e);
    }
    return exams;
}

// A round step (1, 2 or 5 times a power of ten) giving about five lines.
double NiceStep(double range)
{
    // A zero, negative or non-finite range falls back to step 1, so the logarithm below stays
    // defined.
    if (range <= 0 || !std::isfinite(range))
        return 1;
    // Examples: range 47 gives rough 9.4 and power 1, and none of 1, 2 or 5 covers it, so the step
    // is 10; range 12 gives rough 2.4 and step 5; range 0.3 gives rough 0.06, power 0.01 and step
    // 0.1.
    const double rough = range / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (rough <= m * power)
            return m * power;
    return 10 * power;
}

} // namespace

QStringList ChartValueNames(const QString& horizontalData)
{
    // The two student families offer fixed lists; any other family, "Class Exam" included, offers
    // the exam statistic names.
    if (horizontalData == kStudExam)
        return {QStringLiteral("Raw Score"), QStringLiteral("Rank"), QStringLiteral("Percent Correct"),
                QStringLiteral("Percentile"), QStringLiteral("Group #")};
    if (horizontalData == kStudCategories)
        return {
            QStringLiteral("Raw Score"),  QStringLiteral("Rank"),      QStringLiteral("Percent Correct"),
            QStringLiteral("Percentile"), QStringLiteral("Mean"),      QStringLiteral("Median"),
            QStringLiteral("High Grade"), QStringLiteral("Low Grade"), QStringLiteral("Standard Deviation")};
    return ExamStatisticNames();
}

ChartData BuildChartData(const ReportObject& object, TagEvaluator& tags, int reportTerm, int student,
                         QString* refusal)
{
    ChartData chart;
    chart.title = TrimTrailingSpaces(object.text);
    chart.line = object.chartType == 1;
    chart.threeD = object.threeD;
    chart.marks = object.marks;
    chart.names = object.names;
    classtype& doc = tags.Class();
    const QString& family = object.horizontalData;
    const QString& value = object.verticalData;
    // The student families need a page student. Without one, the chart keeps only its title and
    // flags, and `refusal`, when given, receives the line to print instead.
    if ((family == kStudExam || family == kStudCategories) && student < 1) {
        if (refusal)
            *refusal = family + QStringLiteral(" HorzData Only Works On Student Looping Report");
        return chart;
    }
    TagContext c;
    c.student = student;
    // "Class Exam" evaluates an exam statistic tag and "Stud Exam" a student tag, once per exam
    // with c.exam set to it; each label is the exam's name, and the text result is read as a
    // number by ToFloatLoose.
    if (family == kClassExam || family == kStudExam) {
        const QString tag = (family == kClassExam ? QStringLiteral("<EXAMSF:") : QStringLiteral("<STUDTF:")) +
                            value + QLatin1Char('>');
        for (int e : ChartExams(doc, reportTerm)) {
            c.exam = e;
            chart.labels << doc.exams[size_t(e - 1)].name;
            chart.values.push_back(ToFloatLoose(tags.Evaluate(c, tag)));
        }
    } else if (family == kStudCategories) {
        // A value name that is an exam statistic is evaluated as the class statistic of the
        // category row; any other name is evaluated as the page student's own result.
        const bool classValue = ExamStatisticNames().contains(value);
        const QString tag =
            (classValue ? QStringLiteral("<EXAMSF:") : QStringLiteral("<STUDTF:")) + value + QLatin1Char('>');
        const int categories = doc.CategoryCount();
        const bool oneTerm = reportTerm >= 1 && reportTerm <= doc.TermCount();
        for (int t = oneTerm ? reportTerm : 1; t <= (oneTerm ? reportTerm : doc.TermCount()); ++t)
            for (int k = 1; k <= categories; ++k) {
                // Rows run term by term: with 4 categories, term 2 category 3 is row (2 - 1) x 4 +
                // 3 = 7. The labels repeat the category names for each term.
                c.categoryRow = (t - 1) * categories + k;
                chart.labels << doc.categories[size_t(k - 1)].name;
                chart.values.push_back(ToFloatLoose(tags.Evaluate(c, tag)));
            }
    }
    return chart;
}

void PaintChart(QPainter& painter, const QRectF& area, const ChartData& chart)
{
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    // Device units per screen unit: a chart drawn 800 pixels wide gives unit 2, so the 11-unit
    // font is 22 pixels high.
    const qreal unit = area.width() / kChartWidth; // screen units to device
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(std::lround(11 * unit))));
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    const qreal line = fm.height();

    QRectF plot = area.adjusted(8 * unit, 6 * unit, -8 * unit, -6 * unit);
    if (!chart.title.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left(), plot.top(), plot.width(), line), Qt::AlignHCenter, chart.title);
        plot.setTop(plot.top() + line * 1.3);
    }
    // Both ends start at 0, so zero is always inside the axis. For values 12, 47 and 30, the step
    // is NiceStep(47) = 10, top rounds up to 50 and bottom stays 0; when every value is 0, top
    // becomes one step.
    double top = 0, bottom = 0;
    for (double v : chart.values) {
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    const double step = NiceStep(top - bottom);
    top = std::ceil(top / step) * step;
    bottom = std::floor(bottom / step) * step;
    if (top <= bottom)
        top = bottom + step;
    // Room for the value axis numbers and, with names, the labels under it.
    const qreal axisWidth = fm.horizontalAdvance(QStringLiteral("0000.0")) + 4 * unit;
    plot.setLeft(plot.left() + axisWidth);
    if (chart.names)
        plot.setBottom(plot.bottom() - line * 1.2);
    // The 3-D depth takes room at the top and right for the back faces drawn up and to the right,
    // and marks take one more line at the top for their boxes.
    const qreal depth = chart.threeD ? 8 * unit : 0;
    plot.setTop(plot.top() + depth + (chart.marks ? line : 0));
    plot.setRight(plot.right() - depth);
    // A rectangle too small for a plot keeps just the white background and the title.
    if (plot.width() < 1 || plot.height() < 1) {
        painter.restore();
        return;
    }
    // Linear map: `bottom` lands on the plot's bottom edge and `top` on its top edge.
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };

    // Value lines and numbers.
    painter.setPen(QPen(QColor(200, 200, 200), 0));
    // The half-step margin keeps the top line from being lost to rounding as `v` accumulates; with
    // bottom 0, top 50 and step 10, lines are drawn at 0, 10, ..., 50. The pen is black for each
    // number and grey again for the next line.
    for (double v = bottom; v <= top + step / 2; v += step) {
        const qreal y = yOf(v);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (depth > 0)
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.left() + depth, y - depth));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2, axisWidth + 4 * unit, line),
                         Qt::AlignRight | Qt::AlignVCenter, FloatToText2(v));
        painter.setPen(QPen(QColor(200, 200, 200), 0));
    }
    if (depth > 0) {
        painter.drawLine(QPointF(plot.left() + depth, plot.top() - depth),
                         QPointF(plot.left() + depth, plot.bottom() - depth));
        painter.drawLine(QPointF(plot.left() + depth, plot.top() - depth),
                         QPointF(plot.right() + depth, plot.top() - depth));
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const int n = int(chart.values.size());
    // With no values, only the axes are drawn.
    if (n == 0) {
        painter.restore();
        return;
    }
    // Each point gets an equal slot, and a bar is 60% of its slot and at least 1 unit wide.
    // Because `bottom` never exceeds 0, `base` is the zero line, so a negative value draws its bar
    // downward from it.
    const qreal slot = plot.width() / n;
    const QColor face(220, 40, 40);
    QPolygonF points;
    for (int i = 0; i < n; ++i) {
        const qreal centre = plot.left() + slot * (i + 0.5);
        const qreal y = yOf(chart.values[size_t(i)]);
        const qreal base = yOf(std::max(bottom, 0.0));
        if (!chart.line) {
            const qreal w = std::max<qreal>(1, slot * 0.6);
            const QRectF bar(centre - w / 2, std::min(y, base), w, std::abs(base - y));
            // The lighter top face and the darker side are drawn before the front face, which is
            // painted last over their shared edges.
            if (depth > 0) {
                QPolygonF topFace({bar.topLeft(), bar.topLeft() + QPointF(depth, -depth),
                                   bar.topRight() + QPointF(depth, -depth), bar.topRight()});
                QPolygonF side({bar.topRight(), bar.topRight() + QPointF(depth, -depth),
                                bar.bottomRight() + QPointF(depth, -depth), bar.bottomRight()});
                painter.setBrush(face.lighter(130));
                painter.drawPolygon(topFace);
                painter.setBrush(face.darker(140));
                painter.drawPolygon(side);
            }
            painter.setBrush(face);
            painter.drawRect(bar);
        }
        // Points are collected for bars as well, because the value marks are placed from them.
        points << QPointF(centre, y);
        if (chart.names) {
            // Each label is cut to its slot's width, and a point without a label gets an empty
            // text.
            const QString label = fm.elidedText(chart.labels.value(i), Qt::ElideRight, slot);
            painter.drawText(QRectF(centre - slot / 2, plot.bottom() + 2 * unit, slot, line),
                             Qt::AlignHCenter, label);
        }
    }
    if (chart.line) {
        // In 3-D, a darker copy of the line shifted by half the depth is drawn first, so it lies
        // under the main line.
        if (depth > 0) {
            painter.setPen(QPen(face.darker(140), std::max<qreal>(1, depth / 2)));
            painter.drawPolyline(points.translated(depth / 2, -depth / 2));
        }
        painter.setPen(QPen(face, std::max<qreal>(1, 2 * unit)));
        painter.drawPolyline(points);
        painter.setBrush(face);
        for (const QPointF& p : points)
            painter.drawEllipse(p, 2 * unit, 2 * unit);
    }
    if (chart.marks) {
        painter.setPen(Qt::black);
        for (int i = 0; i < n; ++i) {
            const QString mark = FloatToText2(chart.values[size_t(i)]);
            const qreal w = fm.horizontalAdvance(mark) + 4 * unit;
            // Each value box sits just above its point, shifted by half the depth so it lines up
            // with a 3-D bar's top.
            const QPointF at = points[i] + QPointF(depth / 2, -depth - 2 * unit);
            const QRectF box(at.x() - w / 2, at.y() - line, w, line);
            painter.setBrush(QColor(255, 255, 225));
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignCenter, mark);
        }
    }
    painter.restore();
}
