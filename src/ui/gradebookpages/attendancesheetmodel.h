#pragma once

#include "ui/grid/gridtablemodel.h"

#include <vector>

class ClassEditSession;

// The attendance sheet: the header rows "Month", "Day" and "Is Holiday?",
// then one row per student; the fixed columns hold the name, the count of
// each code in the chosen term and, with the attendance grade on, the
// term's attendance points; then one column per day on show (the term's
// school days up to today, holidays only when they are shown). A day cell
// shows its code's first letter in the code's colour and is edited with a
// drop-down of the code names.
class AttendanceSheetModel : public GridTableModel
{
    Q_OBJECT
public:
    static constexpr int kHeaderRows = 3;

    explicit AttendanceSheetModel(ClassEditSession& session, QObject* parent = nullptr);

    // 1-based term; the days on show are worked out again.
    void SetTerm(int term);
    int Term() const { return m_term; }
    // Extends the class's days up to today and works out the days on show.
    void Rebuild();

    int FixedColumns() const;
    // Attendance day numbers (1-based) of the day columns.
    const std::vector<int>& ShownDays() const { return m_days; }
    int ColumnOfDay(int day) const;
    static int StudentRow(int student) { return kHeaderRows + student - 1; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void LayOutDays();
    QVariant FixedData(int row, int column, int role) const;

    ClassEditSession& m_session;
    int m_term = 1;
    std::vector<int> m_days;
};
