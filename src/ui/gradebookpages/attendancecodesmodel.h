#pragma once

#include <QAbstractTableModel>

class ClassEditSession;

// The "Attendance Codes:" grid: a header row, then one row per code with
// "Description", "Visible" (True/False), "Color", "E-Mail" (Yes/No) and,
// with the attendance grade on, "Points".
class AttendanceCodesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, VisibleColumn, ColorColumn, EmailColumn, PointsColumn };

    explicit AttendanceCodesModel(ClassEditSession& session, QObject* parent = nullptr);

    void SetColour(int code, int stored);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ClassEditSession& m_session;
};
