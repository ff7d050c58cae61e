/*
 * Declares the Attendance page widget, which holds the session and the models and grids it builds,
 * and exposes its child widgets through accessors. AddCode and DeleteCode are public as well as
 * wired to the page's buttons. SetColourChooser replaces the function used to pick a code colour.
 */
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class AttendanceCodesModel;
class AttendanceSheetModel;
class ClassEditSession;
class FrozenGrid;
class QCheckBox;
class QComboBox;
class QLabel;

// The "Attendance" page: the sheet of the chosen term, the attendance codes,
// the school days, "Show Holidays" and the attendance grade.
class AttendancePage : public QWidget
{
    Q_OBJECT
public:
    AttendancePage(ClassEditSession& session, QWidget* parent = nullptr);

    FrozenGrid& Sheet() const { return *m_sheet; }
    AttendanceSheetModel& SheetModel() const { return *m_sheetModel; }
    FrozenGrid& CodesGrid() const { return *m_codes; }
    QComboBox* Terms() const { return m_terms; }
    QLabel* TermLabel() const { return m_termLabel; }
    QCheckBox* ShowHolidays() const { return m_showHolidays; }
    QCheckBox* AttendanceGrade() const { return m_grade; }
    QCheckBox* SchoolDay(int weekday) const { return m_days[size_t(weekday)]; } // 0 = Sunday

    void AddCode();
    void DeleteCode();
    // The chooser receives the current stored colour and returns the new one, or nothing to keep
    // it; it is passed to ChooseStoredColour.
    void SetColourChooser(std::function<std::optional<int>(int)> chooser)
    {
        m_chooseColour = std::move(chooser);
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSettings();
    void FitColumns();
    void ShowHolidaysTicked(bool on);
    void AttendanceGradeTicked(bool on);
    void SchoolDayTicked(int weekday, bool on);
    bool EditCodeCell(int row, int column);

    ClassEditSession& m_session;
    AttendanceSheetModel* m_sheetModel;
    AttendanceCodesModel* m_codesModel;
    FrozenGrid* m_sheet;
    FrozenGrid* m_codes;
    QComboBox* m_terms;
    QLabel* m_termLabel;
    QCheckBox* m_showHolidays;
    QCheckBox* m_grade;
    // Indexed by weekday, 0 = Sunday, like the class's schoolDays.
    std::array<QCheckBox*, 7> m_days{};
    std::function<std::optional<int>(int)> m_chooseColour;
    // Set only while ShowSettings fills the widgets from the class.
    bool m_showing = false;
};
