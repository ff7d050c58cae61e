/*
 * Shows the open class in a FrozenGrid, either as the grade sheet (GradeSheetModel) or as the
 * student-information view (StudentInfoModel), chosen by the session's view kind, with buttons
 * that run the ClassCommands edits. Every grid callback (Enter, edit interception, paste, clicks)
 * first asks which view is showing and then works on that model. A viewChanged signal from the
 * session runs ShowView, which swaps the model, sets the frozen rows and columns and puts the
 * cursor on the first cell past them. Moving the cursor onto a student row makes that student the
 * session's current student.
 */
#include "ui/gradebook/gradesheetpage.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classdefaults.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/gradebook/classcommands.h"
#include "ui/gradebook/gradesheetmodel.h"
#include "ui/gradebook/gradesheetrules.h"
#include "ui/gradebook/studentinfomodel.h"
#include "ui/grid/frozengrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every handler on the page branches on this test, so the grid's model and its row and column
// meanings always follow the session's view.
bool IsInfoView(const ClassEditSession& session)
{
    return session.View().kind == ClassEditSession::ViewKind::StudentInfo;
}

} // namespace

GradeSheetPage::GradeSheetPage(ClassEditSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("gradeSheetPage"));
    // Both models are parented to the page and live as long as it does; only the one for the
    // current view is attached to the grid.
    m_sheet = new GradeSheetModel(session, this);
    m_info = new StudentInfoModel(session, this);
    m_grid = new FrozenGrid(this);
    m_grid->setObjectName(QStringLiteral("gradeSheetGrid"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    // Captures `buttons` by reference, so it is only valid inside the constructor; each button
    // gets an object name and calls one of the page's command slots.
    auto addButton = [&](const QString& text, const char* name, void (GradeSheetPage::*slot)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("Add Test"), "addTest", &GradeSheetPage::AddTest);
    addButton(QStringLiteral("Delete Test"), "deleteTest", &GradeSheetPage::DeleteTest);
    addButton(QStringLiteral("Add Student"), "addStudent", &GradeSheetPage::AddStudent);
    addButton(QStringLiteral("Delete Student"), "deleteStudent", &GradeSheetPage::DeleteStudent);
    addButton(QStringLiteral("Import Data from Classes"), "importData", &GradeSheetPage::ImportData);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_grid->SetEnterHandler([this](int row, int column) { Enter(row, column); });
    m_grid->SetEditInterceptor(
        [this](int row, int column, const QEvent* event) { return InterceptEdit(row, column, event); });
    // In the info view the block is written cell by cell through setData, so each cell is its own
    // edit; the grade sheet takes the whole block through Paste as one edit.
    m_grid->SetPasteHandler([this](int row, int column, const QList<QStringList>& block) {
        if (IsInfoView(m_session)) {
            for (int r = 0; r < block.size(); ++r)
                for (int c = 0; c < block[r].size(); ++c)
                    m_info->setData(m_info->index(row + r, column + c), block[r][c], Qt::EditRole);
            return;
        }
        m_sheet->Paste(row, column, block);
    });
    connect(m_grid, &FrozenGrid::cellClicked, this, &GradeSheetPage::CellClicked);
    connect(m_grid, &FrozenGrid::currentCellChanged, this, &GradeSheetPage::CurrentCellChanged);
    connect(m_sheet, &GradeSheetModel::teamRowsWanted, this, &GradeSheetPage::ShowTeamRows);
    connect(&session, &ClassEditSession::viewChanged, this, &GradeSheetPage::ShowView);
    // This must give the same pair as ShowView: one header row and two fixed columns for the info
    // view, otherwise the sheet's header rows and fixed columns.
    m_grid->SetFrozenProvider([this] {
        if (IsInfoView(m_session))
            return std::pair<int, int>(1, 2);
        return std::pair<int, int>(m_sheet->HeaderRows(), m_sheet->FixedColumns());
    });
    // Runs once here so the grid has a model and frozen area before the page is first shown.
    ShowView();
}

GradeSheetPage::~GradeSheetPage() = default;

void GradeSheetPage::ShowView()
{
    QAbstractItemModel* wanted = IsInfoView(m_session) ? static_cast<QAbstractItemModel*>(m_info) : m_sheet;
    // The model is only reattached when the view kind changed, so a view change within the grade
    // sheet keeps the grid's existing model.
    if (m_grid->Model() != wanted)
        m_grid->SetModel(wanted);
    const auto frozen = IsInfoView(m_session)
                            ? std::pair<int, int>(1, 2)
                            : std::pair<int, int>(m_sheet->HeaderRows(), m_sheet->FixedColumns());
    m_grid->SetFrozen(frozen.first, frozen.second);
    m_grid->FitColumns();
    // Puts the cursor on the first cell past the frozen area, e.g. row 3, column 4 on a sheet with
    // two exam fields and one term column.
    m_grid->SetCurrentCell(frozen.first, frozen.second, false);
}

// Gives the 1-based student number under the cursor, or 0 when it is not on a student. In the info
// view row 0 is the header, so row n is student n. On the sheet, with two exam fields, rows 0 to 2
// are headers and row 3 maps to student 1.
int GradeSheetPage::SelectedStudent() const
{
    const int row = m_grid->CurrentRow();
    if (IsInfoView(m_session))
        return row >= 1 ? row : 0;
    const GradeSheetModel::Row r = m_sheet->RowAt(row);
    return row >= 0 && r.kind == GradeSheetModel::RowKind::Student ? r.index : 0;
}

void GradeSheetPage::CurrentCellChanged(int, int)
{
    // Rows that are not students leave the session's current student as it was.
    if (const int student = SelectedStudent(); student > 0)
        m_session.SetCurrentStudent(student);
}

void GradeSheetPage::Enter(int row, int column)
{
    if (row < 0 || column < 0) {
        m_grid->MoveBy(0, 0);
        return;
    }
    const QAbstractItemModel* model = m_grid->Model();
    if (IsInfoView(m_session)) {
        m_grid->MoveBy(1, 0);
        return;
    }
    // Read before it is cleared: whether the score just typed was in the sheet's last row. The
    // clear makes it count for this one Enter only.
    const bool justTyped = m_sheet->LastChangedRow() == model->rowCount() - 1;
    m_sheet->ClearLastChangedRow();
    // Unless the class moves down on Enter, Enter steps one column right.
    if (m_session.Class().arrowMove != QLatin1String("Down")) {
        m_grid->MoveBy(0, 1);
        return;
    }
    const int lastRow = model->rowCount() - 1;
    if (row < lastRow) {
        m_grid->MoveBy(1, 0);
        return;
    }
    if (column < model->columnCount() - 1) {
        // At the bottom of a column the cursor goes to the first row after the headers in the next
        // column.
        m_grid->SetCurrentCell(m_sheet->HeaderRows(), column + 1);
        return;
    }
    // The grade just typed into the last cell ends the sheet quietly; the
    // next Enter asks.
    if (justTyped)
        return;
    // At the last cell the user is asked step by step whether to add a student (checked first) or
    // an assignment.
    Prompter& ask = m_session.Context().GetPrompter();
    if (!ask.AskYesNo(QStringLiteral(
            "You have reached the end.  Do you want to add either a new student or a new assignment?")))
        return;
    if (ask.AskYesNo(QStringLiteral("Do you want to add a new student?"))) {
        AddStudent();
        return;
    }
    if (ask.AskYesNo(QStringLiteral("Do you want to add a new assignment?")))
        AddTest();
}

// Returns true when the grid must not open its editor for this cell. Keys without text (other than
// F2) and Return/Enter are left to the grid, so Enter reaches the Enter handler.
bool GradeSheetPage::InterceptEdit(int row, int column, const QEvent* event)
{
    // Only typing, F2 and double clicks open editors; other keys pass.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->text().isEmpty() && key->key() != Qt::Key_F2)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return false;
    }
    if (IsInfoView(m_session)) {
        const int field = StudentInfoModel::FieldOfColumn(column);
        // In the info view the General Notes column opens the picker for that student row instead
        // of an editor, but only when a picker was set.
        if (row >= 1 && m_notesPicker &&
            m_session.Class().fieldNames.value(field - 1) == kGeneralNotesField) {
            m_notesPicker(row);
            return true;
        }
        return false;
    }
    const GradeSheetModel::Row r = m_sheet->RowAt(row);
    const int exam = m_sheet->ExamAt(column);
    // On the sheet only student score cells are checked; MayTypeScore shows its own message when
    // it refuses.
    if (r.kind == GradeSheetModel::RowKind::Student && exam > 0)
        return !GradeSheetRules::MayTypeScore(m_session.Context(), m_session.Class(), exam);
    return false;
}

void GradeSheetPage::CellClicked(int row, int column)
{
    if (IsInfoView(m_session))
        return;
    const GradeSheetModel::Row r = m_sheet->RowAt(row);
    // The grade-method row cannot be edited here, so a click on it in an exam column explains
    // where it is set.
    if (r.kind == GradeSheetModel::RowKind::ExamField && m_sheet->ExamAt(column) > 0 &&
        m_sheet->FieldOfRow(r.index) == kExamGradeMethod)
        m_session.Context().GetPrompter().Inform(
            QStringLiteral("The grading method is based on your category setting for this assignment.  Go to "
                           "the \"Category\" setup to change."));
}

void GradeSheetPage::ShowTeamRows()
{
    const int teamRow = m_sheet->FirstTeamRow();
    // Team rows exist only when the first team row is inside the model; the grid then scrolls to
    // the last row, keeping the current column (or column 0 when none is current).
    if (teamRow < m_sheet->rowCount())
        m_grid->ScrollToCell(m_sheet->rowCount() - 1, std::max(m_grid->CurrentColumn(), 0));
}

void GradeSheetPage::AddTest()
{
    // Each command first commits any open editor so its pending text is stored before the document
    // changes under it.
    m_grid->CommitEdit();
    const int exam = ClassCommands::AddTest(m_session);
    const int column = m_sheet->ColumnOfExam(exam);
    if (column >= 0 && !IsInfoView(m_session))
        m_grid->SetCurrentCell(0, column);
}

void GradeSheetPage::DeleteTest()
{
    m_grid->CommitEdit();
    // In the info view, or when the cursor is on a fixed column, the exam passed is 0.
    const int exam = IsInfoView(m_session) ? 0 : m_sheet->ExamAt(m_grid->CurrentColumn());
    ClassCommands::DeleteTest(m_session, exam);
}

void GradeSheetPage::AddStudent()
{
    m_grid->CommitEdit();
    ClassCommands::AddStudent(m_session);
    emit studentPageWanted();
}

void GradeSheetPage::DeleteStudent()
{
    m_grid->CommitEdit();
    // Passes 0 when the cursor is not on a student.
    ClassCommands::DeleteStudent(m_session, SelectedStudent());
}

void GradeSheetPage::ImportData()
{
    m_grid->CommitEdit();
    AppContext& context = m_session.Context();
    // The edit is begun before the import runs; when the import is not done the function returns
    // with nothing further changed.
    m_session.BeginEdit();
    const FeatureResult result =
        FeatureDispatch::Of(context).Run(context, ImportClassDataRequest{&m_session.Class()}, window());
    if (!result.done)
        return;
    classtype& doc = m_session.Class();
    // After a finished import the document is aligned, normalised and fully recomputed.
    doc.AlignAttendanceStart();
    NormaliseClass(doc, context);
    m_session.Recompute();
}
