#pragma once

#include "seating/seatingchart.h"
#include "ui/seating/seatingpainter.h"

#include <QRect>
#include <QWidget>

class classtype;

// The room: draws the working chart and lets the teacher select, drag,
// resize and group-select seats with the mouse.
class SeatingCanvas : public QWidget
{
    Q_OBJECT
public:
    SeatingCanvas(const classtype& doc, WorkingChart& chart, QWidget* parent);

    void SetDrawOptions(const SeatingDrawOptions& options);
    SeatingDrawOptions DrawOptions() const { return m_options; }
    void SetCodes(std::vector<int> codes);
    void ClearCodes();

    int SelectedSeat() const { return m_selected; }
    const std::vector<size_t>& Group() const { return m_group; }
    void SelectSeat(int seat);
    void ClearSelection();
    // The seat under a point of the room, or -1; the selected seat first.
    int SeatAt(QPoint point) const;
    QPoint LastRightClick() const { return m_rightClick; }
    // The size the automatic layouts fill.
    QSize RoomSize() const;
    void SetRoomSize(QSize size) { m_room = size; }
    void UpdateExtent();

signals:
    void seatsChanged();
    // A seat took a new size by its corner; the window asks whether every
    // seat should take it.
    void seatResized(int seat, int oldWidth, int oldHeight);
    void seatMenuRequested(int seat, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Drag { None, Seat, Resize, Rubber, Group };
    int CornerAt(int seat, QPoint point) const;
    void MoveSeatBy(Seats& seat, const Seats& from, QPoint delta) const;

    const classtype& m_doc;
    WorkingChart& m_chart;
    SeatingDrawOptions m_options;
    int m_selected = -1;
    std::vector<size_t> m_group;
    Drag m_drag = Drag::None;
    QPoint m_pressAt;
    std::vector<Seats> m_before; // the seats as the drag found them
    int m_corner = -1;
    QRect m_rubber;
    QRect m_resizeRect;
    QPoint m_rightClick;
    QSize m_room;
};
