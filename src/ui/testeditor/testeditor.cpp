/*
 * Implements the test editor window, which works on the current test and document held by the
 * AppContext, including the selection stored in the test itself. The constructor builds the
 * command actions and then the menus, buttons and page view from them. Refresh lays the whole test
 * out again into a TestLayout that the view paints through PaintPage, while ShowSelection only
 * pushes selection and import marks into the existing layout. Editing commands finish in Edited,
 * which refreshes and writes the auto-save file. Import mode reuses the same class as a modal
 * question picker that RunImport drives with a nested event loop.
 */
#include "ui/testeditor/testeditor.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "examlayout/missingpuzzles.h"
#include "examlayout/testlayout.h"
#include "exams/testoperations.h"
#include "exams/testpoints.h"
#include "exams/testshuffle.h"
#include "exams/teststate.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/questioneditor/questioneditor.h"
#include "ui/testeditor/databankimport.h"
#include "ui/testeditor/testoptionsdialog.h"
#include "ui/testeditor/testpageview.h"
#include "ui/widgets/randomizedialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressDialog>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The default SaveAsChooser, installed by the constructor and replaceable through
// SetSaveAsChooser; it yields the chosen path, or an empty string when the dialog is cancelled.
QString DefaultSaveAs(QWidget* parent, const QString& startPath)
{
    // The editor asks about over-writing itself, in its own words.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save Test As"), startPath,
                                        QStringLiteral("Tests (*.tst);;All Files (*)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace

TEditTest::TEditTest(AppContext& context, TestEditorMode mode, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_context(context), m_mode(mode), m_chooseSaveAs(DefaultSaveAs)
{
    setObjectName(mode == TestEditorMode::Editing ? QStringLiteral("TEditTest")
                                                  : QStringLiteral("TEditTestImport"));
    // BuildActions must run first: BuildWindow fetches actions through Action(), whose map::at
    // throws for a command that has not been added yet.
    BuildActions();
    BuildWindow();
    resize(1180, 800);
}

TEditTest::~TEditTest() = default;

// Creates an action owned by the window and records it under its command; an empty key leaves it
// without a shortcut, and a null slot leaves the triggered signal for the caller to connect, as
// BuildWindow does for the zoom actions. Adding the same command twice would replace the map
// entry.
QAction* TEditTest::AddAction(Command command, const QString& text, const QString& objectName,
                              const QKeySequence& key, void (TEditTest::*slot)())
{
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    // Added to the window itself so its shortcut works even in import mode, where no menu holds
    // the action.
    addAction(action);
    m_actions[command] = action;
    return action;
}

void TEditTest::BuildActions()
{
    AddAction(Command::AddSection, QStringLiteral("Add Section"), QStringLiteral("addSection"), {},
              &TEditTest::AddSection);
    AddAction(Command::AddQuestion, QStringLiteral("Add ?"), QStringLiteral("addQuestion"), Qt::Key_Insert,
              &TEditTest::AddQuestion);
    AddAction(Command::CreateCrossword, QStringLiteral("Create Crossword Question"),
              QStringLiteral("createCrossword"), {}, &TEditTest::CreateCrossword);
    AddAction(Command::Edit, QStringLiteral("Edit"), QStringLiteral("edit"), {}, &TEditTest::EditSelected);
    AddAction(Command::Delete, QStringLiteral("Del"), QStringLiteral("delete"), QKeySequence::Delete,
              &TEditTest::DeleteSelected);
    AddAction(Command::UndoDelete, QStringLiteral("Undo Delete"), QStringLiteral("undoDelete"),
              QKeySequence::Undo, &TEditTest::UndoDelete);
    AddAction(Command::MoveUp, QStringLiteral("Move Up"), QStringLiteral("moveUp"),
              QKeySequence(Qt::CTRL | Qt::Key_Up), &TEditTest::MoveUp);
    AddAction(Command::MoveDown, QStringLiteral("Move Down"), QStringLiteral("moveDown"),
              QKeySequence(Qt::CTRL | Qt::Key_Down), &TEditTest::MoveDown);
    AddAction(Command::TestOptions, QStringLiteral("Test Options"), QStringLiteral("testOptions"), {},
              &TEditTest::ShowTestOptions);
    AddAction(Command::Randomize, QStringLiteral("Randomize"), QStringLiteral("randomize"), {},
              &TEditTest::RandomizeTest);
    AddAction(Command::Post, QStringLiteral("Post"), QStringLiteral("post"), {}, &TEditTest::PostTest);
    AddAction(Command::Print, QStringLiteral("  Print"), QStringLiteral("print"), QKeySequence::Print,
              &TEditTest::PrintTest);
    AddAction(Command::ImportFromDatabank, QStringLiteral("Import Questions From Databank"),
              QStringLiteral("importFromDatabank"), {}, &TEditTest::ImportFromDatabank);
    AddAction(Command::AddToGradebook, QStringLiteral("Add this exam to Gradebook"),
              QStringLiteral("addToGradebook"), {}, &TEditTest::AddToGradebook);
    AddAction(Command::Ok, QStringLiteral("OK"), QStringLiteral("ok"), {}, &TEditTest::CloseWithOk);
    AddAction(Command::Cancel, QStringLiteral("Cancel"), QStringLiteral("cancel"), {},
              &TEditTest::CloseWithCancel);
    AddAction(Command::New, QStringLiteral("&New Test"), QStringLiteral("new"), QKeySequence::New,
              &TEditTest::NewCommand);
    AddAction(Command::Open, QStringLiteral("&Open Test..."), QStringLiteral("open"), QKeySequence::Open,
              &TEditTest::OpenCommand);
    AddAction(Command::Save, QStringLiteral("&Save"), QStringLiteral("save"), QKeySequence::Save,
              &TEditTest::SaveCommand);
    AddAction(Command::SaveAs, QStringLiteral("Save &As..."), QStringLiteral("saveAs"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TEditTest::SaveAsCommand);
    // The arrow keys move the selection through the page; Enter opens the
    // selected item's editor.
    QAction* previous = AddAction(Command::PreviousItem, QStringLiteral("Previous Item"),
                                  QStringLiteral("previousItem"), Qt::Key_Up, &TEditTest::PreviousItem);
    // setShortcuts replaces the single key given to AddAction, so both Up and Left step back; Down
    // and Right, and Return and Enter, are paired the same way below.
    previous->setShortcuts({QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Left)});
    QAction* next = AddAction(Command::NextItem, QStringLiteral("Next Item"), QStringLiteral("nextItem"),
                              Qt::Key_Down, &TEditTest::NextItem);
    next->setShortcuts({QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Right)});
    QAction* open = AddAction(Command::OpenItem, QStringLiteral("Open Item"), QStringLiteral("openItem"),
                              Qt::Key_Return, &TEditTest::OpenSelectedItem);
    open->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // No slot here: BuildWindow connects both zoom actions straight to the page view. Ctrl+= is
    // added beside the standard zoom-in keys.
    QAction* zoomIn = AddAction(Command::ZoomIn, QStringLiteral("Zoom &In"), QStringLiteral("zoomIn"),
                                QKeySequence::ZoomIn, nullptr);
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    AddAction(Command::ZoomOut, QStringLiteral("Zoom &Out"), QStringLiteral("zoomOut"), QKeySequence::ZoomOut,
              nullptr);
}

void TEditTest::BuildWindow()
{
    // The view holds no test data; it calls back into PaintPage for each page, which draws nothing
    // until Refresh has made a layout.
    m_view = new TestPageView(this);
    m_view->SetPagePainter([this](QPainter& painter, int page) { PaintPage(painter, page); });
    connect(m_view, &TestPageView::PagePressed, this, &TEditTest::PagePressed);
    connect(Action(Command::ZoomIn), &QAction::triggered, m_view, &TestPageView::ZoomIn);
    connect(Action(Command::ZoomOut), &QAction::triggered, m_view, &TestPageView::ZoomOut);

    // Only the editing mode gets a menu bar; the import picker is driven by its buttons and the
    // shortcuts on the window.
    const bool editing = m_mode == TestEditorMode::Editing;
    if (editing) {
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        for (Command c : {Command::New, Command::Open, Command::Save, Command::SaveAs})
            file->addAction(Action(c));
        file->addSeparator();
        file->addAction(Action(Command::Print));
        QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        for (Command c :
             {Command::UndoDelete, Command::AddSection, Command::AddQuestion, Command::CreateCrossword,
              Command::Edit, Command::Delete, Command::MoveUp, Command::MoveDown})
            edit->addAction(Action(c));
        QMenu* test = menuBar()->addMenu(QStringLiteral("&Test"));
        for (Command c : {Command::TestOptions, Command::Randomize, Command::ImportFromDatabank,
                          Command::Post, Command::AddToGradebook})
            test->addAction(Action(c));
        QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
        view->addAction(Action(Command::ZoomIn));
        view->addAction(Action(Command::ZoomOut));
    }

    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    auto* buttons = new QVBoxLayout;
    // setDefaultAction ties the button's text, enabled state and click to the action, so enabling
    // or disabling a command also does it to its button. The object name is the action's plus
    // "Button", e.g. "addSection" becomes "addSectionButton".
    auto addButton = [this, buttons](Command command) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(Action(command));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName(Action(command)->objectName() + QStringLiteral("Button"));
        buttons->addWidget(button);
    };
    if (editing) {
        for (Command c : {Command::AddSection, Command::AddQuestion, Command::CreateCrossword, Command::Edit,
                          Command::Delete, Command::UndoDelete, Command::MoveUp, Command::MoveDown})
            addButton(c);
        buttons->addSpacing(12);
        for (Command c : {Command::TestOptions, Command::Randomize, Command::Post, Command::Print,
                          Command::ImportFromDatabank, Command::AddToGradebook})
            addButton(c);
    } else {
        // In import mode every action except OK, Cancel, item navigation, opening an item and zoom
        // is disabled, which also silences its shortcut; UpdateCommands returns early in this
        // mode, so they stay disabled.
        for (auto& [command, action] : m_actions)
            if (command != Command::Ok && command != Command::Cancel && command != Command::PreviousItem &&
                command != Command::NextItem && command != Command::OpenItem && command != Command::ZoomIn &&
                command != Command::ZoomOut)
                action->setEnabled(false);
    }
    // The stretch pushes the points label and the OK and Cancel buttons to the bottom of the side
    // column in both modes.
    buttons->addStretch(1);
    m_points = new QLabel(this);
    m_points->setObjectName(QStringLiteral("testPoints"));
    buttons->addWidget(m_points);
    addButton(Command::Ok);
    addButton(Command::Cancel);
    auto* side = new QWidget(this);
    side->setLayout(buttons);
    // The side column has a fixed width; the page view takes the rest of the row through its
    // stretch factor of 1.
    side->setFixedWidth(250);
    columns->addWidget(side);
    columns->addWidget(m_view, 1);
    setCentralWidget(central);
}

void TEditTest::Refresh()
{
    LayoutOptions options;
    options.target = LayoutTarget::Screen;
    options.importMode = m_mode == TestEditorMode::Import;
    // Puzzles are built before the layout so the new layout can show them. The width is in pixels
    // at 96 per inch; e.g. a page 8.5 inches wide gives 816.
    BuildMissingPuzzles(options.pageInches.width() * 96);
    const testtype& test = CurrentTest(m_context);
    // Each call makes a new layout and drops the old one; the view is told only the page size and
    // count.
    m_layout = std::make_unique<TestLayout>(test, options);
    m_view->SetPages(m_layout->PageSizePx(), m_layout->PageCount());
    const QString name = test.TestName.isEmpty() ? QStringLiteral("No Name") : test.TestName;
    setWindowTitle(QStringLiteral("Edit Test - ") + name);
    m_points->setText(QStringLiteral("Test Points: ") + FloatToText2(TestPoints(test)));
    // Called last so the selection and import marks go onto the layout just built.
    ShowSelection();
}

// The progress box is created only when the first question needs building, so nothing appears when
// no puzzle is missing. It is window modal, shows at once, has no cancel button, and its 0 to 0
// range gives a busy indicator.
void TEditTest::BuildMissingPuzzles(double pageWidth)
{
    // The status box stays up while one question after another is built.
    std::unique_ptr<QProgressDialog> status;
    const QStringList failures = ::BuildMissingPuzzles(
        m_context, CurrentTest(m_context), pageWidth, [&](const questiontype& question) {
            if (!status) {
                status = std::make_unique<QProgressDialog>(QStringLiteral("Please wait..."), QString(), 0, 0,
                                                           this);
                status->setWindowModality(Qt::WindowModal);
                status->setMinimumDuration(0);
                status->setAutoClose(false);
                status->setAutoReset(false);
            }
            status->setWindowTitle(question.QT == kWordFind ? QStringLiteral("Creating Word Find")
                                                            : QStringLiteral("Creating Crossword"));
            status->show();
            // Lets the box repaint between questions while keeping user input out of the build.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // The box is closed before any failure is reported, so each message from Prompter::Inform is
    // not shown under it.
    status.reset();
    for (const QString& failure : failures)
        m_context.GetPrompter().Inform(failure);
}

// The selection is read back from the test itself. The layout check covers calls made before the
// first Refresh; the view scrolls only when the layout placed the item on a page (page >= 0).
void TEditTest::ShowSelection()
{
    const testtype& test = CurrentTest(m_context);
    const TestItem selected = SelectedItem(test);
    if (m_layout) {
        m_layout->SetSelection(selected);
        // The marks are drawn by the layout, so each question's mark is copied onto it again;
        // sections are not passed here.
        if (m_mode == TestEditorMode::Import)
            for (const TestItem& item : TestItems(test))
                if (item.kind == TestItem::Kind::Question)
                    m_layout->SetImportMarked(item, IsMarked(test, item));
        if (const ItemPlace place = m_layout->ItemRect(selected); place.page >= 0)
            m_view->EnsureVisible(place.page, place.rect);
    }
    UpdateCommands();
    m_view->viewport()->update();
}

// Add Question and Create Crossword need at least one section. Edit, Delete and the moves need a
// section or question selected; a selected header does not count. Undo Delete is shown and enabled
// only while the document holds an undo copy.
void TEditTest::UpdateCommands()
{
    if (m_mode != TestEditorMode::Editing)
        return;
    const testtype& test = CurrentTest(m_context);
    const TestItem selected = SelectedItem(test);
    const bool itemSelected =
        selected.kind == TestItem::Kind::Section || selected.kind == TestItem::Kind::Question;
    const bool hasSection = test.SectionCount() > 0;
    Action(Command::AddQuestion)->setEnabled(hasSection);
    Action(Command::CreateCrossword)->setEnabled(hasSection);
    for (Command c : {Command::Edit, Command::Delete, Command::MoveUp, Command::MoveDown})
        Action(c)->setEnabled(itemSelected);
    const bool undo = CurrentTestDocument(m_context).HasUndo();
    Action(Command::UndoDelete)->setVisible(undo);
    Action(Command::UndoDelete)->setEnabled(undo);
}

void TEditTest::Edited()
{
    Refresh();
    AutoSave();
}

// The selection.

void TEditTest::SelectItem(const TestItem& item)
{
    testtype& test = CurrentTest(m_context);
    // Clears any earlier selection, with import mode passed through, before the one item is set.
    ClearSelection(test, false, m_mode == TestEditorMode::Import);
    SetSelected(test, item, true);
    ShowSelection();
}

void TEditTest::ClickItem(const TestItem& item)
{
    testtype& test = CurrentTest(m_context);
    // Import mode: a click on empty page or on the header only clears the selection. Anything else
    // has its mark toggled and becomes the selection.
    if (m_mode == TestEditorMode::Import) {
        ClearSelection(test, true, true);
        if (item.IsNone() || item.kind == TestItem::Kind::Header) {
            ShowSelection();
            return;
        }
        const bool marked = !IsMarked(test, item);
        SetMarked(test, item, marked);
        // A section's mark takes its questions with it.
        if (item.kind == TestItem::Kind::Section)
            for (int q = 1; q <= QuestionCount(test, item.section); ++q)
                SetMarked(test, TestItem::Question(item.section, q), marked);
        SetSelected(test, item, true);
        ShowSelection();
        return;
    }
    // The previous selection is remembered as marked: clicking it again
    // opens its editor.
    ClearSelection(test, true, false);
    // IsMarked is checked after the clear, which records the previous selection as marked, so only
    // a second click on the same item opens its editor. The editor opens after ShowSelection so
    // the page already shows the selection.
    const bool again = !item.IsNone() && IsMarked(test, item);
    SetSelected(test, item, true);
    ShowSelection();
    if (again)
        OpenItemEditor(item);
}

void TEditTest::MoveSelection(int step)
{
    const testtype& test = CurrentTest(m_context);
    const std::vector<TestItem> items = TestItems(test);
    const TestItem selected = SelectedItem(test);
    // When the selection appears more than once, the last match wins.
    int at = -1;
    for (int i = 0; i < int(items.size()); ++i)
        if (items[size_t(i)] == selected)
            at = i;
    // With no selection, a step forward picks the first item and a step back the last. Otherwise
    // the index is clamped, e.g. with 5 items at index 4, a step of +1 gives clamp(5, 0, 4) = 4
    // and the selection stays put.
    const int next =
        at < 0 ? (step > 0 ? 0 : int(items.size()) - 1) : std::clamp(at + step, 0, int(items.size()) - 1);
    SelectItem(items[size_t(next)]);
}

void TEditTest::PreviousItem()
{
    MoveSelection(-1);
}

void TEditTest::NextItem()
{
    MoveSelection(1);
}

void TEditTest::OpenSelectedItem()
{
    const TestItem selected = SelectedItem(CurrentTest(m_context));
    // In import mode Enter acts as a click on the selected item and toggles its mark; in editing
    // mode it opens the editor of any selected item.
    if (m_mode == TestEditorMode::Import)
        ClickItem(selected);
    else if (!selected.IsNone())
        OpenItemEditor(selected);
}

void TEditTest::OpenItemEditor(const TestItem& item)
{
    switch (item.kind) {
    case TestItem::Kind::Header:
        ShowTestOptions();
        break;
    case TestItem::Kind::Section:
        // Edited runs only when the editor reports a stored change, so a cancelled edit neither
        // lays out again nor writes the auto-save file. The header goes to the options dialog,
        // which does its own Edited.
        if (EditSection(m_context, CurrentTestDocument(m_context), item.section, this) == EditOutcome::Stored)
            Edited();
        break;
    case TestItem::Kind::Question:
        if (EditQuestion(m_context, CurrentTestDocument(m_context),
                         QuestionPosition::Existing(item.section, item.question),
                         this) == EditOutcome::Stored)
            Edited();
        break;
    case TestItem::Kind::None:
        break;
    }
}

void TEditTest::PagePressed(int page, const QPointF& point)
{
    ClickItem(HitTest(page, point));
}

TestItem TEditTest::HitTest(int page, const QPointF& point) const
{
    // Without a layout yet, a click yields a default TestItem.
    return m_layout ? m_layout->HitTest(page, point) : TestItem{};
}

void TEditTest::PaintPage(QPainter& painter, int page)
{
    if (m_layout)
        m_layout->DrawPage(painter, page);
}

// The editing commands.

void TEditTest::AddSection()
{
    // Passes 0 as the section, where OpenItemEditor passes the selected item's section number.
    if (EditSection(m_context, CurrentTestDocument(m_context), 0, this) == EditOutcome::Stored)
        Edited();
}

void TEditTest::AddNewQuestion(int kind)
{
    TestDocument& document = CurrentTestDocument(m_context);
    // A test without sections gets no question; UpdateCommands also disables both commands that
    // lead here in that case.
    if (document.Test().SectionCount() == 0)
        return;
    // Into the section of the selection, else the last one.
    if (EditQuestion(m_context, document, QuestionPosition::New(0, kind), this) == EditOutcome::Stored)
        Edited();
}

void TEditTest::AddQuestion()
{
    AddNewQuestion(kMultipleChoice);
}

void TEditTest::CreateCrossword()
{
    AddNewQuestion(kCrossword);
}

void TEditTest::EditSelected()
{
    const TestItem selected = SelectedItem(CurrentTest(m_context));
    if (selected.kind == TestItem::Kind::Section || selected.kind == TestItem::Kind::Question)
        OpenItemEditor(selected);
}

void TEditTest::DeleteSelected()
{
    TestDocument& document = CurrentTestDocument(m_context);
    const TestItem selected = SelectedItem(document.Test());
    if (selected.kind == TestItem::Kind::Section) {
        // Deleting a section asks first, defaulting to No. A question is deleted without asking,
        // and a header or no selection does nothing.
        if (!m_context.GetPrompter().AskYesNoDefaultNo(
                QStringLiteral("Are you sure you want to delete this section?  If you answer YES, all the "
                               "questions in the section will be DELETE as well.")))
            return;
    } else if (selected.kind != TestItem::Kind::Question) {
        return;
    }
    // Edited then re-runs UpdateCommands, which shows Undo Delete while the document holds an undo
    // copy.
    document.DeleteSelected(true);
    Edited();
}

void TEditTest::UndoDelete()
{
    TestDocument& document = CurrentTestDocument(m_context);
    // Does nothing when there is no undo copy to restore.
    if (!document.HasUndo())
        return;
    document.RestoreUndo();
    Edited();
}

void TEditTest::MoveUp()
{
    TestDocument& document = CurrentTestDocument(m_context);
    // The undo copy is dropped before the move, so Undo Delete disappears after any move. Only
    // Refresh follows, so a move by itself does not write the auto-save file.
    document.DiscardUndo();
    MoveSelectionUp(document.Test());
    Refresh();
}

void TEditTest::MoveDown()
{
    TestDocument& document = CurrentTestDocument(m_context);
    document.DiscardUndo();
    MoveSelectionDown(document.Test());
    Refresh();
}

// Runs the test options dialog, with newTest passed to it; an accepted dialog counts as an edit,
// and the result tells the caller whether it was accepted.
bool TEditTest::ShowOptionsDialog(bool newTest)
{
    TestOptionsDialog dialog(m_context, newTest, this);
    const bool stored = dialog.exec() == QDialog::Accepted;
    if (stored)
        Edited();
    return stored;
}

void TEditTest::ShowTestOptions()
{
    ShowOptionsDialog(false);
}

void TEditTest::RandomizeTest()
{
    RandomizeDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the teacher's choice about multiple choice questions is passed on; the change then goes
    // through Edited like any other edit.
    RandomizeChoices(m_context, CurrentTest(m_context), dialog.IncludeMultipleChoice());
    Edited();
}

void TEditTest::PostTest()
{
    // Posting stops when the save question is cancelled or fails. The auto-save is then written,
    // and the request carries the document's path and catalogue index.
    if (!AskToSaveChanges())
        return;
    AutoSave();
    const TestDocument& document = CurrentTestDocument(m_context);
    FeatureDispatch::Of(m_context).Run(m_context, PostTestRequest{document.Path(), document.CatalogueIndex()},
                                       this);
    Refresh();
}

void TEditTest::PrintTest()
{
    if (!AskToSaveChanges())
        return;
    PrintTestRequest request;
    // The print feature calls this before printing the same exam; its result decides whether
    // printing goes on.
    request.beforeSameExam = [this] { return OfferRandomizing(); };
    FeatureDispatch::Of(m_context).Run(m_context, request, this);
    Refresh();
}

bool TEditTest::OfferRandomizing()
{
    TestDocument& document = CurrentTestDocument(m_context);
    // Printing goes on (true) when there is no unshuffled matching question or the teacher
    // declines to randomize.
    if (!HasUnshuffledMatching(document.Test()) ||
        !m_context.GetPrompter().AskYesNo(RandomizeBeforePrintingQuestion()))
        return true;
    // RandomizeTest can itself be cancelled, yet the save question below is still asked because of
    // the forced modified flag.
    RandomizeTest();
    // Asked even when nothing else changed.
    document.SetForceModified(true);
    const bool go = AskToSaveChanges();
    // The forced flag is cleared at once, so later save questions depend only on real changes.
    document.SetForceModified(false);
    Refresh();
    return go;
}

void TEditTest::AddToGradebook()
{
    // Only the test's name is passed to the gradebook feature.
    FeatureDispatch::Of(m_context).Run(m_context, AddExamToGradebookRequest{CurrentTest(m_context).TestName},
                                       this);
}

void TEditTest::ImportFromDatabank()
{
    DatabankImportDialog dialog(m_context, this);
    // The picker is not opened at all when the databank has no sections.
    if (!dialog.HasSections()) {
        m_context.GetPrompter().Inform(QStringLiteral("Sorry, there are no questions in the databank."));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    TestDocument& document = CurrentTestDocument(m_context);
    testtype chosen;
    {
        // The test being edited, its path and snapshot come back whatever
        // happens in the picking window.
        TrialEdit keep(document);
        // The imported questions replace the test only inside this scope, so a nested Import-mode
        // editor can show and mark them. A picker closed without OK returns here, and leaving the
        // scope puts the edited test back.
        document.Test() = dialog.ImportTest();
        TEditTest picker(m_context, TestEditorMode::Import, this);
        if (!picker.RunImport())
            return;
        // Every section with at least one marked question is copied into chosen, and chosen is
        // filled before the scope ends because leaving it puts the edited test back in place of
        // the imported one.
        for (const auto& section : document.Test().sections) {
            bool any = false;
            for (const auto& question : section->questions)
                any = any || question->marked;
            if (any)
                AppendSectionCopy(chosen, *section, true);
        }
    }
    // Nothing is changed, not even the undo copy, when no question was marked.
    if (chosen.SectionCount() == 0)
        return;
    // The chosen sections are appended after the existing ones, with the undo copy dropped and the
    // selection cleared first.
    document.DiscardUndo();
    for (const auto& section : chosen.sections)
        AppendSectionCopy(document.Test(), *section, false);
    ClearSelection(document.Test(), false, false);
    Edited();
}

bool TEditTest::RunImport()
{
    // Reset first so a second run does not inherit an earlier OK.
    m_importAccepted = false;
    // Application modal, and laid out before show so the first paint already has pages.
    setWindowModality(Qt::ApplicationModal);
    Refresh();
    show();
    QEventLoop loop;
    // The nested loop ends only when the window emits Closed; until then RunImport does not
    // return.
    connect(this, &TEditTest::Closed, &loop, &QEventLoop::quit);
    loop.exec();
    return m_importAccepted;
}
