/*
 * Builds the Attendance page: a term picker, the attendance sheet, the codes grid with its add and
 * delete buttons, seven school-day boxes, Show Holidays and the attendance-grade box. Each handler
 * calls BeginEdit before it changes the class, then marks it modified or recomputes. The session's
 * changed and replaced signals run ShowSettings, which copies the class's settings back into the
 * widgets. The sheet lays out its days again each time the page is shown. Column widths are
 * refitted whenever either model resets. Colour cells in the codes grid open a colour chooser
 * instead of a cell editor.
 */
#include "ui/gradebookpages/attendancepage.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/attendancecodes.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/attendancecodesmodel.h"
#include "ui/gradebookpages/attendancesheetmodel.h"
#include "ui/gradebookpages/gridheader.h"
#include "ui/grid/frozengrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kAttendanceStyle = QStringLiteral("Attendance");

// Exams are numbered from 1; the search stops at the first exam whose test style is "Attendance".
bool HasAttendanceExam(const classtype& doc)
{
    for (int e = 1; e <= doc.ExamCount(); ++e)
        if (doc.ExamFieldValue(e, kExamTestStyle) == kAttendanceStyle)
            return true;
    return false;
}

} // namespace

AttendancePage::AttendancePage(ClassEditSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("attendancePage"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Select Term:"), this));
    m_terms = new QComboBox(this);
    m_terms->setMinimumContentsLength(28);
    m_termLabel = new QLabel(this);
    top->addWidget(m_terms);
    top->addWidget(m_termLabel);
    top->addStretch(1);
    m_showHolidays = new QCheckBox(QStringLiteral("Show Holidays"), this);
    top->addWidget(m_showHolidays);
    layout->addLayout(top);

    m_sheetModel = new AttendanceSheetModel(session, this);
    m_sheet = new FrozenGrid(this);
    m_sheet->setObjectName(QStringLiteral("attendanceSheet"));
    m_sheet->SetModel(m_sheetModel);
    // The frozen area keeps the three header rows and the fixed columns in view. Because it is
    // given as a function, it follows later changes in the code count.
    m_sheet->SetFrozenProvider([this] {
        return std::pair<int, int>(AttendanceSheetModel::kHeaderRows, m_sheetModel->FixedColumns());
    });
    connect(m_sheetModel, &QAbstractItemModel::modelReset, this, &AttendancePage::FitColumns);
    layout->addWidget(m_sheet, 3);

    auto* bottom = new QHBoxLayout;
    auto* codesBox = new QGroupBox(QStringLiteral("Attendance Codes:"), this);
    auto* codesLayout = new QVBoxLayout(codesBox);
    m_codesModel = new AttendanceCodesModel(session, this);
    m_codes = new FrozenGrid(codesBox);
    m_codes->setObjectName(QStringLiteral("codesGrid"));
    m_codes->SetModel(m_codesModel);
    // The codes grid freezes only its heading row.
    m_codes->SetFrozenProvider([] { return std::pair<int, int>(1, 0); });
    // Returning true tells the grid that the edit has been handled; EditCodeCell claims only
    // colour cells.
    m_codes->SetEditInterceptor(
        [this](int row, int column, const QEvent*) { return EditCodeCell(row, column); });
    connect(m_codesModel, &QAbstractItemModel::modelReset, this, &AttendancePage::FitColumns);
    codesLayout->addWidget(m_codes);
    auto* codeButtons = new QHBoxLayout;
    auto* addCode = new QPushButton(QStringLiteral("Add Code"), codesBox);
    auto* deleteCode = new QPushButton(QStringLiteral("Delete Code"), codesBox);
    codeButtons->addWidget(addCode);
    codeButtons->addWidget(deleteCode);
    codeButtons->addStretch(1);
    codesLayout->addLayout(codeButtons);
    bottom->addWidget(codesBox, 3);

    auto* daysBox = new QGroupBox(QStringLiteral("Select School Days:"), this);
    auto* daysLayout = new QVBoxLayout(daysBox);
    static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    for (int d = 0; d < 7; ++d) {
        m_days[size_t(d)] = new QCheckBox(QString::fromLatin1(names[d]), daysBox);
        daysLayout->addWidget(m_days[size_t(d)]);
        // d is captured by value, so each box reports its own weekday, 0 = Sunday, matching the
        // schoolDays index.
        connect(m_days[size_t(d)], &QCheckBox::clicked, this, [this, d](bool on) { SchoolDayTicked(d, on); });
    }
    bottom->addWidget(daysBox);
    auto* gradeLayout = new QVBoxLayout;
    m_grade = new QCheckBox(QStringLiteral("Calculate a Grade; Participation, etc"), this);
    gradeLayout->addWidget(m_grade);
    gradeLayout->addStretch(1);
    bottom->addLayout(gradeLayout);
    layout->addLayout(bottom, 2);

    // Widths are set once here, because the models may not reset before the page is first shown.
    FitColumns();
    connect(addCode, &QPushButton::clicked, this, &AttendancePage::AddCode);
    connect(deleteCode, &QPushButton::clicked, this, &AttendancePage::DeleteCode);
    connect(m_showHolidays, &QCheckBox::clicked, this, &AttendancePage::ShowHolidaysTicked);
    connect(m_grade, &QCheckBox::clicked, this, &AttendancePage::AttendanceGradeTicked);
    // Combo indexes are 0-based and terms are 1-based, so item 0 selects term 1. activated fires
    // only on a user's choice, so refilling the combo in ShowSettings does not change the term.
    connect(m_terms, &QComboBox::activated, this, [this](int index) { m_sheetModel->SetTerm(index + 1); });
    connect(&session, &ClassEditSession::changed, this, &AttendancePage::ShowSettings);
    connect(&session, &ClassEditSession::replaced, this, &AttendancePage::ShowSettings);
    // Fills the widgets from the class once, before any session signal arrives.
    ShowSettings();
}

void AttendancePage::showEvent(QShowEvent* event)
{
    // The days run up to today whenever the sheet comes into view.
    m_sheetModel->Rebuild();
    QWidget::showEvent(event);
}

void AttendancePage::FitColumns()
{
    // All widths are in pixels.
    const QFontMetrics metrics(m_sheet->GridFont());
    m_sheet->SetColumnWidth(0, 170);
    const int fixed = m_sheetModel->FixedColumns();
    for (int c = 1; c < fixed; ++c) {
        const QString heading = m_sheetModel->index(0, c).data().toString();
        // Each count or Points heading gets its text width plus 14, clamped to 48..140. A heading
        // 20 px wide gets 48; one 200 px wide gets 140.
        m_sheet->SetColumnWidth(c, std::clamp(metrics.horizontalAdvance(heading) + 14, 48, 140));
    }
    for (int c = fixed; c < m_sheetModel->columnCount(); ++c)
        m_sheet->SetColumnWidth(c, 34);
    // Five widths cover the codes grid when its Points column is present.
    const int codeWidths[] = {130, 60, 50, 60, 60};
    for (int c = 0; c < 5; ++c)
        m_codes->SetColumnWidth(c, codeWidths[c]);
}

void AttendancePage::ShowSettings()
{
    m_showing = true;
    classtype& doc = m_session.Class();
    // The term is read before the combo is cleared, because the combo entries are rebuilt from the
    // class.
    const int term = m_sheetModel->Term();
    m_terms->clear();
    for (const TermType& t : doc.terms) {
        // A term without its own start date is listed with the class's attendance start date.
        const QString start = t.start.isEmpty() ? doc.attendanceStart : t.start;
        m_terms->addItem(QStringLiteral("Term: ") + t.name + QStringLiteral("  ") + start);
    }
    // Clamps the term to 1..TermCount (with at least 1), then converts it to a 0-based combo
    // index.
    m_terms->setCurrentIndex(std::clamp(term, 1, std::max(1, doc.TermCount())) - 1);
    // With one term or none, the combo is hidden and the label shows the first term's text
    // instead.
    const bool several = doc.TermCount() > 1;
    m_terms->setVisible(several);
    m_termLabel->setVisible(!several);
    if (!several)
        m_termLabel->setText(m_terms->itemText(0) + QStringLiteral(" (Edit Terms To Change Dates)"));
    m_showHolidays->setChecked(doc.showHolidays);
    m_grade->setChecked(doc.attendanceGrade);
    for (int d = 0; d < 7; ++d)
        m_days[size_t(d)]->setChecked(doc.schoolDays[size_t(d)]);
    m_showing = false;
}

void AttendancePage::ShowHolidaysTicked(bool on)
{
    m_session.BeginEdit();
    m_session.Class().showHolidays = on;
    // The notice appears only when the box is turned off.
    if (!on)
        m_session.Context().GetPrompter().Inform(QStringLiteral(
            "Show Holidays is now off.  On the attendance spreadsheet, all holidays will now be hidden "
            "until you check this box again."));
    m_session.MarkModified();
}

void AttendancePage::SchoolDayTicked(int weekday, bool on)
{
    m_session.BeginEdit();
    // weekday runs 0 = Sunday to 6 = Saturday, the same order as the boxes.
    m_session.Class().schoolDays[size_t(weekday)] = on;
    m_session.Class().MarkModified();
    m_session.Recompute();
}

void AttendancePage::AttendanceGradeTicked(bool on)
{
    Prompter& prompter = m_session.Context().GetPrompter();
    m_session.BeginEdit();
    classtype& doc = m_session.Class();
    // The flag is set and marked modified before either branch, so both paths recompute with the
    // new setting.
    doc.attendanceGrade = on;
    doc.MarkModified();
    if (on) {
        // The question is asked only when no exam of the Attendance style exists yet.
        if (!HasAttendanceExam(doc) &&
            prompter.AskYesNo(
                QStringLiteral("Would you like to add student point values to the gradesheet now?")))
            AddExam(doc, m_session.Context(), kAttendanceStyle, QString(), 3, 100);
        m_session.Recompute();
        // Checked again because the user may have declined to add the exam.
        if (HasAttendanceExam(doc)) {
            prompter.Inform(
                QStringLiteral("You can set the maximum number of points per day here.  When you are "
                               "done, return to the attendance setup and set points for each attendance "
                               "item."));
            m_session.ShowOption(QStringLiteral("Attend Max Pts A Day"));
        }
        return;
    }
    // Turning the grade off leaves any Attendance exam in place and only warns about it.
    if (HasAttendanceExam(doc))
        prompter.Inform(QStringLiteral("Warning: You still use Attendance Points in your Gradesheet."));
    m_session.Recompute();
}

void AttendancePage::AddCode()
{
    // Commits any open cell editor first, so a pending edit lands before the code list changes
    // under it.
    m_codes->CommitEdit();
    m_session.BeginEdit();
    AddAttendanceCode(m_session.Class());
    m_session.Recompute();
}

void AttendancePage::DeleteCode()
{
    m_codes->CommitEdit();
    Prompter& prompter = m_session.Context().GetPrompter();
    // Row 0 is the heading row, so the current row equals the 1-based code number; row 2 means
    // code 2.
    const int code = m_codes->CurrentRow();
    if (code < 1 || code > m_session.Class().CodeCount()) {
        prompter.Inform(QStringLiteral("Please select an attendance code row first."));
        return;
    }
    // The question defaults to No, so a quick confirmation does not delete the code.
    if (!prompter.AskYesNoDefaultNo(
            QStringLiteral("Are you sure you want to delete this Attendance Code?  This may "
                           "effect the grades of your current grade sheet.")))
        return;
    m_session.BeginEdit();
    DeleteAttendanceCode(m_session.Class(), code);
    m_session.Recompute();
}

bool AttendancePage::EditCodeCell(int row, int column)
{
    // Returning false lets the grid edit name, Visible, E-Mail and Points cells as usual.
    if (column != AttendanceCodesModel::ColorColumn || row < 1)
        return false;
    // A row past the last code is claimed as handled, so no editor opens, but nothing changes.
    if (row > m_session.Class().CodeCount())
        return true;
    const int stored = m_session.Class().codes[size_t(row - 1)].colour;
    // The chooser starts from the current stored colour; an empty result leaves the colour as it
    // is.
    if (const std::optional<int> chosen = ChooseStoredColour(stored, m_chooseColour, this))
        m_codesModel->SetColour(row, *chosen);
    return true;
}
