/*
 * Edits the charts of one classtype: the selector picks a chart, whose seats are loaded into
 * m_working, which the canvas edits by reference, and WriteBack stores them into the document
 * before switching charts, before computing codes and on close. Questions to the user (chart name
 * and team, layout shape, reseat method) go through SeatingAsks callbacks, which Open fills with
 * dialogs where the caller left them empty. Layout commands replace m_working wholesale and then
 * call AfterLayoutChange, while seat edits change it in place. Manual reseating walks a list of
 * (seat, place) pairs, one per Ok, with the menu bar disabled and the selector hidden until the
 * walk ends.
 */
#include "ui/seating/seatingchartform.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classtype.h"
#include "seating/seatgeometry.h"
#include "ui/seating/seatingcanvas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kNoStudents =
    QStringLiteral("Please add students to your class first before creating a seating chart.");
const QString kSelectSeat = QStringLiteral("Please select a seat first.");
const QString kTwoStudents = QStringLiteral("You need to have at least 2 students to use this function.");
const QString kNoTeams = QStringLiteral("Your class does not currently have any teams.");
const QString kManualIntro = QStringLiteral("Please select the student you would like for each seat using "
                                            "the student list on the top of the screen.");

// Only callbacks left empty are filled, so a caller may answer some questions itself and keep
// dialogs for the rest. Each lambda returns nullopt when its dialog is not accepted; doc and
// prompter are captured by reference and must outlive the callbacks.
SeatingAsks WithDialogs(SeatingAsks asks, const classtype& doc, Prompter& prompter, QWidget* parent)
{
    if (!asks.chartOptions)
        asks.chartOptions = [&doc, parent](const QString& name,
                                           bool team) -> std::optional<SeatingAsks::ChartOptions> {
            ChartOptionsDialog dialog(name, doc.teamProjects, team, parent);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return SeatingAsks::ChartOptions{dialog.Name(), dialog.TeamProject()};
        };
    if (!asks.layout)
        asks.layout = [&doc, &prompter, parent](const LayoutChoice& defaults) -> std::optional<LayoutChoice> {
            SeatingLayoutDialog dialog(doc.StudentCount(), defaults, prompter, parent);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.Choice();
        };
    if (!asks.reseat)
        asks.reseat = [parent]() -> std::optional<ReseatDialog::Method> {
            ReseatDialog dialog(parent);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return dialog.Chosen();
        };
    return asks;
}
} // namespace

TSeatingChartForm* TSeatingChartForm::Open(AppContext& context, classtype& doc, QWidget* parent,
                                           SeatingAsks asks)
{
    // A class with no students gets a message and no window.
    if (doc.StudentCount() == 0) {
        context.GetPrompter().Inform(kNoStudents);
        return nullptr;
    }
    asks = WithDialogs(std::move(asks), doc, context.GetPrompter(), parent);
    // A class with no charts must name one first; declining returns nullptr before any window
    // exists.
    if (doc.charts.empty()) {
        const auto options = asks.chartOptions(QString(), false);
        if (!options)
            return nullptr;
        SChartType chart;
        chart.name = options->name;
        chart.studentsPerSeat = 1;
        doc.charts.push_back(chart);
        doc.MarkModified();
    }
    // The window sets WA_DeleteOnClose in its constructor, so closing it frees it.
    auto* form = new TSeatingChartForm(context, doc, std::move(asks), parent);
    // Only a lone, empty stored chart gets a default layout sized to the room; a chart with seats
    // keeps them.
    if (form->m_working.seats.empty() && doc.charts.size() == 1 && doc.charts[0].seats.empty()) {
        form->m_working = DefaultLayout(doc.StudentCount(), form->m_canvas->RoomSize().width(),
                                        form->m_canvas->RoomSize().height());
        form->AfterLayoutChange();
    }
    return form;
}

TSeatingChartForm::TSeatingChartForm(AppContext& context, classtype& doc, SeatingAsks asks, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_doc(doc), m_asks(std::move(asks))
{
    setWindowTitle(QStringLiteral("Seating Chart"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_selector = new QComboBox(central);
    m_selector->setObjectName(QStringLiteral("chartSelector"));
    layout->addWidget(m_selector);

    m_manualBar = new QWidget(central);
    auto* bar = new QHBoxLayout(m_manualBar);
    m_manualPrompt = new QLabel(m_manualBar);
    m_manualList = new QComboBox(m_manualBar);
    m_manualList->setObjectName(QStringLiteral("manualStudents"));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), m_manualBar);
    auto* stop = new QPushButton(QStringLiteral("&Stop"), m_manualBar);
    bar->addWidget(m_manualPrompt, 1);
    bar->addWidget(m_manualList, 1);
    bar->addWidget(ok);
    bar->addWidget(stop);
    m_manualBar->hide();
    layout->addWidget(m_manualBar);

    m_scroll = new QScrollArea(central);
    // The canvas holds a reference to m_working, so its mouse edits change this form's chart
    // directly and every reassignment of m_working shows on the canvas.
    m_canvas = new SeatingCanvas(m_doc, m_working, m_scroll);
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    setCentralWidget(central);
    resize(900, 650);
    // Layouts read this size through RoomSize, including the default layout Open builds right
    // after construction.
    m_canvas->SetRoomSize(QSize(860, 560));
    BuildMenus();

    connect(ok, &QPushButton::clicked, this, [this] { ManualOk(m_manualList->currentData().toInt()); });
    connect(stop, &QPushButton::clicked, this, &TSeatingChartForm::ManualStop);
    connect(m_canvas, &SeatingCanvas::seatResized, this, &TSeatingChartForm::AskResizeAll);
    // Codes on screen were computed for the old positions, so any seat change clears them.
    connect(m_canvas, &SeatingCanvas::seatsChanged, this, [this] { m_canvas->ClearCodes(); });
    connect(m_canvas, &SeatingCanvas::seatMenuRequested, this, &TSeatingChartForm::ShowSeatMenu);
    // While a manual reseat runs, picking a chart does nothing, so the walk's seat indices keep
    // pointing into the same chart.
    connect(m_selector, &QComboBox::activated, this, [this](int index) {
        if (!InManualReseat())
            SelectChart(index);
    });
    RefreshSelector();
    LoadChart(0);
}

void TSeatingChartForm::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("New Chart"), this, [this] { NewChart(); });
    file->addAction(QStringLiteral("Delete Current Chart"), this, &TSeatingChartForm::DeleteCurrentChart);
    file->addAction(QStringLiteral("Rename Current Chart"), this, [this] { RenameCurrentChart(); });
    file->addAction(QStringLiteral("Print"), this, [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            PrintChart(printer);
    });
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("Insert Seat"), this, [this] { InsertSeat(); });
    edit->addAction(QStringLiteral("Delete Desk"), this, &TSeatingChartForm::DeleteSelection);
    QMenu* layout = menuBar()->addMenu(QStringLiteral("&Layout"));
    layout->addAction(QStringLiteral("New Layout for Current Chart"), this,
                      &TSeatingChartForm::NewLayoutForCurrentChart);
    layout->addAction(QStringLiteral("Automatically Layout a Chart for a Team"), this,
                      &TSeatingChartForm::LayoutForTeam);
    layout->addAction(QStringLiteral("Recalculate and Show Random Exam Code Based on Current Seating Chart"),
                      this, &TSeatingChartForm::ShowSeatCodes);
    layout->addAction(QStringLiteral("Recalculate and Show Order for Printing"), this,
                      &TSeatingChartForm::ShowPrintOrder);
    QMenu* students = menuBar()->addMenu(QStringLiteral("&Students"));
    students->addAction(QStringLiteral("Change Seating Positions for All Students"), this,
                        &TSeatingChartForm::ChangeAllSeats);
    students->addAction(QStringLiteral("Change Student on Current Seat"), this,
                        &TSeatingChartForm::ChangeCurrentSeat);
}

QString TSeatingChartForm::DrawTitle() const
{
    // An index past the charts yields the class name with an empty chart name.
    const QString name = m_chart < int(m_doc.charts.size()) ? m_doc.charts[size_t(m_chart)].name : QString();
    return m_doc.className + QStringLiteral(": ") + name;
}

void TSeatingChartForm::RefreshSelector()
{
    // Blocking keeps clearing and refilling from raising selector signals.
    QSignalBlocker block(m_selector);
    m_selector->clear();
    for (const SChartType& chart : m_doc.charts)
        m_selector->addItem(chart.name);
    m_selector->setCurrentIndex(m_chart);
}

void TSeatingChartForm::LoadChart(int chart)
{
    if (m_doc.charts.empty())
        return;
    // Clamped into range, so asking for chart 5 of 3 loads chart 2; the empty case returned above.
    m_chart = std::clamp(chart, 0, int(m_doc.charts.size()) - 1);
    m_working = LoadWorkingChart(m_doc.charts[size_t(m_chart)], m_doc.StudentCount());
    SeatingDrawOptions options;
    options.title = DrawTitle();
    options.teacherName = m_context.Settings().fullName;
    options.teamChart = m_doc.charts[size_t(m_chart)].teamProject;
    m_canvas->SetDrawOptions(options);
    m_canvas->ClearSelection();
    m_canvas->UpdateExtent();
    QSignalBlocker block(m_selector);
    m_selector->setCurrentIndex(m_chart);
}

void TSeatingChartForm::WriteBack()
{
    // Stores m_working into the chart at m_chart; callers run it before anything reads the stored
    // chart or replaces m_working.
    WriteBackChart(m_doc, m_chart, m_working);
}

void TSeatingChartForm::AfterLayoutChange()
{
    WriteBack();
    m_canvas->ClearCodes();
    m_canvas->ClearSelection();
    m_canvas->UpdateExtent();
}

void TSeatingChartForm::SelectChart(int chart)
{
    if (chart < 0 || chart >= int(m_doc.charts.size()))
        return;
    // Writing back first keeps the edits of the chart being left.
    WriteBack();
    LoadChart(chart);
}

bool TSeatingChartForm::NewChart()
{
    WriteBack();
    const auto options = m_asks.chartOptions(QString(), false);
    if (!options)
        return false;
    SChartType chart;
    chart.name = options->name;
    chart.studentsPerSeat = 1;
    m_doc.charts.push_back(chart);
    m_doc.MarkModified();
    m_chart = int(m_doc.charts.size()) - 1;
    RefreshSelector();
    m_working =
        DefaultLayout(m_doc.StudentCount(), m_canvas->RoomSize().width(), m_canvas->RoomSize().height());
    // AfterLayoutChange stores the default layout into the new chart, and LoadChart then rebuilds
    // m_working and the draw options, with the new title, from that stored copy.
    AfterLayoutChange();
    LoadChart(m_chart);
    // A chosen team project, when the class has teams, gives a team layout; otherwise the layout
    // dialog runs, and cancelling it keeps the default layout while the chart still counts as
    // created.
    if (!m_doc.teamProjects.isEmpty() && !options->teamProject.isEmpty())
        ApplyTeamLayout(options->teamProject);
    else
        NewLayoutForCurrentChart();
    return true;
}

void TSeatingChartForm::DeleteCurrentChart()
{
    if (m_doc.charts.empty())
        return;
    const QString name = m_doc.charts[size_t(m_chart)].name;
    if (!m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to delete ") + name + u'?'))
        return;
    m_doc.charts.erase(m_doc.charts.begin() + m_chart);
    m_doc.MarkModified();
    if (m_doc.charts.empty()) {
        // Deleting the last chart closes the window; the flag stops closeEvent from writing back
        // into a chart that no longer exists.
        m_working = {};
        m_chart = 0;
        // Nothing is left to write back.
        m_closingWithoutWriteBack = true;
        close();
        return;
    }
    RefreshSelector();
    LoadChart(0);
}

// teamChecked only presets the team choice in the dialog. A changed name refreshes selector and
// title; a chosen team project also replaces the layout even when the name is unchanged.
void TSeatingChartForm::RenameCurrentChart(bool teamChecked)
{
    if (m_doc.charts.empty())
        return;
    SChartType& chart = m_doc.charts[size_t(m_chart)];
    const auto options = m_asks.chartOptions(chart.name, teamChecked);
    if (!options)
        return;
    if (options->name != chart.name) {
        chart.name = options->name;
        m_doc.MarkModified();
        RefreshSelector();
        SeatingDrawOptions draw = m_canvas->DrawOptions();
        draw.title = DrawTitle();
        m_canvas->SetDrawOptions(draw);
    }
    if (!m_doc.teamProjects.isEmpty() && !options->teamProject.isEmpty())
        ApplyTeamLayout(options->teamProject);
}

void TSeatingChartForm::LayoutForTeam()
{
    if (m_doc.teamProjects.isEmpty()) {
        m_context.GetPrompter().Inform(kNoTeams);
        return;
    }
    // The team layout reuses the rename dialog with the team choice preset.
    RenameCurrentChart(true);
}

void TSeatingChartForm::ApplyTeamLayout(const QString& project)
{
    m_doc.charts[size_t(m_chart)].teamProject = true;
    // TeamLayout builds fresh seats for the room, and AfterLayoutChange stores them in the chart
    // just marked as a team chart.
    m_working = TeamLayout(m_doc, project, m_canvas->RoomSize().width(), m_canvas->RoomSize().height());
    AfterLayoutChange();
    SeatingDrawOptions draw = m_canvas->DrawOptions();
    draw.teamChart = true;
    m_canvas->SetDrawOptions(draw);
}

LayoutChoice TSeatingChartForm::DefaultLayoutChoice() const
{
    const SeatGeometry::AutoSize size = SeatGeometry::AutoSizeSeats(
        m_doc.StudentCount(), m_canvas->RoomSize().width(), m_canvas->RoomSize().height(), 1);
    LayoutChoice choice;
    choice.perRow = size.perRow;
    // Rows come from whole division, at least one: 25 students at 6 per row gives 4 rows.
    choice.rows = std::max(1, m_doc.StudentCount() / size.perRow);
    choice.studentsPerSeat = 1;
    return choice;
}

void TSeatingChartForm::NewLayoutForCurrentChart()
{
    const auto choice = m_asks.layout(DefaultLayoutChoice());
    if (!choice)
        return;
    m_working = NewLayout(m_doc.StudentCount(), choice->studentsPerSeat, choice->perRow,
                          m_canvas->RoomSize().width(), m_canvas->RoomSize().height());
    AfterLayoutChange();
}

void TSeatingChartForm::InsertSeat(std::optional<QPoint> at)
{
    Seats seat;
    // A new seat copies the first seat's size, or 50 by 50 when there is none, and starts with
    // every place 0, meaning empty, with at least one place.
    seat.width = m_working.seats.empty() ? 50 : m_working.seats.front().width;
    seat.height = m_working.seats.empty() ? 50 : m_working.seats.front().height;
    seat.students.assign(size_t(std::max(1, m_working.studentsPerSeat)), 0);
    // The context menu passes the right-click point as given; otherwise FindFreeSpot places the
    // seat within the viewport's width.
    if (at) {
        seat.x = at->x();
        seat.y = at->y();
    } else {
        const SeatGeometry::Spot spot = SeatGeometry::FindFreeSpot(m_working.seats, seat.width, seat.height,
                                                                   m_scroll->viewport()->width());
        seat.x = spot.x;
        seat.y = spot.y;
    }
    m_working.seats.push_back(seat);
    m_canvas->ClearCodes();
    m_canvas->UpdateExtent();
    m_canvas->SelectSeat(int(m_working.seats.size()) - 1);
    // The view returns to the top-left; the new seat reaches the document at the next WriteBack.
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

void TSeatingChartForm::DeleteSelection()
{
    std::vector<size_t> doomed = m_canvas->Group();
    if (doomed.empty() && m_canvas->SelectedSeat() >= 0)
        doomed.push_back(size_t(m_canvas->SelectedSeat()));
    if (doomed.empty()) {
        m_context.GetPrompter().Inform(kSelectSeat);
        return;
    }
    // Erasing from the highest index down keeps lower indices valid: for {1, 3}, seat 3 goes
    // before seat 1, whereas ascending order would erase 1 and then the former seat 4.
    std::sort(doomed.rbegin(), doomed.rend());
    for (size_t s : doomed)
        if (s < m_working.seats.size())
            m_working.seats.erase(m_working.seats.begin() + std::ptrdiff_t(s));
    m_canvas->ClearSelection();
    m_canvas->ClearCodes();
    m_canvas->UpdateExtent();
}

void TSeatingChartForm::ChangeAllSeats()
{
    if (m_doc.StudentCount() < 2) {
        m_context.GetPrompter().Inform(kTwoStudents);
        return;
    }
    const auto method = m_asks.reseat();
    if (!method)
        return;
    // Manual reseating visits every place of every seat, seat by seat.
    if (*method == ReseatDialog::Manually) {
        std::vector<std::pair<size_t, size_t>> places;
        for (size_t s = 0; s < m_working.seats.size(); ++s)
            for (size_t q = 0; q < m_working.seats[s].students.size(); ++q)
                places.emplace_back(s, q);
        m_context.GetPrompter().Inform(kManualIntro);
        StartManual(std::move(places));
        return;
    }
    // Any choice other than alphabetical or random means grade-sheet order.
    const ReseatMethod reseat = *method == ReseatDialog::Alphabetically ? ReseatMethod::Alphabetically
                                : *method == ReseatDialog::Randomly     ? ReseatMethod::Randomly
                                                                        : ReseatMethod::GradeSheetOrder;
    FillPlaces(m_working, ReseatOrder(m_doc, m_context, reseat));
    m_canvas->ClearCodes();
    m_canvas->update();
}

void TSeatingChartForm::ChangeCurrentSeat()
{
    const int seat = m_canvas->SelectedSeat();
    if (seat < 0) {
        m_context.GetPrompter().Inform(kSelectSeat);
        return;
    }
    std::vector<std::pair<size_t, size_t>> places;
    // Only the selected seat's places are walked; a seat with no places gives an empty list, which
    // StartManual ignores.
    for (size_t q = 0; q < m_working.seats[size_t(seat)].students.size(); ++q)
        places.emplace_back(size_t(seat), q);
    StartManual(std::move(places));
}

void TSeatingChartForm::StartManual(std::vector<std::pair<size_t, size_t>> places)
{
    if (places.empty())
        return;
    m_manualPlaces = std::move(places);
    // m_givenThisPass collects the students placed so far in this walk.
    m_manualStep = 0;
    m_givenThisPass.clear();
    menuBar()->setEnabled(false);
    m_selector->hide();
    m_manualBar->show();
    m_canvas->ClearCodes();
    ShowManualStep();
}

void TSeatingChartForm::ShowManualStep()
{
    // Callers only reach here while m_manualStep is inside m_manualPlaces.
    const auto [seat, place] = m_manualPlaces[m_manualStep];
    m_canvas->SelectSeat(int(seat));
    const Seats& s = m_working.seats[seat];
    m_scroll->ensureVisible(s.x, s.y, 5, 5);
    const int present = s.students[place];
    m_manualPrompt->setText(present == 0
                                ? QStringLiteral("Select a student name, the current seat is empty.")
                                : QStringLiteral("Select the student name and click ok to replace ") +
                                      SeatStudentName(m_doc, present));
    m_manualList->clear();
    // The occupant heads the list, so pressing Ok straight away keeps them; once placed earlier in
    // this walk they are left out, steering the choice to another student. Item data is the
    // student number, 1 to StudentCount.
    if (present != 0 && !m_givenThisPass.count(present))
        m_manualList->addItem(SeatStudentName(m_doc, present), present);
    for (int k = 1; k <= m_doc.StudentCount(); ++k)
        if (k != present)
            m_manualList->addItem(SeatStudentName(m_doc, k), k);
}

void TSeatingChartForm::ManualOk(int student)
{
    if (!InManualReseat())
        return;
    const auto [seat, place] = m_manualPlaces[m_manualStep];
    int& target = m_working.seats[seat].students[place];
    // Student numbers run from 1 to StudentCount and 0 marks an empty place. Swap example: student
    // 7 sits elsewhere and this place holds 4; choosing 7 turns 7's old place into 4, then this
    // place into 7. If this place was empty, 7's old place becomes empty.
    if (student >= 1 && student <= m_doc.StudentCount() && student != target) {
        // The student's old place takes the one this place held: a swap.
        for (Seats& other : m_working.seats)
            for (int& p : other.students)
                if (p == student && &p != &target)
                    p = target;
        target = student;
    }
    // Recorded even when the choice left the place unchanged, so the occupant is not offered first
    // again later in the walk.
    if (student >= 1)
        m_givenThisPass.insert(student);
    m_canvas->update();
    // Passing the last place ends the walk.
    if (++m_manualStep >= m_manualPlaces.size())
        EndManual();
    else
        ShowManualStep();
}

void TSeatingChartForm::ManualStop()
{
    EndManual();
}

void TSeatingChartForm::EndManual()
{
    // Ending keeps every assignment made so far; they reach the document at the next WriteBack.
    m_manualPlaces.clear();
    m_manualStep = 0;
    m_manualBar->hide();
    m_selector->show();
    menuBar()->setEnabled(true);
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

QString TSeatingChartForm::ManualPrompt() const
{
    return m_manualPrompt->text();
}

QList<int> TSeatingChartForm::ManualChoices() const
{
    QList<int> choices;
    for (int k = 0; k < m_manualList->count(); ++k)
        choices << m_manualList->itemData(k).toInt();
    return choices;
}

void TSeatingChartForm::ShowSeatCodes()
{
    // SeatCodes reads the stored chart, so m_working must be written back first; PrintOrder below
    // needs the same.
    WriteBack();
    m_canvas->SetCodes(SeatCodes(m_doc, m_chart).codes);
}

void TSeatingChartForm::ShowPrintOrder()
{
    WriteBack();
    m_canvas->SetCodes(PrintOrder(m_doc, m_chart).order);
}

void TSeatingChartForm::AskResizeAll(int seat, int oldWidth, int oldHeight)
{
    // A seat index no longer in the chart is ignored.
    if (seat < 0 || seat >= int(m_working.seats.size()))
        return;
    if (!m_context.GetPrompter().AskYesNo(QStringLiteral("Would you like to resize all seats to this size?")))
        return;
    const Seats& resized = m_working.seats[size_t(seat)];
    SeatGeometry::ResizeAllSeats(m_working.seats, oldWidth, oldHeight, resized.width, resized.height);
    m_canvas->UpdateExtent();
}

void TSeatingChartForm::ShowSeatMenu(int seat, QPoint globalPos)
{
    if (InManualReseat())
        return;
    QMenu menu(this);
    // Insert Seat puts the new seat at this right-click point in canvas coordinates.
    const QPoint clicked = m_canvas->LastRightClick();
    if (seat >= 0) {
        m_canvas->SelectSeat(seat);
        // Edit Student takes the seat's first place, 0 when it has none, and closes the window,
        // writing back, before emitting.
        menu.addAction(QStringLiteral("Edit Student"), this, [this, seat] {
            const int student = m_working.seats[size_t(seat)].students.empty()
                                    ? 0
                                    : m_working.seats[size_t(seat)].students.front();
            close();
            emit editStudentRequested(student);
        });
        menu.addAction(QStringLiteral("Change Student"), this, &TSeatingChartForm::ChangeCurrentSeat);
        menu.addAction(QStringLiteral("Delete Seat"), this, &TSeatingChartForm::DeleteSelection);
    }
    menu.addAction(QStringLiteral("Insert Seat"), this, [this, clicked] { InsertSeat(clicked); });
    menu.exec(globalPos);
}

void TSeatingChartForm::PrintChart(QPagedPaintDevice& device)
{
    const QSize extent = SeatingExtent(m_working, m_canvas->RoomSize());
    QPainter painter(&device);
    const QRect page = painter.viewport();
    // Fits the chart inside the page less 50 pixels: a 9000 by 6000 page and a 1000 by 800 extent
    // give min(8.95, 7.4375), so 7.4375. The 0.01 floor covers pages smaller than the margin, and
    // codes are cleared so prints never show them.
    const double scale = std::min(double(page.width() - 50) / std::max(1, extent.width()),
                                  double(page.height() - 50) / std::max(1, extent.height()));
    SeatingDrawOptions options = m_canvas->DrawOptions();
    options.scale = std::max(0.01, scale);
    options.codes.clear();
    DrawSeatingChart(painter, m_doc, m_working, options);
}

void TSeatingChartForm::closeEvent(QCloseEvent* event)
{
    // The flag is set only when the last chart was deleted.
    if (!m_closingWithoutWriteBack)
        WriteBack();
    event->accept();
}

void TSeatingChartForm::keyPressEvent(QKeyEvent* event)
{
    // Delete removes the selection except during a manual reseat; every other key gets the default
    // handling.
    if (event->key() == Qt::Key_Delete && !InManualReseat()) {
        DeleteSelection();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
