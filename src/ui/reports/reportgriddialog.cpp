/*
 * Builds the editor dialog for a grid object. It has a box for what the rows loop through and
 * three totals check boxes that are visible only for Tests rows. A spin box sets the column count,
 * and a two-row settings table gives each column a heading item and a field combo box. A preview
 * table sits below. The spin box drives SetColumnCount, which adds columns through AddColumn; each
 * column's combo box comes from NewFieldList and resizes its column through FitColumn when its
 * choice changes. Apply copies the widgets back into a ReportObject, and CreatePreview applies
 * them to a copy of the starting grid and renders that copy with ReportRenderer into the preview
 * table.
 */
#include "ui/reports/reportgriddialog.h"

#include "gradebook/classtype.h"
#include "reports/reportrenderer.h"
#include "ui/reports/reporttagchoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Item data role on the combined item that carries the field string saved in the report; Apply
// reads it back through currentData.
constexpr int kFieldRole = Qt::UserRole;
// The list shows type and name in two columns; the closed box shows both
// in one text, so that "Mean" of a test and the final "Mean" differ.
constexpr int kShownColumn = 2;

// Returns a combo box whose model has three columns per row: type, name, and a combined "type:
// name" item carrying the stored field. The popup table hides the combined column so type and name
// sit side by side. A given field that matches a choice makes that row current. A non-empty field
// with no match gets an appended "Other" row. An empty field with no match leaves the index at -1.
QComboBox* NewFieldList(const std::vector<GridFieldChoice>& choices, const QString& field, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    auto* model = new QStandardItemModel(0, 3, box);
    const auto add = [model](const QString& type, const QString& name, const QString& stored) {
        auto* shown = new QStandardItem(type + QStringLiteral(": ") + name);
        shown->setData(stored, kFieldRole);
        model->appendRow({new QStandardItem(type), new QStandardItem(name), shown});
    };
    // Stays -1 until a match is found; the current < 0 test keeps the first match when two choices
    // share a field.
    int current = -1;
    for (const GridFieldChoice& c : choices) {
        // rowCount() is read before add(), so it equals the index of the row about to be appended.
        if (current < 0 && c.field == field)
            current = model->rowCount();
        add(c.type, c.name, c.field);
    }
    // A field the lists do not offer (written by hand, or of a field the
    // class no longer has) stays what it was.
    if (current < 0 && !field.isEmpty()) {
        current = model->rowCount();
        add(QStringLiteral("Other"), field, field);
    }
    auto* view = new QTableView(box);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    // setView hands the combo's model to the view, so hiding and sizing columns only takes effect
    // after this order of calls.
    box->setModel(model);
    box->setView(view);
    view->hideColumn(kShownColumn);
    view->resizeColumnsToContents();
    // Widens the popup to the summed width of the visible columns plus 30 pixels, so neither type
    // nor name is cut off.
    view->setMinimumWidth(view->horizontalHeader()->length() + 30);
    // The closed box shows the combined column, and findText and currentData work on the model
    // column, which ties ChooseField and Apply to the "type: name" item.
    box->setModelColumn(kShownColumn);
    box->setCurrentIndex(current);
    return box;
}

} // namespace

// Keeps a copy of the grid in m_grid; columns added later by SetColumnCount are seeded from that
// copy, not from the caller's object.
TEditReportGridObject::TEditReportGridObject(AppContext& context, classtype& doc, const ReportObject& grid,
                                             QWidget* parent)
    : QDialog(parent), m_context(context), m_doc(doc), m_grid(grid)
{
    setObjectName(QStringLiteral("TEditReportGridObject"));
    setWindowTitle(QStringLiteral("Edit Grid Object"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    m_rowSource = new QComboBox(this);
    m_rowSource->addItems({QStringLiteral("Students"), QStringLiteral("Tests"), QStringLiteral("None")});
    // rowSource is stored as list index plus one, and out-of-range values are clamped: 0 shows
    // Students and 7 shows None.
    m_rowSource->setCurrentIndex(std::clamp(grid.rowSource, 1, 3) - 1);
    top->addRow(QStringLiteral("Select Data That Rows Will Loop Through:"), m_rowSource);
    auto* totals = new QHBoxLayout;
    m_categoryTotals = new QCheckBox(QStringLiteral("Display Category Totals"), this);
    m_termTotals = new QCheckBox(QStringLiteral("Display Term Totals"), this);
    m_finalTotals = new QCheckBox(QStringLiteral("Display Final Average Totals"), this);
    m_categoryTotals->setChecked(grid.categoryTotals);
    m_termTotals->setChecked(grid.termTotals);
    m_finalTotals->setChecked(grid.finalTotals);
    for (QCheckBox* box : {m_categoryTotals, m_termTotals, m_finalTotals})
        totals->addWidget(box);
    totals->addStretch(1);
    top->addRow(totals);
    m_count = new QSpinBox(this);
    m_count->setRange(1, kMaxGridColumns);
    top->addRow(QStringLiteral("Number of Fields Selections:"), m_count);
    layout->addLayout(top);

    m_settings = new QTableWidget(2, 0, this);
    m_settings->setVerticalHeaderLabels({QStringLiteral("Heading:"), QStringLiteral("Field Type:")});
    m_settings->horizontalHeader()->hide();
    // The fixed height fits just the two rows, so spare window height goes to the preview, which
    // is added with stretch 1.
    m_settings->setFixedHeight(m_settings->verticalHeader()->length() + m_settings->frameWidth() * 2 + 24);
    layout->addWidget(m_settings);
    // Keeps the count between 1 and kMaxGridColumns; a grid with no headings still opens with one
    // column.
    const int columns = std::clamp(int(grid.headings.size()), 1, kMaxGridColumns);
    // The value is set before valueChanged is connected, so this does not also call
    // SetColumnCount; the explicit call below builds the columns exactly once.
    m_count->setValue(columns);
    SetColumnCount(columns);
    connect(m_count, &QSpinBox::valueChanged, this, &TEditReportGridObject::SetColumnCount);
    connect(m_rowSource, &QComboBox::currentIndexChanged, this, &TEditReportGridObject::ShowTotals);
    // Called once here because the connection only reacts to later changes of the row source.
    ShowTotals();

    auto* previewBar = new QHBoxLayout;
    previewBar->addWidget(new QLabel(QStringLiteral("Preview Grid:"), this));
    previewBar->addStretch(1);
    auto* preview = new QPushButton(QStringLiteral("CreatePreview"), this);
    previewBar->addWidget(preview);
    layout->addLayout(previewBar);
    m_preview = new QTableWidget(this);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->hide();
    layout->addWidget(m_preview, 1);
    connect(preview, &QPushButton::clicked, this, &TEditReportGridObject::CreatePreview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(780, 520);
}

// Only a Tests row source shows the totals boxes. Hidden boxes keep their checked state, and Apply
// still saves it.
void TEditReportGridObject::ShowTotals()
{
    const bool tests = m_rowSource->currentIndex() + 1 == int(RowSource::Tests);
    for (QCheckBox* box : {m_categoryTotals, m_termTotals, m_finalTotals})
        box->setVisible(tests);
}

// Growing adds only the new trailing columns, seeded from m_grid; QList::value gives an empty
// string past the end. Shrinking just drops trailing columns. Going 3 → 1 → 3 therefore brings
// back the original headings and fields of columns 1 and 2, not what was typed before.
void TEditReportGridObject::SetColumnCount(int count)
{
    count = std::clamp(count, 1, kMaxGridColumns);
    const int had = m_settings->columnCount();
    m_settings->setColumnCount(count);
    for (int c = had; c < count; ++c)
        AddColumn(c, m_grid.headings.value(c), m_grid.fields.value(c));
}

void TEditReportGridObject::AddColumn(int column, const QString& heading, const QString& field)
{
    m_settings->setItem(0, column, new QTableWidgetItem(heading));
    // Each column gets its own list, built from the class's field choices at the moment the column
    // is added.
    QComboBox* list = NewFieldList(GridFieldChoices(m_doc), field, m_settings);
    m_settings->setCellWidget(1, column, list);
    // The column index is captured by value; FitColumn looks the list up again from the cell, so
    // the width follows the chosen text.
    connect(list, &QComboBox::currentIndexChanged, this, [this, column] { FitColumn(column); });
    FitColumn(column);
}

void TEditReportGridObject::FitColumn(int column)
{
    const QComboBox* list = FieldList(column);
    const QFontMetrics fm(m_settings->font());
    const int text = list ? fm.horizontalAdvance(list->currentText()) : 0;
    // Width is the chosen text plus the width of "ZZZZZ" as padding, never under 80 pixels; a
    // column without a list gets max(80, padding).
    m_settings->setColumnWidth(column, std::max(80, text + fm.horizontalAdvance(QStringLiteral("ZZZZZ"))));
}

QComboBox* TEditReportGridObject::FieldList(int column) const
{
    // Null when the cell has no widget or its widget is not a combo box.
    return qobject_cast<QComboBox*>(m_settings->cellWidget(1, column));
}

bool TEditReportGridObject::ChooseField(int column, const QString& type, const QString& name)
{
    QComboBox* list = FieldList(column);
    if (!list)
        return false;
    // Matches the same "type: name" text NewFieldList builds, so both parts must match exactly.
    const int row = list->findText(type + QStringLiteral(": ") + name, Qt::MatchExactly);
    if (row < 0)
        return false;
    list->setCurrentIndex(row);
    return true;
}

void TEditReportGridObject::Apply(ReportObject& grid) const
{
    // Inverse of the constructor's mapping: list index 0 is stored as rowSource 1.
    grid.rowSource = m_rowSource->currentIndex() + 1;
    grid.categoryTotals = m_categoryTotals->isChecked();
    grid.termTotals = m_termTotals->isChecked();
    grid.finalTotals = m_finalTotals->isChecked();
    grid.headings.clear();
    grid.fields.clear();
    // Rebuilds headings and fields in column order, one entry each per settings column. A missing
    // heading item, or a list with no current row, stores an empty string.
    for (int c = 0; c < m_settings->columnCount(); ++c) {
        const QTableWidgetItem* heading = m_settings->item(0, c);
        const QComboBox* list = FieldList(c);
        grid.headings << (heading ? heading->text() : QString());
        grid.fields << (list && list->currentIndex() >= 0 ? list->currentData(kFieldRole).toString()
                                                          : QString());
    }
    // One -1 per column, so columnWidths always has the same length as headings.
    grid.columnWidths.assign(size_t(grid.headings.size()), -1);
}

void TEditReportGridObject::CreatePreview()
{
    // Works on a copy of the starting grid so m_grid is never changed. The copy has gradebookGrid
    // turned off and the dialog's settings applied. It is then put alone into a one-object report
    // for a ReportRenderer, and the table BuildGrid returns for page 1 fills the preview.
    ReportObject grid = m_grid;
    grid.gradebookGrid = false;
    Apply(grid);
    ReportType report;
    report.objects = {grid};
    ReportRenderer renderer(report, m_doc, m_context);
    const GridTable table = renderer.BuildGrid(grid, 1);
    m_preview->clear();
    m_preview->setColumnCount(int(table.headings.size()));
    // One extra row because the horizontal header is hidden: row 0 holds the bold headings and
    // data row r goes to table row r + 1.
    m_preview->setRowCount(int(table.rows.size()) + 1);
    for (int c = 0; c < table.headings.size(); ++c) {
        auto* heading = new QTableWidgetItem(table.headings[c]);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        m_preview->setItem(0, c, heading);
    }
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].cells.size(); ++c)
            m_preview->setItem(int(r) + 1, c, new QTableWidgetItem(table.rows[r].cells[c]));
    m_preview->resizeColumnsToContents();
}
