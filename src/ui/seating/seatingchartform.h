#pragma once

#include "seating/seatingchart.h"
#include "ui/seating/seatingdialogs.h"

#include <QMainWindow>
#include <functional>
#include <optional>
#include <set>

class AppContext;
class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QScrollArea;
class QWidget;
class SeatingCanvas;
class classtype;

// The questions the window asks through dialogs; tests answer them directly.
struct SeatingAsks
{
    struct ChartOptions
    {
        QString name;
        QString teamProject; // empty: not a team chart
    };
    std::function<std::optional<ChartOptions>(const QString& name, bool teamChecked)> chartOptions;
    std::function<std::optional<LayoutChoice>(const LayoutChoice& defaults)> layout;
    std::function<std::optional<ReseatDialog::Method>()> reseat;
};

// The seating charts of one class: lay out, edit, reseat and print them. The
// class file itself is saved by the gradebook.
class TSeatingChartForm : public QMainWindow
{
    Q_OBJECT
public:
    // Opens the window on a class: refused for a class without students, and
    // for a class without charts until the teacher names the first one.
    static TSeatingChartForm* Open(AppContext& context, classtype& doc, QWidget* parent,
                                   SeatingAsks asks = {});

    int CurrentChart() const { return m_chart; }
    const WorkingChart& Working() const { return m_working; }
    SeatingCanvas* Canvas() const { return m_canvas; }
    bool InManualReseat() const { return !m_manualPlaces.empty(); }

    void SelectChart(int chart);
    bool NewChart();
    void DeleteCurrentChart();
    void RenameCurrentChart(bool teamChecked = false);
    void LayoutForTeam();
    void NewLayoutForCurrentChart();
    void InsertSeat(std::optional<QPoint> at = std::nullopt);
    void DeleteSelection();
    void ChangeAllSeats();
    void ChangeCurrentSeat();
    void ManualOk(int student);
    void ManualStop();
    void ShowSeatCodes();
    void ShowPrintOrder();
    // The chart on one page of `device`.
    void PrintChart(QPagedPaintDevice& device);
    // The writing back the window does when it closes.
    void WriteBack();

    // The manual reseating bar, for tests.
    QString ManualPrompt() const;
    QList<int> ManualChoices() const;

signals:
    // "Edit Student": the window closed to show this student (1-based).
    void editStudentRequested(int student);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TSeatingChartForm(AppContext& context, classtype& doc, SeatingAsks asks, QWidget* parent);
    void BuildMenus();
    void LoadChart(int chart);
    void RefreshSelector();
    void ApplyTeamLayout(const QString& project);
    void AfterLayoutChange();
    QString DrawTitle() const;
    void ShowSeatMenu(int seat, QPoint globalPos);
    void StartManual(std::vector<std::pair<size_t, size_t>> places);
    void ShowManualStep();
    void EndManual();
    void AskResizeAll(int seat, int oldWidth, int oldHeight);
    LayoutChoice DefaultLayoutChoice() const;

    AppContext& m_context;
    classtype& m_doc;
    SeatingAsks m_asks;
    int m_chart = 0;
    WorkingChart m_working;
    SeatingCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QComboBox* m_selector = nullptr;
    QWidget* m_manualBar = nullptr;
    QLabel* m_manualPrompt = nullptr;
    QComboBox* m_manualList = nullptr;
    std::vector<std::pair<size_t, size_t>> m_manualPlaces; // (seat, place) still to visit
    size_t m_manualStep = 0;
    std::set<int> m_givenThisPass;
    bool m_closingWithoutWriteBack = false;
};
