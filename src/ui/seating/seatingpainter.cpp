/*
 * Paints a seating chart with QPainter onto any device, and gives the size a chart's drawing
 * surface needs. DrawSeatingChart writes the title first. It then draws each seat, scaled from
 * window units, split into equal cells with place numbers and two-line names, plus optional team
 * numbers, codes and a selection outline. Last comes a teacher's desk sized from the widest seat.
 * The painter state is saved and restored around the whole drawing.
 */
#include "ui/seating/seatingpainter.h"

#include "gradebook/classtype.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
QFont ChartFont(int points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Times New Roman"), points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Each scaled coordinate is rounded to the nearest integer, half away from zero; for example, x 25
// at scale 2.5 gives 62.5, which becomes 63.
QRect Scaled(const Seats& seat, double scale)
{
    return QRect(int(std::lround(seat.x * scale)), int(std::lround(seat.y * scale)),
                 int(std::lround(seat.width * scale)), int(std::lround(seat.height * scale)));
}
} // namespace

QString SeatStudentName(const classtype& doc, int student)
{
    // Students are 1-based; 0 or any number outside the class gives an empty name, which the
    // painter draws as an empty place.
    const studenttype* s = student >= 1 && student <= doc.StudentCount() ? doc.StudentAt(student) : nullptr;
    if (!s)
        return QString();
    QString name = s->Field(1);
    // Only trailing blanks are cut, so the first blank left over separates the first word from the
    // rest when the painter splits the name.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

QSize SeatingExtent(const WorkingChart& chart, QSize viewport)
{
    int right = 0, bottom = 0, widest = 0, tallest = 0;
    for (const Seats& seat : chart.seats) {
        right = std::max(right, seat.x + seat.width);
        bottom = std::max(bottom, seat.y + seat.height);
        widest = std::max(widest, seat.width);
        tallest = std::max(tallest, seat.height);
    }
    // One widest seat and one tallest seat are added beyond the larger of the seats' far edges and
    // the viewport. For example, seats reaching x 500 with a widest seat of 80 in a 400-wide view
    // give width 580.
    return QSize(std::max(right, viewport.width()) + widest, std::max(bottom, viewport.height()) + tallest);
}

void DrawSeatingChart(QPainter& painter, const classtype& doc, const WorkingChart& chart,
                      const SeatingDrawOptions& options)
{
    // A zero or negative scale falls back to 1.
    const double scale = options.scale > 0 ? options.scale : 1.0;
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(ChartFont(10, true));
    painter.drawText(QPoint(1, 1 + painter.fontMetrics().ascent()), options.title);

    const QFont numberFont = ChartFont(8);
    const QFont nameFont = ChartFont(8);
    const int perSeat = std::max(1, chart.studentsPerSeat);
    int right = 0, widest = 0;
    for (size_t s = 0; s < chart.seats.size(); ++s) {
        const Seats& seat = chart.seats[s];
        const QRect box = Scaled(seat, scale);
        right = std::max(right, box.right() + 1);
        widest = std::max(widest, box.width());
        const bool selected =
            std::find(options.selected.begin(), options.selected.end(), s) != options.selected.end();
        painter.setPen(selected ? QPen(Qt::darkGreen, 1, Qt::DotLine) : QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        // Integer division splits the seat into equal cells; for example, a 100-wide seat with 3
        // per seat gives 33-pixel cells. The floor of 1 pixel keeps the cells drawable.
        const int cellWidth = std::max(1, box.width() / perSeat);
        painter.setPen(Qt::black);
        for (int q = 0; q < perSeat; ++q) {
            const QRect cell(box.x() + q * cellWidth, box.y(), cellWidth, box.height());
            if (q > 0 && perSeat > 1)
                painter.drawLine(cell.topLeft(), cell.bottomLeft());
            painter.setFont(numberFont);
            const QFontMetrics numbers(numberFont, painter.device());
            if (!options.teamChart)
                painter.drawText(QPoint(cell.x() + 3, cell.y() + 3 + numbers.ascent()),
                                 QString::number(PlaceNumber(int(s) + 1, q + 1, perSeat)));
            // Places beyond the seat's list of students count as student 0, which draws as empty.
            const int student = size_t(q) < seat.students.size() ? seat.students[size_t(q)] : 0;
            const QString name = SeatStudentName(doc, student);
            if (name.isEmpty())
                continue;
            const qsizetype blank = name.indexOf(u' ');
            const QString first = blank < 0 ? name : name.left(blank);
            const QString rest = blank < 0 ? QString() : name.mid(blank + 1).trimmed();
            painter.setFont(nameFont);
            const QFontMetrics names(nameFont, painter.device());
            const QRect inside = cell.adjusted(3, 3, -3, -3);
            painter.save();
            // Clipping keeps long names inside the cell's 3-pixel margin.
            painter.setClipRect(inside);
            const int top = cell.y() + numbers.height() + 3;
            painter.drawText(QPoint(inside.x(), top + names.ascent()), first);
            painter.drawText(QPoint(inside.x(), top + names.height() + names.ascent()), rest);
            painter.restore();
        }
        if (options.teamChart) {
            painter.setFont(numberFont);
            painter.drawText(QRect(box.x(), box.y() + 2, box.width(), QFontMetrics(numberFont).height()),
                             Qt::AlignHCenter | Qt::AlignTop, QString::number(s + 1));
        }
        if (s < options.codes.size()) {
            painter.setFont(numberFont);
            painter.drawText(box.adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom,
                             SeatCodeText(options.codes[s]));
        }
    }

    // The desk: twice the widest seat, centred over the seats.
    const QFont deskFont = ChartFont(8, false, true);
    const int nameHeight = QFontMetrics(nameFont, painter.device()).height();
    const int deskWidth = 2 * widest;
    // Centring uses the right edge of the rightmost seat; for example, right 600 and widest 100
    // put a 200-wide desk at x 200. A desk wider than the seats starts at 0.
    const int deskLeft = std::max(0, (right - deskWidth) / 2);
    const int deskTop = nameHeight + int(std::lround(5 * scale));
    // The desk bottom is 55 window units scaled. Its top sits one name line plus 5 scaled units
    // down, and the height is kept at least 1 if the top passes the bottom.
    const int deskBottom = int(std::lround(60 * scale - 5 * scale));
    const QRect desk(deskLeft, deskTop, std::max(1, deskWidth), std::max(1, deskBottom - deskTop));
    painter.setPen(QPen(Qt::red, 1));
    painter.drawRect(desk);
    painter.setFont(deskFont);
    painter.drawText(desk, Qt::AlignCenter,
                     options.teacherName.isEmpty() ? QStringLiteral("Teacher") : options.teacherName);
    painter.restore();
}
