/*
 * Turns a CataloguePage for one document category into a main window page, adding the buttons that
 * category needs. The buttons are wired to CatalogueCommands or to MainCommands::Run requests. The
 * selected row's position and text come from the base page. Commands that may open an editor go
 * through AfterCommand, which announces the editor through MainCommands::EditorOpened. Changes
 * that Browse and Delete make to the catalogue reach the list through the base page's refill, not
 * through this pane.
 */
#include "ui/main/documentspane.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "ui/main/cataloguecommands.h"
#include "ui/main/maincommands.h"

#include <QPushButton>

namespace {

// Drivers and any other value get an empty hint text.
QString EmptyHintFor(Category category)
{
    switch (category) {
    case Category::Test:
        return QStringLiteral(
            "No tests yet: New starts one, Browse adds a test file, and the Custom page imports "
            "one from a word-processor document.");
    case Category::Gbooks:
        return QStringLiteral("No classes yet: New starts a gradebook, Browse adds a class file.");
    case Category::Reports:
        return QStringLiteral("No reports yet: New designs one, Browse adds a report file.");
    case Category::Lessons:
        return QStringLiteral("No lesson plans yet: New starts one, Browse opens a plan file.");
    case Category::Drivers:
        break;
    }
    return {};
}

// The word for one document of the category, in tooltips.
QString DocumentWord(Category category)
{
    switch (category) {
    case Category::Test:
        return QStringLiteral("test");
    case Category::Gbooks:
        return QStringLiteral("gradebook");
    case Category::Reports:
        return QStringLiteral("report");
    case Category::Lessons:
        return QStringLiteral("lesson plan");
    case Category::Drivers:
        break;
    }
    // Drivers and any other value fall back to "document".
    return QStringLiteral("document");
}

} // namespace

DocumentsPane::DocumentsPane(MainCommands& commands, Category category, QWidget* parent)
    : CataloguePage(commands.Context(), category, CatalogueListRules{false, true}, parent),
      m_commands(commands)
{
    // The object name is the category name lower-cased plus "Page".
    setObjectName(CategoryName(category).toLower() + QStringLiteral("Page"));
    AddCommandButtons();
    SetEmptyHint(EmptyHintFor(category));
    connect(this, &CataloguePage::Activated, this, &DocumentsPane::OpenSelected);
}

void DocumentsPane::AddCommandButtons()
{
    const QString word = DocumentWord(DocumentCategory());
    QPushButton* open = AddButton(QStringLiteral("&Open"), QStringLiteral("open"),
                                  QStringLiteral("Open the selected %1 (Enter or a double click)").arg(word));
    // As the default button, Open also answers Enter pressed elsewhere on the page.
    open->setDefault(true);
    QPushButton* create =
        AddButton(QStringLiteral("&New"), QStringLiteral("new"), QStringLiteral("Start a new %1").arg(word));
    QPushButton* browse =
        AddButton(QStringLiteral("&Browse "), QStringLiteral("browse"),
                  QStringLiteral("Open a %1 file from any folder and add it to the list").arg(word));
    QPushButton* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("delete"),
                                    QStringLiteral("Move the selected %1 to the trash").arg(word));
    // Only Delete follows the selection. Open, Post and the rest stay enabled and report a missing
    // selection through SelectedDocument.
    SetSelectionButton(remove);
    connect(open, &QPushButton::clicked, this, &DocumentsPane::OpenSelected);
    connect(create, &QPushButton::clicked, this, &DocumentsPane::NewDocument);
    connect(browse, &QPushButton::clicked, this, &DocumentsPane::BrowseDocument);
    connect(remove, &QPushButton::clicked, this, &DocumentsPane::DeleteSelected);
    // The gap separates the common commands from the category-specific ones.
    AddButtonSpacing();
    if (DocumentCategory() == Category::Test) {
        QPushButton* post =
            AddButton(QStringLiteral("&Post Test to Internet"), QStringLiteral("postTest"),
                      QStringLiteral("Post the selected test for your students to take on-line"));
        connect(post, &QPushButton::clicked, this, &DocumentsPane::PostSelectedTest);
    }
    if (DocumentCategory() == Category::Gbooks) {
        QPushButton* post =
            AddButton(QStringLiteral("&Post to Internet"), QStringLiteral("postGradebook"),
                      QStringLiteral("Post the selected class's grades for students and parents"));
        connect(post, &QPushButton::clicked, this, &DocumentsPane::PostSelectedGradebook);
        QPushButton* enrolled =
            AddButton(QStringLiteral("Chec&k for new students who enrolled"), QStringLiteral("checkEnrolled"),
                      QStringLiteral("Add the students who enrolled on-line to their classes"));
        connect(enrolled, &QPushButton::clicked, this,
                [this] { m_commands.Run(CheckEnrollmentsRequest{}, true); });
        QPushButton* get =
            AddButton(QStringLiteral("&Get from Internet"), QStringLiteral("getGradebook"),
                      QStringLiteral("Replace the selected class with the copy posted on-line"));
        connect(get, &QPushButton::clicked, this, &DocumentsPane::GetSelectedGradebook);
    }
    // Every category gets the mail button, placed last.
    QPushButton* mail = AddButton(QStringLiteral("E-M&ail File"), QStringLiteral("emailFile"),
                                  QStringLiteral("Send the selected %1 to another teacher").arg(word));
    connect(mail, &QPushButton::clicked, this, &DocumentsPane::SendSelectedFile);
}

void DocumentsPane::AfterCommand(const FeatureResult& result)
{
    // Only a result carrying an editor is announced; a result without one emits nothing.
    if (result.editor)
        emit m_commands.EditorOpened(result.editor);
}

void DocumentsPane::OpenSelected()
{
    AfterCommand(CatalogueCommands::Open(m_commands.Context(), DocumentCategory(), SelectedIndex(),
                                         m_commands.Window()));
}

void DocumentsPane::NewDocument()
{
    AfterCommand(CatalogueCommands::New(m_commands.Context(), DocumentCategory(), m_commands.Window()));
}

void DocumentsPane::BrowseDocument()
{
    AfterCommand(CatalogueCommands::Browse(m_commands.Context(), DocumentCategory(), m_commands.Window()));
}

void DocumentsPane::DeleteSelected()
{
    // Delete's result is not needed here, because the list refills from the catalogue notifier
    // when the entry goes.
    CatalogueCommands::Delete(m_commands.Context(), DocumentCategory(), SelectedIndex(), SelectedText());
}

void DocumentsPane::PostSelectedTest()
{
    AppContext& context = m_commands.Context();
    const auto test = CatalogueCommands::SelectedDocument(
        context, Category::Test, SelectedIndex(),
        QStringLiteral("Please select an exam first and then click post to internet."));
    // The offer to send the exam comes only after a post that reports done. A missing test file is
    // reported through the default message.
    if (!test || !m_commands.Run(PostTestRequest{test->entry.fileName, test->index}, true).done)
        return;
    if (context.GetPrompter().AskYesNo(
            QStringLiteral("Would you like to send your exam to another teacher?")))
        m_commands.Run(SendFileRequest{test->entry.fileName, test->entry.name});
}

void DocumentsPane::SendSelectedFile()
{
    const auto document = CatalogueCommands::SelectedDocument(
        m_commands.Context(), DocumentCategory(), SelectedIndex(), QStringLiteral("No file selected."));
    if (document)
        m_commands.Run(SendFileRequest{document->entry.fileName, document->entry.name}, true);
}

void DocumentsPane::PostSelectedGradebook()
{
    const auto book =
        CatalogueCommands::SelectedDocument(m_commands.Context(), Category::Gbooks, SelectedIndex(),
                                            QStringLiteral("Please select a gradebook first."), {});
    if (book)
        m_commands.Run(PostGradebookRequest{book->entry.fileName, book->index}, true);
}

void DocumentsPane::GetSelectedGradebook()
{
    AppContext& context = m_commands.Context();
    // The confirmation comes before the selection check, so even with no row selected the user
    // answers it first.
    if (!context.GetPrompter().AskYesNoDefaultNo(
            QStringLiteral("This function retrieves the gradebook information posted on-line for this class. "
                           "The data you have on-disk will be erased.  If you do not want to over-write your "
                           "data on disk with the data from the web, then do not continue.  Do you want to "
                           "continue?")))
        return;
    const auto book = CatalogueCommands::SelectedDocument(
        context, Category::Gbooks, SelectedIndex(), QStringLiteral("Please select a gradebook first."), {});
    if (book)
        m_commands.Run(GetGradebookRequest{book->entry.fileName, book->index}, true);
}
