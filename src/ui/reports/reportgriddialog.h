#pragma once

#include "reports/reportobject.h"

#include <QDialog>
#include <QList>

class AppContext;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTableWidget;
class classtype;

// "Edit Grid Object": what the rows loop through, the totals rows of a
// Tests grid, and per column a heading and a field chosen from the class's
// fields; "CreatePreview" fills the grid as the report will.
class TEditReportGridObject : public QDialog
{
    Q_OBJECT
public:
    TEditReportGridObject(AppContext& context, classtype& doc, const ReportObject& grid,
                          QWidget* parent = nullptr);

    // Stores the chosen settings in a grid; every column is measured anew.
    void Apply(ReportObject& grid) const;

    QComboBox* RowSource() const { return m_rowSource; }
    QCheckBox* CategoryTotals() const { return m_categoryTotals; }
    QCheckBox* TermTotals() const { return m_termTotals; }
    QCheckBox* FinalTotals() const { return m_finalTotals; }
    QSpinBox* ColumnCount() const { return m_count; }
    // Row 0 holds the headings; row 1 each column's field list.
    QTableWidget* Settings() const { return m_settings; }
    QComboBox* FieldList(int column) const;
    // Chooses the entry of a type and name in a column's field list; false
    // when the list has no such entry.
    bool ChooseField(int column, const QString& type, const QString& name);
    QTableWidget* PreviewGrid() const { return m_preview; }
    void CreatePreview();

private:
    void SetColumnCount(int count);
    void AddColumn(int column, const QString& heading, const QString& field);
    void FitColumn(int column);
    void ShowTotals();

    AppContext& m_context;
    classtype& m_doc;
    ReportObject m_grid;
    QComboBox* m_rowSource;
    QCheckBox* m_categoryTotals;
    QCheckBox* m_termTotals;
    QCheckBox* m_finalTotals;
    QSpinBox* m_count;
    QTableWidget* m_settings;
    QTableWidget* m_preview;
};
