/*
 * Runs the lesson planner window around one LessonDocument and a CalendarScene shared with the
 * month and day views, holding the events pointer, selected day, shown month and year, bound class
 * and exam days. Opening resets the view, loads or creates the document, may bind a grade-book
 * class and shows today's month. Every add, edit or delete passes through RunEditor, which changes
 * the events vector, re-sorts it and refreshes. Closing saves a changed plan and resets to a new
 * one, so the same window serves the next plan.
 */
#include "ui/lessons/lessonsform.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "gradebook/classfile.h"
#include "lessons/eventorder.h"
#include "ui/lessons/calendarviews.h"
#include "ui/lessons/eventeditor.h"
#include "ui/lessons/formseditor.h"
#include "ui/lessons/lessonimport.h"
#include "ui/lessons/lessonposting.h"
#include "ui/lessons/lessonprinting.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Lesson Planner");

} // namespace

TLessons::TLessons(AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_clock([&context] { return context.Now(); })
{
    // Set before the views are built, since they reach the plan's events through this pointer.
    m_scene.events = &m_document.Plan().events;
    BuildWindow();
    OpenNew();
}

TLessons::~TLessons() = default;

void TLessons::BuildWindow()
{
    setWindowTitle(kTitle);
    auto* central = new QWidget;
    central->setStyleSheet(QStringLiteral("QWidget#planner { background: rgb(255, 242, 218); }"));
    central->setObjectName(QStringLiteral("planner"));
    auto* layout = new QVBoxLayout(central);
    // Each button is kept in m_buttons so Button() can find it by its exact caption, ampersand
    // included ("&OK").
    auto button = [this](const QString& text, auto slot) {
        auto* b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, slot);
        m_buttons << b;
        return b;
    };

    auto* top = new QHBoxLayout;
    m_monthList = new QComboBox;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int month = 1; month <= 12; ++month)
        m_monthList->addItem(english.standaloneMonthName(month));
    m_yearList = new QComboBox;
    FillYears();
    top->addWidget(m_monthList);
    top->addWidget(m_yearList);
    top->addWidget(button(QStringLiteral("Add Event"), [this] { AddEvent(m_scene.selected); }));
    m_hideMonth = button(QStringLiteral("Hide Month"), [this] { SetMonthShown(!MonthShown()); });
    top->addWidget(m_hideMonth);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Name Of Lesson Calendar:")));
    m_name = new QLineEdit;
    m_name->setMaxLength(120);
    m_name->setMinimumWidth(180);
    top->addWidget(m_name, 1);
    layout->addLayout(top);

    auto* commands = new QHBoxLayout;
    commands->addWidget(button(QStringLiteral("Print Day"), [this] { PrintCommand(false); }));
    commands->addWidget(button(QStringLiteral("Print Month"), [this] { PrintCommand(true); }));
    commands->addWidget(button(QStringLiteral("Post To Internet"), [this] { Post(); }));
    m_import = button(LessonImport::ImportButtonCaption(LessonImport::ReadLessonSite(m_context)),
                      [this] { Import(); });
    commands->addWidget(m_import);
    commands->addWidget(button(QStringLiteral("Export to Calendar"), [this] { ExportCommand(); }));
    commands->addStretch();
    commands->addWidget(button(QStringLiteral("&OK"), [this] { close(); }));
    layout->addLayout(commands);

    auto* views = new QHBoxLayout;
    m_monthView = new MonthView(m_scene);
    m_monthView->setFocusPolicy(Qt::StrongFocus);
    views->addWidget(m_monthView, 1);
    m_dayView = new DayView(m_scene);
    m_dayArea = new QScrollArea;
    m_dayArea->setWidget(m_dayView);
    m_dayArea->setWidgetResizable(true);
    m_dayArea->setMinimumWidth(240);
    m_dayArea->setStyleSheet(QStringLiteral("background: white"));
    views->addWidget(m_dayArea);
    layout->addLayout(views, 1);

    m_doNotShow = new QCheckBox(QStringLiteral("Do Not Show at Start"));
    m_doNotShow->setVisible(false);
    layout->addWidget(m_doNotShow);
    setCentralWidget(central);
    resize(900, 620);

    // activated fires only on the teacher's picks, not on the setCurrentIndex calls in Refresh, so
    // showing a month never loops back here.
    connect(m_monthList, &QComboBox::activated, this,
            [this](int index) { ShowMonth(index + 1, m_yearList->currentText().toInt()); });
    connect(m_yearList, &QComboBox::activated, this,
            [this] { ShowMonth(m_monthList->currentIndex() + 1, m_yearList->currentText().toInt()); });
    // Only typed edits reach the plan here; saving, posting and closing also copy the field's
    // text.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_document.Plan().name = text; });
    connect(m_monthView, &MonthView::daySelected, this, &TLessons::SelectDay);
    connect(m_monthView, &MonthView::eventChosen, this, &TLessons::EditEvent);
    connect(m_monthView, &MonthView::addRequested, this, &TLessons::AddEvent);
    connect(m_monthView, &MonthView::moreChosen, this, [this] {
        m_context.GetPrompter().Inform(QStringLiteral(
            "Please use the day frame on the right side of this screen to edit other events."));
    });
    connect(m_dayView, &DayView::eventChosen, this, &TLessons::EditEvent);
    connect(m_dayView, &DayView::addRequested, this, &TLessons::AddEvent);
    // Only ticking acts: it clears the class's start-up flag and closes the window.
    connect(m_doNotShow, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            DoNotShowAtStart();
    });
}

// A linear search by caption; nullptr when no button has exactly this text.
QPushButton* TLessons::Button(const QString& text) const
{
    for (QPushButton* b : m_buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

void TLessons::FillYears()
{
    m_yearList->clear();
    const int year = m_context.Today().year();
    // Twenty-one years centred on today, e.g. 2015 to 2035 in 2025; Refresh appends any other year
    // it must show.
    for (int y = year - 10; y <= year + 10; ++y)
        m_yearList->addItem(QString::number(y));
}

void TLessons::ResetView()
{
    // Undoes what a class binding and OpenForClass set: the class, its exam days, the title, the
    // hidden month view and buttons, and the start-up check box.
    m_hasClass = false;
    m_class = classtype{};
    m_classPath.clear();
    m_scene.boundClass = nullptr;
    m_scene.exams.clear();
    setWindowTitle(kTitle);
    SetMonthShown(true);
    for (const QString& text :
         {QStringLiteral("Print Day"), QStringLiteral("Print Month"), QStringLiteral("Post To Internet")})
        Button(text)->setVisible(true);
    m_doNotShow->setVisible(false);
    m_doNotShow->setChecked(false);
}

void TLessons::ShowPlan()
{
    const QDate today = m_context.Today();
    m_scene.selected = today;
    m_scene.month = today.month();
    m_scene.year = today.year();
    m_name->setText(m_document.Plan().name);
    Refresh();
}

void TLessons::OpenNew()
{
    ResetView();
    m_document.New(m_context);
    // A forms problem is only reported; the new plan is shown either way.
    if (!m_document.FormsStatus())
        m_context.GetPrompter().Inform(m_document.FormsStatus().Error());
    ShowPlan();
}

bool TLessons::OpenPlan(const QString& path)
{
    ResetView();
    if (const Status loaded = m_document.Load(m_context, path); !loaded) {
        m_context.GetPrompter().Inform(loaded.Error());
        // The window still shows whatever the document holds after the failed load.
        ShowPlan();
        return false;
    }
    const QString className = m_document.Plan().className;
    // The class name is matched without case against the grade-book catalogue, positions 1 to
    // Count; the first match is bound, and a file that will not load leaves the plan unbound.
    if (!className.isEmpty()) {
        const FileIoObj& books = m_context.Catalogue(Category::Gbooks);
        for (int i = 1; i <= books.Count(); ++i)
            if (books.GetEntry(i).name.compare(className, Qt::CaseInsensitive) == 0) {
                LoadBoundClass(books.GetEntry(i).fileName);
                break;
            }
    }
    ShowPlan();
    return true;
}

void TLessons::LoadBoundClass(const QString& path)
{
    classtype doc;
    // Loading into a local leaves the reset state untouched when the file cannot be read.
    if (!LoadClass(doc, path, false, m_context))
        return;
    m_class = std::move(doc);
    m_hasClass = true;
    m_classPath = path;
    // The scene holds a pointer to m_class, not a copy; exam days are computed once, at binding.
    m_scene.boundClass = &m_class;
    m_scene.exams = LessonCalendar::ExamDays(m_class);
}

void TLessons::OpenForClass(const QString& className, const QString& classPath)
{
    ResetView();
    QString found;
    const FileIoObj& lessons = m_context.Catalogue(Category::Lessons);
    // Each catalogued plan file is opened to read CNAME in its Lesson section; the first
    // case-insensitive match ends the scan.
    for (int i = 1; i <= lessons.Count() && found.isEmpty(); ++i) {
        const QString path = lessons.GetEntry(i).fileName;
        const TMemIniFile2 store(path, TMemIniFile2::OpenOptions{m_context.DataFolder(), false});
        if (store.ReadRaw(QStringLiteral("Lesson"), QStringLiteral("CNAME"), QString())
                .compare(className, Qt::CaseInsensitive) == 0)
            found = path;
    }
    // No plan for the class, or one that fails to load, gives a new plan named for it, e.g.
    // "Planner for 7B".
    if (found.isEmpty() || !m_document.Load(m_context, found)) {
        m_document.New(m_context);
        m_document.Plan().name = QStringLiteral("Planner for ") + className;
        m_document.Plan().className = className;
    }
    LoadBoundClass(classPath);
    ShowPlan();
    setWindowTitle(kTitle + QStringLiteral(" - ") + className);
    SetMonthShown(false);
    for (const QString& text :
         {QStringLiteral("Print Day"), QStringLiteral("Print Month"), QStringLiteral("Post To Internet")})
        Button(text)->setVisible(false);
    // Only a class that opens its planner at start has anything to stop.
    m_doNotShow->setVisible(m_hasClass && m_class.popupLesson);
    // Resized before moving because the position uses the new size: the window sits 10 pixels in
    // from the bottom-right of the free area. Without a primary screen it keeps its size and
    // place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(600, 560);
        move(area.right() - width() - 10, area.bottom() - height() - 10);
    }
}

void TLessons::DoNotShowAtStart()
{
    // Only a bound class that still opens its planner is rewritten; a failed save is reported but
    // the window closes anyway.
    if (m_hasClass && m_class.popupLesson) {
        m_class.popupLesson = false;
        m_class.MarkModified();
        if (const Status saved = SaveClass(m_class, m_classPath, m_context); !saved)
            m_context.GetPrompter().Inform(saved.Error());
    }
    close();
}

void TLessons::Refresh()
{
    // m_filling is raised while the combo boxes are set to the scene's month and year.
    m_filling = true;
    m_monthList->setCurrentIndex(m_scene.month - 1);
    const int yearIndex = m_yearList->findText(QString::number(m_scene.year));
    // A year outside the list, e.g. 2050, is appended at the end so the combo box can show it.
    if (yearIndex < 0)
        m_yearList->addItem(QString::number(m_scene.year));
    m_yearList->setCurrentIndex(m_yearList->findText(QString::number(m_scene.year)));
    m_filling = false;
    m_monthView->update();
    m_dayView->UpdateHeight();
}

void TLessons::ShowMonth(int month, int year)
{
    // An impossible month or year, such as month 13, changes nothing.
    if (!QDate(year, month, 1).isValid())
        return;
    m_scene.month = month;
    m_scene.year = year;
    const QDate first(year, month, 1);
    // The selected day number is kept but clamped to the month's length: 31 January moved to
    // February 2025 becomes the 28th; with no valid selection it is the 1st.
    m_scene.selected = QDate(
        year, month, std::min(m_scene.selected.isValid() ? m_scene.selected.day() : 1, first.daysInMonth()));
    SortEventsByTime(m_document.Plan().events);
    Refresh();
}

void TLessons::SelectDay(const QDate& date)
{
    if (!date.isValid())
        return;
    m_scene.selected = date;
    // A day in another month goes through ShowMonth, which keeps this day since it already fits
    // that month.
    if (date.month() != m_scene.month || date.year() != m_scene.year)
        ShowMonth(date.month(), date.year());
    else
        Refresh();
}

void TLessons::SetMonthShown(bool shown)
{
    m_monthView->setVisible(shown);
    // Alone, the day view takes the whole width.
    m_dayArea->setMaximumWidth(shown ? 240 : QWIDGETSIZE_MAX);
    m_hideMonth->setText(shown ? QStringLiteral("Hide Month") : QStringLiteral("Show Month"));
}

bool TLessons::MonthShown() const
{
    // isHidden, unlike isVisible, stays false while the whole window is hidden, so the answer
    // holds before the planner is shown.
    return !m_monthView->isHidden();
}

int TLessons::RunDialog(QDialog& dialog)
{
    // Returns the runner's code when one is set, otherwise exec's.
    return m_runDialog ? m_runDialog(dialog) : dialog.exec();
}

void TLessons::RunEditor(TLessonEventEditor& editor, int position)
{
    // The editor can open the forms editor, which replaces the document's forms when accepted.
    editor.SetFormsEditor([this] { EditForms(); });
    RunDialog(editor);
    std::vector<EventData>& events = m_document.Plan().events;
    // Position -1 means a new event: Stored appends it and Deleted changes nothing; otherwise
    // Stored replaces and Deleted erases that entry. Cancelled skips the sort and refresh.
    switch (editor.Result()) {
    case TLessonEventEditor::Outcome::Stored:
        if (position < 0)
            events.push_back(editor.Event());
        else
            events[size_t(position)] = editor.Event();
        break;
    case TLessonEventEditor::Outcome::Deleted:
        if (position >= 0)
            events.erase(events.begin() + position);
        break;
    case TLessonEventEditor::Outcome::Cancelled:
        return;
    }
    SortEventsByTime(events);
    Refresh();
}

void TLessons::AddEvent(const QDate& date)
{
    if (!date.isValid())
        return;
    // Selecting first moves the views to the day the new event will land on.
    SelectDay(date);
    EventData event;
    event.SetDate(date);
    TLessonEventEditor editor(m_context, m_document.Forms(), event, true,
                              LessonImport::ReadLessonSite(m_context).name, this);
    RunEditor(editor, -1);
}

void TLessons::EditEvent(int position)
{
    const std::vector<EventData>& events = m_document.Plan().events;
    if (position < 0 || position >= int(events.size()))
        return;
    TLessonEventEditor editor(m_context, m_document.Forms(), events[size_t(position)], false,
                              LessonImport::ReadLessonSite(m_context).name, this);
    RunEditor(editor, position);
}

void TLessons::EditForms()
{
    TLessonForms forms(m_context, m_document.Forms(), this);
    // The forms are replaced only when the dialog is accepted.
    if (RunDialog(forms) == QDialog::Accepted)
        m_document.Forms() = forms.Forms();
}

bool TLessons::SavePlan()
{
    m_document.Plan().name = m_name->text();
    // Save fills this with the catalogue's outcome; a failure there is reported, yet the save
    // still returns true.
    Status catalogue;
    if (const Status saved = m_document.Save(m_context, &catalogue); !saved) {
        m_context.GetPrompter().Inform(saved.Error());
        return false;
    }
    if (!catalogue)
        m_context.GetPrompter().Inform(catalogue.Error());
    return true;
}

void TLessons::Post()
{
    // The field's text is copied first so the posting carries the name on screen; the post's
    // result is not used here.
    m_document.Plan().name = m_name->text();
    LessonPosting::PostLessonPlan(m_context, m_document, this);
    Refresh();
}

void TLessons::Import()
{
    const std::optional<QString> page = LessonImport::FetchLesson(m_context);
    if (!page)
        return;
    const QString siteName = LessonImport::ReadLessonSite(m_context).name;
    // ImportForm finds or adds the form named for the site; the event is dated on the selected day
    // and goes through the editor as a new event.
    const int form = LessonImport::ImportForm(m_document.Forms(), siteName);
    EventData event;
    event.SetDate(m_scene.selected);
    event.form = form;
    TLessonEventEditor editor(m_context, m_document.Forms(), event, true, siteName, this);
    editor.ShowImported(form, *page);
    RunEditor(editor, -1);
}

bool TLessons::PrintDays(const QDate& first, const QDate& last, QPagedPaintDevice& device)
{
    // The report reads the plan from its file, so the plan is saved first and a failed save stops
    // the print.
    if (!SavePlan())
        return false;
    if (const Status printed = LessonPrinting::PrintRange(m_context, m_document.Plan().name,
                                                          m_document.Path(), first, last, device);
        !printed) {
        m_context.GetPrompter().Inform(printed.Error());
        return false;
    }
    return true;
}

void TLessons::PrintCommand(bool month)
{
    // A day prints from and to the selected day; a month prints from its first to its last day.
    const QDate first = month ? LessonPrinting::MonthStart(m_scene.month, m_scene.year) : m_scene.selected;
    const QDate last = month ? LessonPrinting::MonthEnd(m_scene.month, m_scene.year) : m_scene.selected;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (RunDialog(dialog) == QDialog::Accepted)
        PrintDays(first, last, printer);
}

bool TLessons::ExportCalendar(const QString& path, bool shownMonthOnly)
{
    // A zero month and year stand for the whole plan; the file's stamp comes from m_clock.
    const CalendarRange range{shownMonthOnly ? m_scene.month : 0, shownMonthOnly ? m_scene.year : 0};
    if (const Status written =
            WriteCalendarFile(path, m_document.Plan(), m_document.Forms(), range, m_clock());
        !written) {
        m_context.GetPrompter().Inform(written.Error());
        return false;
    }
    return true;
}

void TLessons::ExportCommand()
{
    const Prompter::Answer answer = m_context.GetPrompter().AskYesNoCancel(
        QStringLiteral("Export only ") + m_monthList->currentText() + QLatin1Char(' ') +
        QString::number(m_scene.year) + QStringLiteral("?  (No exports the whole plan.)"));
    // Yes exports the shown month, No the whole plan, Cancel nothing; an empty path from the save
    // dialog also writes nothing.
    if (answer == Prompter::Answer::Cancel)
        return;
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export to Calendar"),
                                                      m_document.Plan().name + QStringLiteral(".ics"),
                                                      QStringLiteral("Calendar files (*.ics)"));
    if (!path.isEmpty())
        ExportCalendar(path, answer == Prompter::Answer::Yes);
}

void TLessons::keyPressEvent(QKeyEvent* event)
{
    QDate date = m_scene.selected;
    // Arrows move by a day or a week and Page Up/Down by a month; addMonths clamps the day, so 31
    // March 2024 less a month is 29 February.
    switch (event->key()) {
    case Qt::Key_Left:
        date = date.addDays(-1);
        break;
    case Qt::Key_Right:
        date = date.addDays(1);
        break;
    case Qt::Key_Up:
        date = date.addDays(-7);
        break;
    case Qt::Key_Down:
        date = date.addDays(7);
        break;
    case Qt::Key_PageUp:
        date = date.addMonths(-1);
        break;
    case Qt::Key_PageDown:
        date = date.addMonths(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Return or Enter opens the first event of the selected day, or adds one when the day is
        // empty.
        const std::vector<int> day = EventsOnDay(m_document.Plan().events, date);
        if (day.empty())
            AddEvent(date);
        else
            EditEvent(day.front());
        return;
    }
    default:
        QMainWindow::keyPressEvent(event);
        return;
    }
    // SelectDay switches month when the move crosses into another one.
    SelectDay(date);
}

void TLessons::closeEvent(QCloseEvent* event)
{
    m_document.Plan().name = m_name->text();
    // Closing keeps what the teacher entered without asking; a plan that
    // could not be written keeps the window open.
    if (m_document.IsModified() && !SavePlan()) {
        event->ignore();
        return;
    }
    // After a save the window is reset to a new plan so the next opening starts empty, and
    // closed() is emitted only once the close is accepted.
    ResetView();
    m_document.New(m_context);
    ShowPlan();
    event->accept();
    emit closed();
}
