#pragma once

#include "gradebook/classtype.h"
#include "lessons/calendarexport.h"
#include "lessons/lessondocument.h"
#include "ui/lessons/lessoncalendar.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class AppContext;
class DayView;
class MonthView;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QScrollArea;
class TLessonEventEditor;

// The lesson planner: the month view with the day view beside it, the
// commands that add, print, post, import and export, and the plan's name.
// One window, reused for every plan.
class TLessons : public QMainWindow
{
    Q_OBJECT
public:
    explicit TLessons(AppContext& context, QWidget* parent = nullptr);
    ~TLessons() override;

    // A new plan on today's month.
    void OpenNew();
    // A catalogued plan; false (and the teacher told) when it cannot be read.
    bool OpenPlan(const QString& path);
    // The plan bound to a class, or a new one for it, in the day view only.
    void OpenForClass(const QString& className, const QString& classPath);

    LessonDocument& Document() { return m_document; }
    const CalendarScene& Scene() const { return m_scene; }

    void ShowMonth(int month, int year);
    void SelectDay(const QDate& date);
    QDate SelectedDay() const { return m_scene.selected; }
    void SetMonthShown(bool shown);
    bool MonthShown() const;

    // The commands, as their buttons run them.
    void AddEvent(const QDate& date);
    void EditEvent(int position);
    void EditForms();
    bool SavePlan();
    void Post();
    void Import();
    // Prints the days through the "Lesson Plan" report after saving.
    bool PrintDays(const QDate& first, const QDate& last, QPagedPaintDevice& device);
    // The whole plan (month 0) or the month shown as a calendar file.
    bool ExportCalendar(const QString& path, bool shownMonthOnly);

    // Runs the planner's dialogs (exec); tests drive the controls instead.
    void SetDialogRunner(std::function<int(QDialog&)> runner) { m_runDialog = std::move(runner); }
    // The clock of the calendar file's stamp.
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    MonthView* Month() const { return m_monthView; }
    DayView* Day() const { return m_dayView; }
    QComboBox* MonthList() const { return m_monthList; }
    QComboBox* YearList() const { return m_yearList; }
    QLineEdit* NameField() const { return m_name; }
    QPushButton* Button(const QString& text) const;
    QCheckBox* DoNotShowBox() const { return m_doNotShow; }

signals:
    // The planner hid (closed); the plan was saved when it changed.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildWindow();
    void Refresh();
    void FillYears();
    void ShowPlan();
    void LoadBoundClass(const QString& path);
    void ResetView();
    void RunEditor(TLessonEventEditor& editor, int position);
    int RunDialog(QDialog& dialog);
    void PrintCommand(bool month);
    void ExportCommand();
    void DoNotShowAtStart();

    AppContext& m_context;
    LessonDocument m_document;
    classtype m_class;
    bool m_hasClass = false;
    QString m_classPath;
    CalendarScene m_scene;
    std::function<int(QDialog&)> m_runDialog;
    std::function<QDateTime()> m_clock;
    bool m_filling = false;

    MonthView* m_monthView = nullptr;
    DayView* m_dayView = nullptr;
    QScrollArea* m_dayArea = nullptr;
    QComboBox* m_monthList = nullptr;
    QComboBox* m_yearList = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_hideMonth = nullptr;
    QPushButton* m_import = nullptr;
    QCheckBox* m_doNotShow = nullptr;
    QList<QPushButton*> m_buttons;
};
