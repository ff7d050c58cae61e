#pragma once

#include "ui/grid/gridtablemodel.h"

class ClassEditSession;

// The grid of the "Grading Method" page: a header row, then the grades of
// the chosen scale with how many students earn each on the chosen exam (or
// the final grade). Every edit touches the scale's change time, marks the
// class modified and recomputes it.
class ScaleGradesModel : public GridTableModel
{
    Q_OBJECT
public:
    enum Column {
        CountColumn = 0,
        DescriptionColumn,
        MinColumn,
        PointsColumn,
        ColorColumn,
        SpecialColumn,
        MultiplierColumn,
        ColumnCount
    };

    explicit ScaleGradesModel(ClassEditSession& session, QObject* parent = nullptr);

    // 1-based scale position in the set; 0 for none.
    void SetScale(int scale);
    int Scale() const { return m_scale; }
    // The exam whose grades are counted; 0 = the final grade.
    void SetCountedExam(int exam);
    // Sets a grade's colour (1-based grade) as an edit.
    void SetColour(int grade, int stored);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void Reset();

private:
    void KeepChoicesInRange();
    void Edited(int grade);

    ClassEditSession& m_session;
    int m_scale = 0;
    int m_exam = 0;
};

// "No", "Yes, use Multiplier", "Yes, Ignore Grade (Exempt)".
const QStringList& SpecialScoreNames();
