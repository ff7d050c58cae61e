#pragma once

#include "ui/grid/gridtablemodel.h"

#include <QStringList>
#include <vector>

class ClassEditSession;
class ScaleSet;
class classtype;

// The grade sheet of the open class, read straight from the class document:
// a row of exam names ("Name"), one row per exam field, one per student,
// then one per team; the number, name and final-grade columns (and term
// grade columns), then one column per exam of the chosen view. Edits go
// through GradeSheetRules. The first rows and columns are the ones a
// FrozenGrid keeps in place (HeaderRows, FixedColumns).
class GradeSheetModel : public GridTableModel
{
    Q_OBJECT
public:
    enum class RowKind { Names, ExamField, Student, Team };
    struct Row
    {
        RowKind kind = RowKind::Names;
        int index = 0; // exam field, student or team number, 1-based
    };
    enum ColumnKind { NumberColumn = 0, NameColumn = 1, FinalColumn = 2 };

    GradeSheetModel(ClassEditSession& session, QObject* parent = nullptr);

    int HeaderRows() const { return 1 + m_fieldCount; }
    int FixedColumns() const { return 3 + int(m_termColumns.size()); }
    Row RowAt(int row) const;
    int StudentRow(int student) const { return HeaderRows() + student - 1; }
    int FirstTeamRow() const { return HeaderRows() + m_studentCount; }
    // The exam (1-based) of a column; 0 for the fixed columns.
    int ExamAt(int column) const;
    // The column of an exam; -1 when the view hides it.
    int ColumnOfExam(int exam) const;
    // The term (1-based) of a term-grade column; -1 otherwise.
    int TermOfColumn(int column) const;
    // The exam field row labelled `field`; -1 when none.
    int FieldRow(const QString& field) const;
    QString FieldOfRow(int row) const;

    // Brings the layout in line with the class and the view: a reset when
    // rows or columns came or went, otherwise a repaint (of one student's
    // row when only that student's grades changed).
    void Rebuild();
    // How often data() was asked since the last call (for measurements).
    qint64 TakeDataCalls();
    // The row the last changed score was typed in; -1 when none.
    int LastChangedRow() const { return m_lastChangedRow; }
    void ClearLastChangedRow() { m_lastChangedRow = -1; }
    // A block pasted at (row, column) of the sheet, as one edit.
    void Paste(int row, int column, const QList<QStringList>& block);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A header edit asked for the rows of team scores to be shown.
    void teamRowsWanted();

private:
    struct ExamColumn
    {
        int exam = 0;
        int style = 0; // GradeSheetRules::StyleKind
    };
    QVariant HeaderData(const Row& row, int column, int role) const;
    QVariant StudentData(int student, int column, int role) const;
    QVariant TeamData(int team, int column, int role) const;
    QString FieldLabel(int field) const;
    QString GradeText(const QString& grade) const;
    bool SetHeader(const Row& row, int column, const QVariant& value);
    void Layout();

    ClassEditSession& m_session;
    const ScaleSet& m_scales;
    int m_fieldCount = 0;
    int m_studentCount = 0;
    int m_teamCount = 0;
    std::vector<int> m_termColumns; // terms shown, 1-based
    std::vector<ExamColumn> m_examColumns;
    std::vector<int> m_columnOfExam; // per exam (0-based), -1 hidden
    int m_styleField = -1, m_maxField = -1, m_dateField = -1, m_termField = -1, m_weightField = -1,
        m_methodField = -1, m_categoryField = -1;
    mutable qint64 m_dataCalls = 0;
    int m_lastChangedRow = -1;
};
