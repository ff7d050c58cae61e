/*
 * Lets the teacher pick data bank sections from catalogued tests, then builds a test from copies
 * of them. Fill reads each catalogued test of the chosen type and lists those with any DB section,
 * each followed by its sections, keeping the read tests in m_tests. Checked spreads a tick on a
 * test line or the all-tests line to the matching lines, and ImportTest copies the checked
 * sections out of m_tests. m_propagating stops the list's own check changes from re-entering
 * Checked.
 */
#include "ui/testeditor/databankimport.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "ui/testeditor/testcatalogue.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Each line stores its kind, its 1-based catalogue position and its 1-based section number in
// these roles; -1 marks a field the line does not use.
enum LineRole { KindRole = Qt::UserRole, TestRole, SectionRole };
enum LineKind { AllLine, TestLine, SectionLine };

// The list holds at most this many lines.
constexpr int kMaxLines = 995;

const QString kAllTests = QStringLiteral("All Tests");

} // namespace

// The file is opened without being created, read as far as it goes, and the open status is
// reported afterwards.
bool ReadTestFile(AppContext& context, const QString& path, testtype& test)
{
    const TMemIniFile2 document(
        path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder(), .createIfMissing = false});
    ReadTestDocument(context, document, test);
    return document.OpenStatus().Ok();
}

DatabankImportDialog::DatabankImportDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("ImportSections"));
    setWindowTitle(QStringLiteral("Import Sections"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("types"));
    const QStringList types = TestCatalogueCategories(context);
    m_types->addItem(kAllTests);
    m_types->addItems(types);
    form->addRow(QStringLiteral("Test Type:"), m_types);
    layout->addLayout(form);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("sections"));
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DatabankImportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(m_types, &QComboBox::currentTextChanged, this, &DatabankImportDialog::Fill);
    connect(m_list, &QListWidget::itemChanged, this, &DatabankImportDialog::Checked);
    Fill();
    resize(480, 520);
}

void DatabankImportDialog::Fill()
{
    const QString type = m_types->currentText();
    const bool all = type == kAllTests;
    // Adding items and setting their check state emits itemChanged, which this flag makes Checked
    // ignore.
    m_propagating = true;
    m_list->clear();
    m_tests.clear();
    m_sectionLines = 0;
    auto addLine = [this](const QString& text, LineKind kind, int test, int section) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(KindRole, kind);
        item->setData(TestRole, test);
        item->setData(SectionRole, section);
    };
    const std::vector<CatalogueEntry> entries = TestCatalogueEntries(m_context);
    // i is the 1-based catalogue position stored on each line and in m_tests, so lines and kept
    // tests can be matched later.
    for (int i = 1; i <= int(entries.size()); ++i) {
        const CatalogueEntry& entry = entries[size_t(i - 1)];
        if (!all && FoldedText(entry.category) != FoldedText(type))
            continue;
        if (entry.name.isEmpty() || !FileExists(entry.fileName))
            continue;
        testtype test;
        ReadTestFile(m_context, entry.fileName, test);
        std::vector<int> banked;
        for (int s = 1; s <= test.SectionCount(); ++s)
            if (test.sections[size_t(s - 1)]->DB)
                banked.push_back(s);
        if (banked.empty())
            continue;
        // A test needs its own line plus one line per banked section, and the first listed test
        // also brings the all-tests line. For example, the first test with 3 banked sections needs
        // 5 lines. Listing stops at the first test that would pass kMaxLines.
        const int lines = (m_list->count() == 0 ? 1 : 0) + 1 + int(banked.size());
        if (m_list->count() + lines > kMaxLines)
            break;
        if (m_list->count() == 0)
            addLine(QStringLiteral("Select ALL Tests in this Category!"), AllLine, -1, -1);
        addLine(entry.name, TestLine, i, -1);
        for (const int s : banked) {
            addLine(QStringLiteral("     ") + test.sections[size_t(s - 1)]->N, SectionLine, i, s);
            ++m_sectionLines;
        }
        // The test is kept so that ImportTest can copy its sections without reading the file
        // again.
        m_tests.emplace_back(i, std::move(test));
    }
    m_propagating = false;
}

void DatabankImportDialog::Checked(QListWidgetItem* item)
{
    if (m_propagating)
        return;
    const int kind = item->data(KindRole).toInt();
    // A section line changes only itself; test lines and the all-tests line fan out to other
    // lines.
    if (kind == SectionLine)
        return;
    m_propagating = true;
    const Qt::CheckState state = item->checkState();
    const int test = item->data(TestRole).toInt();
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* line = m_list->item(row);
        // The all-tests line sets every line. A test line sets the lines sharing its catalogue
        // position, which are itself and its sections; the all-tests line's -1 never matches.
        if (kind == AllLine || line->data(TestRole).toInt() == test)
            line->setCheckState(state);
    }
    m_propagating = false;
}

void DatabankImportDialog::accept()
{
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* line = m_list->item(row);
        // One checked section is enough to close the dialog; otherwise the teacher is told and the
        // dialog stays open.
        if (line->data(KindRole).toInt() == SectionLine && line->checkState() == Qt::Checked) {
            QDialog::accept();
            return;
        }
    }
    m_context.GetPrompter().Inform(QStringLiteral("No section has been selected."));
}

testtype DatabankImportDialog::ImportTest() const
{
    testtype picked;
    // The test starts cleared, so the result holds only the copied sections.
    ClearTest(picked, m_context);
    picked.TestName = QStringLiteral("Select Questions To Import");
    picked.TestHeader =
        QStringLiteral("Check the questions that you would like to be imported into your current test.");
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* line = m_list->item(row);
        if (line->data(KindRole).toInt() != SectionLine || line->checkState() != Qt::Checked)
            continue;
        const int index = line->data(TestRole).toInt();
        const int s = line->data(SectionRole).toInt();
        // The kept test is found by catalogue position, and the section number on the line is
        // 1-based.
        for (const auto& [catalogueIndex, test] : m_tests) {
            if (catalogueIndex != index)
                continue;
            sectiontype* section = AppendSectionCopy(picked, *test.sections[size_t(s - 1)], false);
            section->marked = true;
            for (auto& question : section->questions)
                question->marked = true;
        }
    }
    return picked;
}
