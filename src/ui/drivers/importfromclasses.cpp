/*
 * Copies data from other catalogued gradebook classes into a target class that is held in memory.
 * The first tab shows every catalogue class and five kinds of data as checkable rows. Perform
 * Import loads each checked class and merges each checked kind into the target, counting the
 * additions per kind. The second tab, which is filled each time it is shown, lists every student
 * of the classes chosen in TSelectClasses. Two parallel vectors remember where each listed student
 * came from, so Import Selected can reload the right class and import the checked rows. Both
 * imports send duplicate-name questions through one TDupeStudForm whose reuse box replays the last
 * answer.
 */
#include "ui/drivers/importfromclasses.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "drivers/classmerge.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "ui/classwindows/dupestudform.h"
#include "ui/classwindows/selectclasses.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The row order of this table is also the order of kAdded and of the added[] counters, and the row
// index is cast to MergeKind, so all of these must stay in the same order.
const char* const kKinds[] = {"Student Records", "Category Information", "Term Information",
                              "Test Information", "General Notes"};
const char* const kAdded[] = {" STUDENTS added.", " CATEGORIES added.", " TERMS added.", " TESTS added.",
                              " GENERAL NOTES added."};

// The item is appended to the list by its constructor and always starts unchecked.
void AddCheckable(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// The number is the 1-based catalogue position. It returns null after telling the teacher when the
// file is missing or does not load, and every caller skips a null result.
std::unique_ptr<classtype> ReadClass(AppContext& context, int number)
{
    const CatalogueEntry entry = context.Catalogue(Category::Gbooks).GetEntry(number);
    auto doc = std::make_unique<classtype>();
    // The existence check comes first, so LoadClass is never tried on a path that is absent.
    if (!FileExists(entry.fileName) || !LoadClass(*doc, entry.fileName, false, context)) {
        context.GetPrompter().Inform(QStringLiteral("Could not load class file ") + entry.name);
        return nullptr;
    }
    return doc;
}

} // namespace

TImportFromClasses::TImportFromClasses(AppContext& context, classtype& target, QWidget* parent)
    : QDialog(parent), m_context(context), m_target(target)
{
    setWindowTitle(QStringLiteral("Import Data from other Classes!"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);

    auto* info = new QWidget(m_pages);
    auto* infoLayout = new QVBoxLayout(info);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Copy from Classes:"), info));
    m_classes = new QListWidget(info);
    left->addWidget(m_classes);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Import data from Classes:"), info));
    m_kinds = new QListWidget(info);
    right->addWidget(m_kinds);
    lists->addLayout(left);
    lists->addLayout(right);
    infoLayout->addLayout(lists);
    auto* perform = new QPushButton(QStringLiteral("Perform Import Now!"), info);
    infoLayout->addWidget(perform);
    m_pages->addTab(info, QStringLiteral("Class Information"));

    auto* individual = new QWidget(m_pages);
    auto* individualLayout = new QVBoxLayout(individual);
    m_students = new QListWidget(individual);
    individualLayout->addWidget(m_students);
    auto* importSelected = new QPushButton(QStringLiteral("Import Selected Students"), individual);
    individualLayout->addWidget(importSelected);
    m_pages->addTab(individual, QStringLiteral("Individual Student Records"));

    // Both helper dialogs are made once and reused by every import and every listing.
    m_picker = new TSelectClasses(context, this);
    m_duplicate = new TDupeStudForm(this);

    FileIoObj& books = context.Catalogue(Category::Gbooks);
    // Catalogue entries are numbered from 1, so list row i stands for catalogue entry i+1;
    // PerformImport adds 1 back when it reads the checked rows.
    for (int i = 1; i <= books.Count(); ++i)
        AddCheckable(m_classes, books.GetEntry(i).name);
    for (const char* kind : kKinds)
        AddCheckable(m_kinds, QString::fromLatin1(kind));
    resize(560, 380);

    connect(perform, &QPushButton::clicked, this, &TImportFromClasses::PerformImport);
    connect(importSelected, &QPushButton::clicked, this, &TImportFromClasses::ImportSelected);
    // The student list is rebuilt each time page 1 becomes current; m_switching keeps page changes
    // made by this code from starting a new listing.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && !m_switching)
            ListStudents();
    });
}

// While the reuse box is checked, the stored answer is returned without asking. Otherwise the
// teacher is asked about this name and the reply is stored for later. Before the first question,
// the stored answer is 1.
int TImportFromClasses::AskDuplicate(const QString& name)
{
    if (m_duplicate->ReuseBox()->isChecked())
        return m_lastAnswer;
    m_lastAnswer = int(m_duplicate->Ask(name).answer);
    return m_lastAnswer;
}

void TImportFromClasses::PerformImport()
{
    Prompter& prompter = m_context.GetPrompter();
    // The reuse box is cleared so that an answer remembered from an earlier import is not applied
    // without asking.
    m_duplicate->ReuseBox()->setChecked(false);
    std::vector<int> classes;
    // Class rows become 1-based catalogue numbers, while kind rows stay 0-based to index added[]
    // and kAdded.
    for (int i = 0; i < m_classes->count(); ++i)
        if (m_classes->item(i)->checkState() == Qt::Checked)
            classes.push_back(i + 1);
    std::vector<int> kinds;
    for (int k = 0; k < m_kinds->count(); ++k)
        if (m_kinds->item(k)->checkState() == Qt::Checked)
            kinds.push_back(k);
    // With no class checked, only a message is shown and the dialog stays open.
    if (classes.empty())
        return prompter.Inform(QStringLiteral("You did not select any classes."));
    prompter.Inform(
        QStringLiteral("Markwright will now import data to your class.  Please note that this operation "
                       "can take a while depending on how much data is being compared."));
    // One counter per kind, indexed like kKinds.
    int added[5] = {};
    bool merged = false;
    const auto ask = [this](const QString& name) { return AskDuplicate(name); };
    for (const int number : classes) {
        // With no kind checked, the loop stops before loading anything, so merged stays false and
        // the "no data selections" message is shown.
        if (kinds.empty())
            break;
        const std::unique_ptr<classtype> source = ReadClass(m_context, number);
        // ReadClass has already reported the failure. merged is set only after a successful load,
        // so if every checked class fails, the same "no data selections" message appears.
        if (!source)
            continue;
        merged = true;
        for (const int kind : kinds)
            added[kind] += MergeClassData(m_target, *source, MergeKind(kind), m_context, ask);
    }
    if (!merged)
        return prompter.Inform(QStringLiteral("You did not make any data selections to copy."));
    int total = 0;
    for (const int n : added)
        total += n;
    // When nothing was added, the target is not marked modified. Otherwise one line is shown per
    // kind that added something: added = {3,0,0,2,0} gives "3 STUDENTS added." and "2 TESTS
    // added.".
    if (total == 0) {
        prompter.Inform(QStringLiteral("No new data was found to import to your class."));
    } else {
        m_target.MarkModified();
        for (int k = 0; k < 5; ++k)
            if (added[k] > 0)
                prompter.Inform(QString::number(added[k]) + QString::fromLatin1(kAdded[k]));
    }
    prompter.Inform(QStringLiteral("Import Complete."));
    accept();
}

void TImportFromClasses::ListStudents()
{
    m_students->clear();
    m_positions.clear();
    m_classNumbers.clear();
    // The picker may be cancelled or return no classes; both cases abort the listing below.
    const TSelectClasses::Selection chosen = m_picker->Choose(
        TSelectClasses::Mode::CheckList, QStringLiteral("Select Classes to look at data..."));
    if (!chosen.chosen || chosen.classes.empty()) {
        m_context.GetPrompter().Inform(QStringLiteral("Importing of individual students aborted."));
        // The guard is raised around the switch back to the first page so the page change cannot
        // start another listing.
        m_switching = true;
        m_pages->setCurrentIndex(0);
        m_switching = false;
        return;
    }
    for (const int number : chosen.classes) {
        const std::unique_ptr<classtype> source = ReadClass(m_context, number);
        if (!source)
            continue;
        // Each student is shown by field 1. The two vectors grow in step with the list rows: class
        // 3 with two students, then class 5 with one, gives positions {1,2,1} and classNumbers
        // {3,3,5}.
        for (int n = 1; n <= source->StudentCount(); ++n) {
            AddCheckable(m_students, source->StudentAt(n)->Field(1));
            m_positions.push_back(n);
            m_classNumbers.push_back(number);
        }
    }
}

void TImportFromClasses::ImportSelected()
{
    m_duplicate->ReuseBox()->setChecked(false);
    const auto ask = [this](const QString& name) { return AskDuplicate(name); };
    std::unique_ptr<classtype> source;
    int current = 0;
    int imported = 0;
    // The loop is bounded by both the row count and the vector size, in case the two differ.
    for (int i = 0; i < m_students->count() && i < int(m_positions.size()); ++i) {
        if (m_students->item(i)->checkState() != Qt::Checked)
            continue;
        // A class is reloaded only when the class number changes from the previous checked row.
        // current starts at 0, and catalogue numbers start at 1, so the first checked row always
        // loads. If that load fails, source is null and the students of that class are skipped.
        if (m_classNumbers[size_t(i)] != current) {
            current = m_classNumbers[size_t(i)];
            source = ReadClass(m_context, current);
        }
        if (source && ImportStudent(m_target, *source, m_positions[size_t(i)], m_context, ask))
            ++imported;
    }
    // The count is reported even when it is zero, and the dialog closes either way.
    m_context.GetPrompter().Inform(QStringLiteral("Added ") + QString::number(imported) +
                                   QStringLiteral(" Students to your Gradebook!"));
    if (imported > 0)
        m_target.MarkModified();
    accept();
}

// Every close, whether accept or reject, ends here, so the dialog reopens on the Class Information
// page.
void TImportFromClasses::done(int result)
{
    // The window comes back on its first page.
    m_switching = true;
    m_pages->setCurrentIndex(0);
    m_switching = false;
    QDialog::done(result);
}
