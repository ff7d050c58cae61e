/*
 * The report designer window: a toolbar for file, object and output commands, class and page
 * selectors, an object list, a scrollable ReportPreview and a settings panel. The report lives in
 * m_document and the loaded class in m_class. m_selected is the selected object's 1-based
 * position, with 0 meaning the report itself, and m_page is the 1-based page. Edits, selections
 * and file or output commands end in Refresh, which builds a new renderer and then refills the
 * object list, page list and panel before repainting. Panel changes reach the document only
 * through StoreSettings when Apply is pressed.
 */
#include "ui/reports/reportsform.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileioobj.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "gradebook/classfile.h"
#include "gradebook/gradescales.h"
#include "reports/reportchart.h"
#include "reports/reportoutput.h"
#include "reports/reportrenderer.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/reports/reportattendancedialog.h"
#include "ui/reports/reportgriddialog.h"
#include "ui/reports/reportpreview.h"
#include "ui/reports/reporttextdialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// One entry of the Add Object list: its label, the kind it creates, and whether a Grid entry is
// created as a gradebook grid.
struct KindChoice
{
    const char* name;
    ReportKind kind;
    bool gradebook;
};
// The "Add Object" list in its order.
const KindChoice kKinds[] = {{"Text", ReportKind::Text, false},
                             {"Line", ReportKind::Line, false},
                             {"Grid", ReportKind::Grid, false},
                             {"Attendance", ReportKind::Attendance, false},
                             {"Grade Scale", ReportKind::GradeScale, false},
                             {"GradeBook", ReportKind::Grid, true},
                             {"Chart", ReportKind::Chart, false},
                             {"Student Notes", ReportKind::StudentNotes, false},
                             {"Lesson Plan", ReportKind::LessonPlan, false}};

// Maps the Data/Page box index to the stored pageLoop: index i stands for kLoops[i], in the same
// order as the box's items.
const int kLoops[] = {int(PageLoop::Students), int(PageLoop::Exams), int(PageLoop::None),
                      int(PageLoop::Teams)};

} // namespace

// Opens the last class file if one is recorded and loads; otherwise it opens the first gradebook
// in the 1-based catalogue. Refresh runs even when no class could be loaded.
TReportsForm::TReportsForm(AppContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_asks(DefaultPrintAsks(context, this))
{
    BuildWindow();
    FillClasses();
    const QString last = context.Settings().lastClassFile;
    FileIoObj& books = context.Catalogue(Category::Gbooks);
    // The ternary skips ShowClass for an empty path, so the "could not locate" message only
    // appears for a recorded path that fails.
    if (!(last.isEmpty() ? false : ShowClass(last)) && books.Count() >= 1)
        ShowClass(books.GetEntry(1).fileName);
    Refresh();
}

TReportsForm::~TReportsForm() = default;

void TReportsForm::BuildWindow()
{
    setObjectName(QStringLiteral("TReportsForm"));
    setMinimumSize(700, 500);
    auto* bar = addToolBar(QStringLiteral("Report"));
    bar->setMovable(false);
    bar->addAction(QStringLiteral("New"), this, [this] { NewReport(); });
    // Lists report names from catalogue entries 1..Count in order, and passes the chosen index on
    // to OpenReport.
    bar->addAction(QStringLiteral("Open"), this, [this] {
        FileIoObj& reports = m_context.Catalogue(Category::Reports);
        QStringList names;
        for (int i = 1; i <= reports.Count(); ++i)
            names << reports.GetEntry(i).name;
        const Prompter::FileChoice choice =
            m_context.GetPrompter().ChooseFile(QStringLiteral("Select File"), names, false);
        if (choice.kind == Prompter::FileChoice::Kind::Chosen)
            OpenReport(choice.index);
    });
    bar->addAction(QStringLiteral("Save"), this, [this] { SaveReport(); });
    bar->addSeparator();
    m_addKind = new QComboBox(bar);
    for (const KindChoice& k : kKinds)
        m_addKind->addItem(QString::fromLatin1(k.name));
    bar->addWidget(m_addKind);
    bar->addAction(QStringLiteral("Add Object"), this, [this] {
        // max guards against index -1 when the box has no current item.
        const KindChoice& k = kKinds[std::max(0, m_addKind->currentIndex())];
        AddObject(k.kind, k.gradebook);
    });
    bar->addAction(QStringLiteral("Delete Selected Object"), this, [this] {
        // After a delete, the selection falls back to the report itself.
        DeleteReportObject(m_document.Report(), m_selected);
        m_selected = 0;
        Refresh();
    });
    bar->addAction(QStringLiteral("Move Up"), this, [this] {
        // The selection follows the object only when it actually moved: moving object 3 up selects
        // 2, and at the top nothing changes.
        if (MoveReportObjectUp(m_document.Report(), m_selected))
            --m_selected;
        Refresh();
    });
    bar->addAction(QStringLiteral("Move Down"), this, [this] {
        if (MoveReportObjectDown(m_document.Report(), m_selected))
            ++m_selected;
        Refresh();
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Print This"), this, [this] { PrintThis(); });
    bar->addAction(QStringLiteral("Print Classes"), this, [this] { PrintClasses(); });
    bar->addAction(QStringLiteral("Export to PDF"), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export to PDF"), QString(),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty())
            ExportToPdf(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + ".pdf");
    });
    bar->addAction(QStringLiteral("Save as HTML"), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as HTML"), QString(),
                                                          QStringLiteral("HTML (*.html *.htm)"));
        if (!path.isEmpty())
            SaveAsHtml(path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
                               path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
                           ? path
                           : path + ".html");
    });
    bar->addAction(QStringLiteral("Close"), this, [this] { close(); });

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    m_classes = new QComboBox(central);
    m_pages = new QComboBox(central);
    auto* previous = new QPushButton(QStringLiteral("<"), central);
    auto* next = new QPushButton(QStringLiteral(">"), central);
    top->addWidget(new QLabel(QStringLiteral("Class:"), central));
    top->addWidget(m_classes, 1);
    top->addWidget(new QLabel(QStringLiteral("Page:"), central));
    top->addWidget(previous);
    top->addWidget(m_pages, 1);
    top->addWidget(next);
    outer->addLayout(top);
    // activated fires only on user choice, so setCurrentIndex inside ShowClass does not loop back
    // here. The item data is the file name FillClasses stored.
    connect(m_classes, &QComboBox::activated, this, [this](int i) {
        ShowClass(m_classes->itemData(i).toString());
        Refresh();
    });
    // The list index is 0-based and pages are 1-based; ShowPage clamps the < and > steps to the
    // valid range.
    connect(m_pages, &QComboBox::activated, this, [this](int i) { ShowPage(i + 1); });
    connect(previous, &QPushButton::clicked, this, [this] { ShowPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowPage(m_page + 1); });

    auto* split = new QSplitter(central);
    m_objects = new QListWidget(split);
    m_objects->setMaximumWidth(180);
    // Row n is object n, the same numbering as m_selected; the m_filling guard ignores the row
    // changes FillObjectList itself makes.
    connect(m_objects, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling)
            SelectObject(row); // row 0 is the report itself
    });
    auto* scroll = new QScrollArea(split);
    scroll->setWidgetResizable(true);
    m_preview = new ReportPreview(scroll);
    scroll->setWidget(m_preview);
    // Walks objects in list order and returns the 1-based position of the first whose rectangle,
    // widened by 10 pixels on each side, holds the point. An object at left 100 and width 50 is
    // hit for x from 90 to 159.
    m_preview->SetHitTest([this](QPoint p) {
        const auto& objects = m_document.Report().objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const ReportObject& o = objects[i];
            if (QRect(o.left - 10, o.top, o.width + 20, o.height).contains(p))
                return int(i + 1);
        }
        return 0;
    });
    connect(m_preview, &ReportPreview::objectClicked, this, &TReportsForm::ClickObject);

    auto* panel = new QWidget(split);
    auto* form = new QFormLayout(panel);
    m_name = new QLineEdit(panel);
    m_pageLoop = new QComboBox(panel);
    m_pageLoop->addItems({"Students", "Exams", "None", "Teams"});
    m_term = new QComboBox(panel);
    m_text = new QPlainTextEdit(panel);
    m_text->setPlaceholderText(QStringLiteral("Text with field tags, e.g. <STUDF:Name>"));
    m_edit = new QPushButton(QStringLiteral("Edit!"), panel);
    connect(m_edit, &QPushButton::clicked, this, [this] { EditSelected(); });
    m_horizontal = new QComboBox(panel);
    m_horizontal->addItems({"Class Exam", "Stud Exam", "Stud Categories"});
    m_vertical = new QComboBox(panel);
    // Changing the horizontal family refills the vertical list with that family's value names,
    // discarding the previous choice.
    connect(m_horizontal, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        m_vertical->clear();
        m_vertical->addItems(ChartValueNames(family));
    });
    m_box = new QCheckBox(QStringLiteral("Box"), panel);
    m_center = new QCheckBox(QStringLiteral("Center"), panel);
    m_caption = new QLineEdit(panel);
    auto* apply = new QPushButton(QStringLiteral("Apply"), panel);
    form->addRow(QStringLiteral("Name"), m_name);
    form->addRow(QStringLiteral("Data/Page"), m_pageLoop);
    form->addRow(QStringLiteral("Term"), m_term);
    form->addRow(QStringLiteral("Text"), m_text);
    form->addRow(m_edit);
    form->addRow(QStringLiteral("HorzData"), m_horizontal);
    form->addRow(QStringLiteral("VertData"), m_vertical);
    form->addRow(m_box);
    form->addRow(QStringLiteral("Box Caption"), m_caption);
    form->addRow(m_center);
    form->addRow(apply);
    connect(apply, &QPushButton::clicked, this, [this] {
        StoreSettings();
        Refresh();
    });
    split->setStretchFactor(1, 1);
    // Three sizes, one for each splitter pane: object list, preview and settings panel.
    split->setSizes({150, 700, 300});
    outer->addWidget(split, 1);
    setCentralWidget(central);
}

void TReportsForm::FillClasses()
{
    m_classes->clear();
    FileIoObj& books = m_context.Catalogue(Category::Gbooks);
    for (int i = 1; i <= books.Count(); ++i) {
        const CatalogueEntry entry = books.GetEntry(i);
        // Item text is the catalogue name and item data the file name, which ShowClass finds with
        // findData.
        m_classes->addItem(entry.name, entry.fileName);
    }
}

bool TReportsForm::ShowClass(const QString& path)
{
    // Loads into a temporary so a failed load leaves the current class, path and page untouched.
    classtype doc;
    if (!LoadClass(doc, path, false, m_context).Ok()) {
        Inform(QStringLiteral("Error: Could not locate ") + path);
        return false;
    }
    m_class = std::move(doc);
    m_classPath = path;
    m_context.Settings().lastClassFile = path;
    m_page = 1;
    // Clears each object's stored widths before the next render.
    for (ReportObject& o : m_document.Report().objects)
        o.ForgetWidths();
    // Keeps the class box in step when the class arrived another way, such as from the
    // constructor; a path missing from the catalogue leaves the box as it was.
    const int index = m_classes->findData(path);
    if (index >= 0)
        m_classes->setCurrentIndex(index);
    return true;
}

void TReportsForm::FillPages()
{
    m_filling = true;
    m_pages->clear();
    // One entry per renderer page named by PageName, or none without a renderer.
    for (int p = 1; p <= (m_renderer ? m_renderer->PageCount() : 0); ++p)
        m_pages->addItem(m_renderer->PageName(p));
    // The list is hidden for reports with no page loop, and m_page - 1 becomes current.
    m_pages->setVisible(m_document.Report().Loop() != PageLoop::None);
    m_pages->setCurrentIndex(m_page - 1);
    m_filling = false;
}

void TReportsForm::ShowPage(int page)
{
    // Counts at least one page even when the renderer reports none, so m_page stays at least 1:
    // page 0 becomes 1, and page 9 of 4 becomes 4.
    const int pages = m_renderer ? std::max(1, m_renderer->PageCount()) : 1;
    m_page = std::clamp(page, 1, pages);
    for (ReportObject& o : m_document.Report().objects)
        o.ForgetWidths();
    Refresh();
}

void TReportsForm::FillObjectList()
{
    m_filling = true;
    m_objects->clear();
    // Row 0 shows the report's name, then one row per object in order, and the selection row is
    // restored while m_filling blocks the change handler.
    m_objects->addItem(m_document.DisplayName());
    for (const ReportObject& o : m_document.Report().objects)
        m_objects->addItem(ObjectListName(o));
    m_objects->setCurrentRow(m_selected);
    m_filling = false;
}

void TReportsForm::Refresh()
{
    setWindowTitle(QStringLiteral("Report - ") + m_document.DisplayName());
    // Sets the selected flag on the selected object only, so the renderer can mark it.
    for (size_t i = 0; i < m_document.Report().objects.size(); ++i)
        m_document.Report().objects[i].selected = int(i + 1) == m_selected;
    // A fresh renderer over the current report and class sharing m_lessons as cache. It must exist
    // before FillPages asks it for pages and before the preview gets its pointer. Replacing it
    // here releases the previous one, whose pointer the preview drops in the Show call below.
    m_renderer = std::make_unique<ReportRenderer>(m_document.Report(), m_class, m_context);
    m_renderer->SetLessonCache(&m_lessons);
    FillObjectList();
    FillPages();
    LoadSettings();
    m_preview->Show(m_renderer.get(), m_page);
}

void TReportsForm::LoadSettings()
{
    m_filling = true;
    const ReportType& r = m_document.Report();
    // Any selection outside 1..object count shows the report's page object.
    const bool page = m_selected < 1 || m_selected > int(r.objects.size());
    const ReportObject& o = page ? r.page : r.objects[size_t(m_selected - 1)];
    const ReportKind kind = page ? ReportKind::Page : o.Kind();
    // Name, Data/Page and Term are editable only for the page.
    m_name->setEnabled(page);
    m_name->setText(m_document.DisplayName());
    m_pageLoop->setEnabled(page);
    m_pageLoop->setCurrentIndex(
        int(std::find(std::begin(kLoops), std::end(kLoops), r.pageLoop) - std::begin(kLoops)) % 4);
    m_term->clear();
    m_term->addItem(QStringLiteral("All"));
    for (const TermType& t : m_class.terms)
        m_term->addItem(t.name);
    // Index 0 is All and index t is the class's term t; a reportTerm past the class's terms is
    // clamped to the last one.
    m_term->setCurrentIndex(std::clamp(r.reportTerm, 0, m_term->count() - 1));
    m_term->setEnabled(page);
    const bool hasText =
        kind == ReportKind::Text || kind == ReportKind::Chart || kind == ReportKind::StudentNotes;
    m_text->setEnabled(hasText);
    // The text box shows noneCaption for Student Notes, the text for Text and Chart, and is empty
    // for other kinds.
    m_text->setPlainText(kind == ReportKind::StudentNotes ? o.noneCaption : hasText ? o.text : QString());
    // Enabled for exactly the kinds that have a dialog in EditObject.
    m_edit->setEnabled(kind == ReportKind::Text || kind == ReportKind::Attendance ||
                       (kind == ReportKind::Grid && !o.gradebookGrid));
    m_horizontal->setEnabled(kind == ReportKind::Chart);
    m_vertical->setEnabled(kind == ReportKind::Chart);
    if (kind == ReportKind::Chart) {
        // An empty horizontalData shows Class Exam. The vertical list is refilled for that family
        // before the stored vertical choice is set, so the choice can be found.
        m_horizontal->setCurrentText(o.horizontalData.isEmpty() ? QStringLiteral("Class Exam")
                                                                : o.horizontalData);
        m_vertical->clear();
        m_vertical->addItems(ChartValueNames(m_horizontal->currentText()));
        m_vertical->setCurrentText(o.verticalData);
    }
    m_box->setChecked(o.box);
    m_caption->setText(o.boxCaption);
    m_center->setChecked(o.center);
    m_center->setEnabled(!page);
    m_filling = false;
}

void TReportsForm::StoreSettings()
{
    ReportType& r = m_document.Report();
    // Writes the panel into the selected object, or into the page object when the selection is out
    // of range.
    const bool page = m_selected < 1 || m_selected > int(r.objects.size());
    ReportObject& o = page ? r.page : r.objects[size_t(m_selected - 1)];
    o.box = m_box->isChecked();
    o.boxCaption = m_caption->text();
    if (page) {
        // A blank or whitespace-only name falls back to kReportNoName; otherwise the untrimmed
        // text is kept.
        m_document.SetDisplayName(m_name->text().trimmed().isEmpty() ? kReportNoName : m_name->text());
        r.pageLoop = kLoops[std::clamp(m_pageLoop->currentIndex(), 0, 3)];
        r.reportTerm = std::max(0, m_term->currentIndex());
        // A changed page loop or term can change the page count, so the view restarts at page 1;
        // the page branch returns before center and text, which apply only to objects.
        m_page = 1;
        return;
    }
    o.center = m_center->isChecked();
    switch (o.Kind()) {
    case ReportKind::Text:
        // Text objects store line breaks as CR LF, so "a\nb" is stored as "a\r\nb".
        o.text = m_text->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        break;
    case ReportKind::StudentNotes:
        o.noneCaption = m_text->toPlainText();
        break;
    case ReportKind::Chart:
        o.text = m_text->toPlainText();
        o.horizontalData = m_horizontal->currentText();
        o.verticalData = m_vertical->currentText();
        break;
    default:
        break;
    }
}

void TReportsForm::AddObject(ReportKind kind, bool gradebook)
{
    const ScaleSet& scales = GradeScales(m_context);
    // Grid entries come from NewGridObject; other kinds get today's stamp and the first grade
    // scale's name.
    ReportObject o = kind == ReportKind::Grid
                         ? NewGridObject(gradebook)
                         : NewReportObject(kind, TodayStamp(m_context), scales.FirstScaleName());
    // The new object passes through its edit dialog first; cancelling adds nothing.
    if (!EditObject(o))
        return;
    int position = 0;
    if (const Status status = AddReportObject(m_document.Report(), std::move(o), &position); !status) {
        Inform(status.Error());
        return;
    }
    // AddReportObject reports where it placed the object, and that position becomes the selection.
    m_selected = position;
    Refresh();
}

void TReportsForm::SelectObject(int position)
{
    m_selected = std::clamp(position, 0, int(m_document.Report().objects.size()));
    Refresh();
}

void TReportsForm::ClickObject(int position)
{
    // A second click on the already selected object opens its editor; any other click, including
    // on empty space (0), just selects.
    if (position > 0 && position == m_selected)
        EditSelected();
    else
        SelectObject(position);
}

bool TReportsForm::EditSelected()
{
    auto& objects = m_document.Report().objects;
    if (m_selected < 1 || m_selected > int(objects.size()))
        return false;
    ReportObject& o = objects[size_t(m_selected - 1)];
    const bool hasDialog = o.Kind() == ReportKind::Text || o.Kind() == ReportKind::Attendance ||
                           (o.Kind() == ReportKind::Grid && !o.gradebookGrid);
    // Kinds without a dialog, and a cancelled dialog, return false without refreshing.
    if (!hasDialog || !EditObject(o))
        return false;
    Refresh();
    return true;
}

bool TReportsForm::EditObject(ReportObject& o)
{
    // Each dialog changes the object only when accepted. Kinds without a dialog, gradebook grids
    // included, count as accepted, which lets AddObject add them straight away.
    switch (o.Kind()) {
    case ReportKind::Text: {
        TEditReportTextObject dialog(m_class, m_context.Settings(), m_context.Today(), o.text, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        o.text = dialog.Text();
        return true;
    }
    case ReportKind::Grid: {
        if (o.gradebookGrid)
            return true;
        TEditReportGridObject dialog(m_context, m_class, o, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        dialog.Apply(o);
        return true;
    }
    case ReportKind::Attendance: {
        TEditReportAttndObject dialog(m_class, o.attendanceCodes, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        o.attendanceCodes = dialog.Codes();
        return true;
    }
    default:
        return true;
    }
}

// Returns true when it is fine to go on: nothing is modified, the user answers No, or answers Yes
// and the save succeeds. Cancel or a failed save returns false.
bool TReportsForm::AskToSave()
{
    if (!m_document.IsModified())
        return true;
    switch (m_context.GetPrompter().AskYesNoCancel(
        QStringLiteral("Do you want to save the changes you made to ") + m_document.DisplayName() +
        QStringLiteral("?"))) {
    case Prompter::Answer::Yes:
        return SaveReport();
    case Prompter::Answer::No:
        return true;
    default:
        return false;
    }
}

bool TReportsForm::NewReport()
{
    if (!AskToSave())
        return false;
    m_document.New();
    m_selected = 0;
    m_page = 1;
    Refresh();
    return true;
}

bool TReportsForm::OpenReport(int catalogueIndex)
{
    if (!AskToSave())
        return false;
    // A failed load is reported. The view is still reset if the document's catalogue index already
    // equals the requested one; otherwise the method returns false without refreshing.
    if (const Status status = m_document.LoadCatalogued(m_context, catalogueIndex); !status) {
        Inform(status.Error());
        if (m_document.CatalogueIndex() != catalogueIndex)
            return false;
    }
    m_selected = 0;
    m_page = 1;
    Refresh();
    return true;
}

bool TReportsForm::SaveReport()
{
    if (const Status status = m_document.Save(m_context); !status) {
        Inform(CouldNotWriteMessage(m_document.Path(), status));
        return false;
    }
    Refresh();
    return true;
}

bool TReportsForm::PrintThis()
{
    statusBar()->showMessage(QStringLiteral("Printing..."));
    // Only the page showing now is printed, captured before the print dialog. The job draws
    // through its own renderer on the target device, and failing to begin or end painting marks it
    // failed.
    const int page = m_page;
    const bool printed = m_asks.print(false, false, [&](const PrintTarget& target) {
        PrintJobResult result;
        QPainter painter;
        if (!painter.begin(target.device)) {
            result.outcome = PrintJobResult::Failed;
            return result;
        }
        ReportRenderer renderer(m_document.Report(), m_class, m_context);
        renderer.SetLessonCache(&m_lessons);
        renderer.DrawPrinted(painter, *target.device, page);
        result.outcome = painter.end() ? PrintJobResult::Printed : PrintJobResult::Failed;
        return result;
    });
    statusBar()->clearMessage();
    Refresh();
    return printed;
}

int TReportsForm::PrintClasses()
{
    const QStringList files = m_asks.classes(QString());
    if (files.isEmpty())
        return 0;
    const FileIoObj& books = m_context.Catalogue(Category::Gbooks);
    std::vector<ReportClass> classes;
    // Each chosen file is labelled with its catalogue name, or with its base file name when the
    // catalogue lacks it.
    for (const QString& file : files) {
        const int index = books.FindByFile(file);
        classes.push_back(
            {index >= 1 ? books.GetEntry(index).name : QFileInfo(file).completeBaseName(), file});
    }
    statusBar()->showMessage(QStringLiteral("Printing..."));
    int pages = 0;
    QStringList messages;
    // PrintReportClasses returns the printed page count; 0 is reported as Nothing. pages stays 0
    // if the job never runs, and collected messages are shown only after printing ends.
    m_asks.print(false, false, [&](const PrintTarget& target) {
        pages =
            PrintReportClasses(m_context, m_document.Report(), classes, *target.device, messages, &m_lessons);
        PrintJobResult result;
        result.outcome = pages > 0 ? PrintJobResult::Printed : PrintJobResult::Nothing;
        return result;
    });
    statusBar()->clearMessage();
    for (const QString& message : messages)
        Inform(message);
    Refresh();
    return pages;
}

bool TReportsForm::ExportToPdf(const QString& path)
{
    // Exports the report for the current class through the shared lesson cache; errors are shown
    // and return false.
    if (const Status status = ExportReportToPdf(m_context, m_document.Report(), m_class, path, &m_lessons);
        !status) {
        Inform(status.Error());
        return false;
    }
    Refresh();
    return true;
}

bool TReportsForm::SaveAsHtml(const QString& path)
{
    if (const Status status = SaveReportAsHtml(m_context, m_document.Report(), m_class,
                                               m_document.DisplayName(), path, &m_lessons);
        !status) {
        Inform(CouldNotWriteMessage(path, status));
        return false;
    }
    Refresh();
    return true;
}

void TReportsForm::Inform(const QString& text)
{
    m_context.GetPrompter().Inform(text);
}

void TReportsForm::closeEvent(QCloseEvent* event)
{
    if (!AskToSave()) {
        event->ignore();
        return;
    }
    event->accept();
}

void RegisterReports(AppContext& context, QWidget* owner)
{
    // One shared window per registration. The QPointer turns null when the window is destroyed, so
    // the next request builds a new one.
    auto form = std::make_shared<QPointer<TReportsForm>>();
    auto open = [form, owner](AppContext& ctx) -> TReportsForm* {
        if (!*form)
            *form = new TReportsForm(ctx, owner);
        (*form)->setWindowFlag(Qt::Window);
        return *form;
    };
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    dispatch.Handle<NewReportRequest>([open](AppContext& ctx, const NewReportRequest&, QWidget*) {
        FeatureResult result;
        TReportsForm* window = open(ctx);
        result.done = window->NewReport();
        window->show();
        result.editor = window;
        return result;
    });
    dispatch.Handle<OpenReportRequest>([open](AppContext& ctx, const OpenReportRequest& request, QWidget*) {
        FeatureResult result;
        TReportsForm* window = open(ctx);
        int index = request.catalogueIndex;
        // A request without a catalogue index is resolved by file path. An unknown path leaves
        // index below 1, so nothing is opened, but the window is still shown.
        if (index < 1)
            index = ctx.Catalogue(Category::Reports).FindByFile(request.path);
        result.done = index >= 1 && window->OpenReport(index);
        window->show();
        result.editor = window;
        return result;
    });
}
