/*
 * Paints the working chart and turns left-button press, move and release into one of four drags:
 * moving one seat, moving the rubber-band group, resizing a seat by a corner, or drawing a rubber
 * band. A press copies every seat into m_before, and each move recomputes positions from that copy
 * plus the offset from the press point, so move events set positions outright instead of adding
 * up. Release ends the drag: a band becomes m_group, a resize writes the normalized, snapped
 * rectangle back, and a real change refreshes the minimum size and emits seatsChanged. Painting
 * highlights the group and the single selection together.
 */
#include "ui/seating/seatingcanvas.h"

#include "seating/seatgeometry.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using namespace SeatGeometry;

namespace {
// Reach in pixels on each axis for grabbing a corner; for a seat at (100, 100), a press at (103,
// 96) grabs its top-left corner.
constexpr int kCornerReach = 5;

QRect SeatRect(const Seats& seat)
{
    return QRect(seat.x, seat.y, seat.width, seat.height);
}
} // namespace

SeatingCanvas::SeatingCanvas(const classtype& doc, WorkingChart& chart, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_chart(chart)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
    UpdateExtent();
}

void SeatingCanvas::SetDrawOptions(const SeatingDrawOptions& options)
{
    m_options = options;
    // paintEvent rebuilds the highlighted set from m_group and m_selected, so any selection
    // carried in the options is dropped.
    m_options.selected.clear();
    update();
}

void SeatingCanvas::SetCodes(std::vector<int> codes)
{
    m_options.codes = std::move(codes);
    update();
}

void SeatingCanvas::ClearCodes()
{
    m_options.codes.clear();
    update();
}

void SeatingCanvas::SelectSeat(int seat)
{
    m_group.clear();
    // An index outside the seats becomes -1, so the selection is either a valid index or -1 when
    // set.
    m_selected = seat >= 0 && seat < int(m_chart.seats.size()) ? seat : -1;
    update();
}

void SeatingCanvas::ClearSelection()
{
    m_group.clear();
    m_selected = -1;
    update();
}

QSize SeatingCanvas::RoomSize() const
{
    // Falls back to 800 by 600 until a valid, non-empty room size is set.
    return m_room.isValid() && !m_room.isEmpty() ? m_room : QSize(800, 600);
}

void SeatingCanvas::UpdateExtent()
{
    // The minimum size follows the chart's extent, so a containing scroll area can reach every
    // seat.
    setMinimumSize(SeatingExtent(m_chart, RoomSize()));
    update();
}

int SeatingCanvas::SeatAt(QPoint point) const
{
    // The selected seat is tested first, so where seats overlap a click keeps the one already
    // selected rather than the lowest index under the point.
    if (m_selected >= 0 && m_selected < int(m_chart.seats.size()) &&
        SeatRect(m_chart.seats[size_t(m_selected)]).contains(point))
        return m_selected;
    for (size_t s = 0; s < m_chart.seats.size(); ++s)
        if (SeatRect(m_chart.seats[s]).contains(point))
            return int(s);
    return -1;
}

int SeatingCanvas::CornerAt(int seat, QPoint point) const
{
    // -1 means no seat is under the point, so there is no corner either.
    if (seat < 0)
        return -1;
    const QRect r = SeatRect(m_chart.seats[size_t(seat)]);
    // QRect's right() and bottom() lie one pixel inside the edge, so the +1 offsets put corners on
    // the outer edge. Codes are 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; the first
    // within reach wins.
    const QPoint corners[] = {r.topLeft(), r.topRight() + QPoint(1, 0), r.bottomLeft() + QPoint(0, 1),
                              r.bottomRight() + QPoint(1, 1)};
    for (int c = 0; c < 4; ++c)
        if (std::abs(point.x() - corners[c].x()) <= kCornerReach &&
            std::abs(point.y() - corners[c].y()) <= kCornerReach)
            return c;
    return -1;
}

void SeatingCanvas::MoveSeatBy(Seats& seat, const Seats& from, QPoint delta) const
{
    // The position is snapped and kept at or beyond kMinX and kDeskBand, so a seat cannot be
    // dragged past those bounds.
    seat.x = std::max(kMinX, Snap(from.x + delta.x()));
    seat.y = std::max(kDeskBand, Snap(from.y + delta.y()));
}

void SeatingCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A copy, so the stored options never keep a selection.
    SeatingDrawOptions options = m_options;
    options.selected = m_group;
    if (m_selected >= 0)
        options.selected.push_back(size_t(m_selected));
    DrawSeatingChart(painter, m_doc, m_chart, options);
    painter.setBrush(Qt::NoBrush);
    if (m_drag == Drag::Rubber && !m_rubber.isNull()) {
        painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter.drawRect(m_rubber.normalized());
    }
    if (m_drag == Drag::Resize && !m_resizeRect.isNull()) {
        painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
        painter.drawRect(m_resizeRect.normalized());
    }
}

void SeatingCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A right press only records the point; the menu itself comes through contextMenuEvent.
    if (event->button() == Qt::RightButton) {
        m_rightClick = at;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = at;
    m_before = m_chart.seats;
    const int seat = SeatAt(at);
    // Pressing a seat inside the current group drags the whole group; pressing anywhere else
    // dissolves the group before the ordinary choice below.
    if (!m_group.empty()) {
        if (seat >= 0 && std::find(m_group.begin(), m_group.end(), size_t(seat)) != m_group.end()) {
            m_drag = Drag::Group;
            return;
        }
        m_group.clear();
    }
    // CornerAt returns -1 for seat -1, so a press on empty floor falls through to the rubber band.
    const int corner = CornerAt(seat, at);
    if (seat >= 0 && corner >= 0) {
        m_selected = seat;
        m_corner = corner;
        // A resize previews on m_resizeRect; the seat itself is unchanged until release.
        m_resizeRect = SeatRect(m_chart.seats[size_t(seat)]);
        m_drag = Drag::Resize;
    } else if (seat >= 0) {
        m_selected = seat;
        m_drag = Drag::Seat;
    } else {
        m_selected = -1;
        m_rubber = QRect(at, at);
        m_drag = Drag::Rubber;
    }
    update();
}

void SeatingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QPoint delta = at - m_pressAt;
    switch (m_drag) {
    case Drag::None: {
        const int seat = SeatAt(at);
        const int corner = CornerAt(seat, at);
        // Corners 0 and 3 lie on the falling diagonal, 1 and 2 on the rising one.
        setCursor(corner == 0 || corner == 3 ? Qt::SizeFDiagCursor
                  : corner >= 0              ? Qt::SizeBDiagCursor
                                             : Qt::ArrowCursor);
        return;
    }
    case Drag::Seat:
        if (m_selected >= 0 && size_t(m_selected) < m_before.size())
            MoveSeatBy(m_chart.seats[size_t(m_selected)], m_before[size_t(m_selected)], delta);
        break;
    case Drag::Group:
        for (size_t s : m_group)
            if (s < m_before.size())
                MoveSeatBy(m_chart.seats[s], m_before[s], delta);
        break;
    case Drag::Resize: {
        // Dragging corner 3 of a 50 by 50 seat at (100, 100) by (20, 10) gives a rectangle from
        // (100, 100) to (169, 159), which is 70 by 60.
        QRect r = SeatRect(m_before[size_t(m_selected)]);
        if (m_corner == 0)
            r.setTopLeft(r.topLeft() + delta);
        else if (m_corner == 1)
            r.setTopRight(r.topRight() + delta);
        else if (m_corner == 2)
            r.setBottomLeft(r.bottomLeft() + delta);
        else
            r.setBottomRight(r.bottomRight() + delta);
        m_resizeRect = r;
        break;
    }
    case Drag::Rubber:
        // The band's first corner stays at the press point, so it may end up inverted; it is
        // normalized wherever it is used.
        m_rubber.setBottomRight(at);
        break;
    }
    update();
}

void SeatingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_drag is reset before handling, so every early return leaves the canvas idle.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Rubber) {
        const QRect area = m_rubber.normalized();
        // Seats touching the band even partly join the group.
        m_group.clear();
        for (size_t s = 0; s < m_chart.seats.size(); ++s)
            if (SeatRect(m_chart.seats[s]).intersects(area))
                m_group.push_back(s);
        m_rubber = QRect();
        update();
        return;
    }
    if (drag == Drag::Resize && m_selected >= 0) {
        // Normalizing means a corner dragged past the opposite edge flips the seat instead of
        // giving a negative size; size is not snapped and stays at least 1 pixel.
        const QRect r = m_resizeRect.normalized();
        Seats& seat = m_chart.seats[size_t(m_selected)];
        const Seats before = m_before[size_t(m_selected)];
        seat.x = std::max(kMinX, Snap(r.x()));
        seat.y = std::max(kDeskBand, Snap(r.y()));
        seat.width = std::max(1, r.width());
        seat.height = std::max(1, r.height());
        m_resizeRect = QRect();
        UpdateExtent();
        emit seatsChanged();
        // The old size goes with the signal so its receiver can compare other seats against it.
        emit seatResized(m_selected, before.width, before.height);
        return;
    }
    // A plain click moves nothing and emits nothing; the size check skips the comparison if seats
    // were added or removed since the press.
    if ((drag == Drag::Seat || drag == Drag::Group) && m_before.size() == m_chart.seats.size()) {
        bool moved = false;
        for (size_t s = 0; s < m_chart.seats.size(); ++s)
            moved = moved || m_chart.seats[s].x != m_before[s].x || m_chart.seats[s].y != m_before[s].y;
        if (moved) {
            UpdateExtent();
            emit seatsChanged();
        }
    }
}

void SeatingCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    m_rightClick = event->pos();
    // Seat -1 reports a right-click on empty floor.
    emit seatMenuRequested(SeatAt(event->pos()), event->globalPos());
}
