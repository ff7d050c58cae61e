/*
 * The "Open Test" dialog: a CataloguePage of the test catalogue with the dialog's buttons added to
 * it. Activation, OK, Create and Browse each run a test command through the program's
 * FeatureDispatch with the dialog as parent. The dialog accepts only when that command reports
 * done, so a refused or cancelled command leaves it open for another choice. Delete goes through
 * CatalogueCommands::Delete and leaves the dialog open. ShowFor moves the dialog under the given
 * window, resets the filter and runs it modally.
 */
#include "ui/main/selecttest.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "exams/teststate.h"
#include "ui/main/cataloguecommands.h"
#include "ui/main/cataloguepage.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

TSelectTest::TSelectTest(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TSelectTest"));
    setWindowTitle(QStringLiteral("Open Test"));
    auto* layout = new QVBoxLayout(this);
    // Names as stored and every category, the empty one included: this is
    // the test editor's own view of its catalogue.
    m_page = new CataloguePage(context, Category::Test, CatalogueListRules{true, false}, this);
    layout->addWidget(m_page, 1);
    m_page->SetEmptyHint(QStringLiteral("No tests yet: Create a New Test, or Browse for a test file."));
    QPushButton* ok = m_page->AddButton(QStringLiteral("&OK"), QStringLiteral("ok"),
                                        QStringLiteral("Open the selected test (Enter or a double click)"));
    // Return anywhere in the dialog presses OK.
    ok->setDefault(true);
    QPushButton* create = m_page->AddButton(QStringLiteral("Create a &New Test"), QStringLiteral("new"),
                                            QStringLiteral("Start a new test"));
    QPushButton* browse = m_page->AddButton(QStringLiteral("&Browse "), QStringLiteral("browse"),
                                            QStringLiteral("Open a test file from any folder"));
    QPushButton* remove = m_page->AddButton(QStringLiteral("&Delete Test"), QStringLiteral("delete"),
                                            QStringLiteral("Move the selected test to the trash"));
    m_page->SetSelectionButton(remove);
    m_page->AddButtonSpacing();
    QPushButton* cancel = m_page->AddButton(QStringLiteral("&Cancel"), QStringLiteral("cancel"),
                                            QStringLiteral("Close without opening a test"));
    connect(m_page, &CataloguePage::Activated, this, &TSelectTest::OpenSelected);
    connect(ok, &QPushButton::clicked, this, &TSelectTest::OpenSelected);
    connect(create, &QPushButton::clicked, this, &TSelectTest::CreateNewTest);
    connect(browse, &QPushButton::clicked, this, &TSelectTest::BrowseForTest);
    connect(remove, &QPushButton::clicked, this, &TSelectTest::DeleteSelected);
    // Rejecting ends the exec started by ShowFor without opening anything.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
}

void TSelectTest::ShowFor(QWidget* owner)
{
    // Passing the current window flags keeps it a dialog window; setParent without flags would
    // turn it into a child widget of the owner.
    if (owner && owner != parentWidget())
        setParent(owner, windowFlags());
    // Each showing starts with the filter reset, so text typed last time hides no tests.
    m_page->ResetFilter();
    // Blocks until Opened accepts or the user cancels.
    exec();
}

void TSelectTest::Opened(bool done)
{
    // Only a command that reports done closes the dialog.
    if (done)
        accept();
}

void TSelectTest::OpenSelected()
{
    // The two messages cover no selection and a file that no longer exists. Nothing is opened when
    // no document comes back.
    const auto test =
        CatalogueCommands::SelectedDocument(m_context, Category::Test, m_page->SelectedIndex(),
                                            QStringLiteral("No test is selected, please select one "
                                                           "first."),
                                            QStringLiteral("This file cannot be found."));
    if (test)
        Opened(FeatureDispatch::Of(m_context)
                   .Run(m_context, SwitchTestRequest{test->entry.fileName}, this)
                   .done);
}

void TSelectTest::CreateNewTest()
{
    Opened(FeatureDispatch::Of(m_context).Run(m_context, NewTestRequest{}, this).done);
}

void TSelectTest::BrowseForTest()
{
    const QString current = CurrentTestFile(m_context);
    // The chooser starts at the current test's file when it still exists, otherwise in the test
    // catalogue's folder.
    const QString start = FileExists(current) ? current : m_context.Catalogue(Category::Test).Folder();
    const QString path = FeatureDispatch::Of(m_context).ChooseOpenFile(
        this, QStringLiteral("Open Test"), start, CatalogueCommands::BrowseFilter(Category::Test),
        QStringLiteral("TST"));
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    // The chooser can return a typed name that does not exist, so the file is checked before the
    // switch.
    if (!FileExists(path)) {
        m_context.GetPrompter().Inform(QStringLiteral("Sorry, ") + path +
                                       QStringLiteral(" could not be found."));
        return;
    }
    Opened(FeatureDispatch::Of(m_context).Run(m_context, SwitchTestRequest{path}, this).done);
}

void TSelectTest::DeleteSelected()
{
    // Asks first and keeps a test that graded exams still refer to, like
    // the main window does.
    const int index = m_page->SelectedIndex();
    // Indexes below 1 count as no selection, so both 0 and -1 stop here.
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("No test is selected, please select one first."));
        return;
    }
    CatalogueCommands::Delete(m_context, Category::Test, index, m_page->SelectedText());
}
