#include "ui/main/selecttest.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "exams/teststate.h"
#include "ui/main/cataloguecommands.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/featuredispatch.h"
#include "ui/main/masterfile.h"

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
    QPushButton* ok = m_page->AddButton(QStringLiteral("&OK"), QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* create = m_page->AddButton(QStringLiteral("Create a New Test"), QStringLiteral("new"));
    QPushButton* browse = m_page->AddButton(QStringLiteral("Browse "), QStringLiteral("browse"));
    QPushButton* remove = m_page->AddButton(QStringLiteral("Delete Test"), QStringLiteral("delete"));
    m_page->AddButtonSpacing();
    QPushButton* cancel = m_page->AddButton(QStringLiteral("Cancel"), QStringLiteral("cancel"));
    connect(m_page, &CataloguePage::Activated, this, &TSelectTest::OpenSelected);
    connect(ok, &QPushButton::clicked, this, &TSelectTest::OpenSelected);
    connect(create, &QPushButton::clicked, this, &TSelectTest::CreateNewTest);
    connect(browse, &QPushButton::clicked, this, &TSelectTest::BrowseForTest);
    connect(remove, &QPushButton::clicked, this, &TSelectTest::DeleteSelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
}

void TSelectTest::ShowFor(QWidget* owner)
{
    if (owner && owner != parentWidget())
        setParent(owner, windowFlags());
    m_page->ResetFilter();
    exec();
}

void TSelectTest::Opened(bool done)
{
    WriteMasterFile(m_context);
    if (done)
        accept();
}

void TSelectTest::OpenSelected()
{
    const int index = m_page->SelectedIndex();
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("No test is selected, please select one first."));
        return;
    }
    const CatalogueEntry entry = m_context.Catalogue(Category::Test).GetEntry(index);
    if (!FileExists(entry.fileName)) {
        m_context.GetPrompter().Inform(QStringLiteral("This file cannot be found."));
        return;
    }
    FeatureRequest request;
    request.parent = this;
    request.fileName = entry.fileName;
    request.catalogueIndex = index;
    Opened(FeatureDispatch::Of(m_context).Run(m_context, Feature::SwitchTest, request).done);
}

void TSelectTest::CreateNewTest()
{
    FeatureRequest request;
    request.parent = this;
    Opened(FeatureDispatch::Of(m_context).Run(m_context, Feature::NewTest, request).done);
}

void TSelectTest::BrowseForTest()
{
    const QString current = CurrentTestFile(m_context);
    const QString start = FileExists(current) ? current : m_context.Catalogue(Category::Test).Folder();
    const QString path = FeatureDispatch::Of(m_context).ChooseOpenFile(
        this, QStringLiteral("Open Test"), start, CatalogueCommands::BrowseFilter(Category::Test),
        QStringLiteral("TST"));
    if (path.isEmpty())
        return;
    if (!FileExists(path)) {
        m_context.GetPrompter().Inform(QStringLiteral("Sorry, ") + path + QStringLiteral(" could not be found."));
        return;
    }
    FeatureRequest request;
    request.parent = this;
    request.fileName = path;
    Opened(FeatureDispatch::Of(m_context).Run(m_context, Feature::SwitchTest, request).done);
}

void TSelectTest::DeleteSelected()
{
    // Asks first and keeps a test that graded exams still refer to, like
    // the main window does.
    const int index = m_page->SelectedIndex();
    if (index < 1) {
        m_context.GetPrompter().Inform(QStringLiteral("No test is selected, please select one first."));
        return;
    }
    if (CatalogueCommands::Delete(m_context, Category::Test, index, m_page->SelectedText()))
        WriteMasterFile(m_context);
    m_page->Refill();
}
