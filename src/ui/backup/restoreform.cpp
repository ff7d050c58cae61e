/*
 * Builds a "Files" tab with six category checkboxes, plus one tab per category listing its items
 * from the RestoreSelection. Checking or unchecking items updates the category's check and its
 * tab's visibility. Unchecking a category only hides its tab and leaves the item checks alone.
 * m_syncing stops ItemsChanged's own category update from re-entering CategoryChanged. RestoreNow
 * first copies the checks back into the selection, then runs a manual restore behind a progress
 * bar, tells the result and accepts. Cancel empties the transfer folder and rejects.
 */
#include "ui/backup/restoreform.h"

#include "backup/backupbuild.h"
#include "core/appcontext.h"
#include "core/prompter.h"
#include "ui/backup/progressbox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Order must match the rows: the first five pair with Backup::kDialogOrder, and the last is
// kScalesRow.
const std::array<QString, TRestoreForm::kRows> kRowNames = {QStringLiteral("Exams"),
                                                            QStringLiteral("Gradebooks"),
                                                            QStringLiteral("Reports"),
                                                            QStringLiteral("Lessons"),
                                                            QStringLiteral("Import/Export Drivers"),
                                                            QStringLiteral("Grade Scales")};

void SetChecked(QListWidgetItem* item, bool checked)
{
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// An empty list gives false, so a category with no items starts unchecked and its tab starts
// hidden.
bool AnyChecked(const QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

} // namespace

TRestoreForm::TRestoreForm(AppContext& context, Backup::RestoreSelection selection, QWidget* parent)
    : QDialog(parent), m_context(context), m_selection(std::move(selection))
{
    setWindowTitle(QStringLiteral("Transfer Files From Server"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Check what to bring back from this backup:"), this));
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages, 1);

    auto* filesPage = new QWidget(m_pages);
    auto* filesLayout = new QVBoxLayout(filesPage);
    m_categories = new QListWidget(filesPage);
    m_categories->setObjectName(QStringLiteral("categories"));
    filesLayout->addWidget(m_categories);
    m_pages->addTab(filesPage, QStringLiteral("Files"));

    // Each row's tab sits at index row + 1, because tab 0 is the "Files" page.
    for (int row = 0; row < kRows; ++row) {
        auto* page = new QWidget(m_pages);
        auto* pageLayout = new QVBoxLayout(page);
        auto* list = new QListWidget(page);
        list->setObjectName(QStringLiteral("items%1").arg(row));
        pageLayout->addWidget(list, 1);
        auto* buttons = new QHBoxLayout;
        auto* all = new QPushButton(QStringLiteral("&All"), page);
        auto* none = new QPushButton(QStringLiteral("&None"), page);
        buttons->addWidget(all);
        buttons->addWidget(none);
        buttons->addStretch(1);
        pageLayout->addLayout(buttons);
        m_items[size_t(row)] = list;
        m_itemPages[size_t(row)] = page;
        m_pages->addTab(page, kRowNames[size_t(row)]);
        auto setAll = [list](bool checked) {
            for (int i = 0; i < list->count(); ++i)
                SetChecked(list->item(i), checked);
        };
        connect(all, &QPushButton::clicked, this, [setAll] { setAll(true); });
        connect(none, &QPushButton::clicked, this, [setAll] { setAll(false); });

        // The five document rows take their items from the selection in kDialogOrder, with the
        // restore target name shown as a tooltip; the last row lists the grade scales.
        if (row < kScalesRow) {
            for (const Backup::RestoreItem& item : m_selection.Items(Backup::kDialogOrder[size_t(row)])) {
                auto* entry = new QListWidgetItem(item.name, list);
                entry->setToolTip(item.targetName);
                SetChecked(entry, item.checked);
            }
        } else {
            for (const Backup::RestoreScale& scale : m_selection.scales)
                SetChecked(new QListWidgetItem(scale.scale.name, list), scale.checked);
        }
        // Created after its list is filled, so the initial category check and tab visibility
        // reflect the items' initial checks.
        auto* category = new QListWidgetItem(kRowNames[size_t(row)], m_categories);
        SetChecked(category, AnyChecked(list));
        m_pages->setTabVisible(row + 1, AnyChecked(list));
        // Connected only after the items were checked, so building the list does not call
        // ItemsChanged.
        connect(list, &QListWidget::itemChanged, this, [this, row] { ItemsChanged(row); });
    }
    connect(m_categories, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CategoryChanged(m_categories->row(item)); });

    auto* box = new QDialogButtonBox(this);
    m_restore = box->addButton(QStringLiteral("Restore Files Now"), QDialogButtonBox::AcceptRole);
    m_cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    connect(m_restore, &QPushButton::clicked, this, &TRestoreForm::RestoreNow);
    connect(m_cancel, &QPushButton::clicked, this, &TRestoreForm::CancelRestore);
    resize(420, 360);
}

bool TRestoreForm::PageShown(int row) const
{
    return m_pages->isTabVisible(row + 1);
}

void TRestoreForm::CategoryChanged(int row)
{
    // Skipped while ItemsChanged is setting the category itself, since it has already set the
    // visibility.
    if (m_syncing || row < 0)
        return;
    // Hiding the tab leaves its items' checks as they are; TakeChecks treats an unchecked category
    // as clearing all of them.
    m_pages->setTabVisible(row + 1, m_categories->item(row)->checkState() == Qt::Checked);
}

void TRestoreForm::ItemsChanged(int row)
{
    // Checking the category item emits itemChanged, and the flag turns the resulting
    // CategoryChanged call into a no-op.
    m_syncing = true;
    const bool any = AnyChecked(m_items[size_t(row)]);
    SetChecked(m_categories->item(row), any);
    m_pages->setTabVisible(row + 1, any);
    m_syncing = false;
}

void TRestoreForm::TakeChecks()
{
    for (int row = 0; row < kRows; ++row) {
        const bool categoryOn = m_categories->item(row)->checkState() == Qt::Checked;
        const QListWidget* list = m_items[size_t(row)];
        // An item counts only if its category is checked too, so a checked item under an unchecked
        // category is stored as false.
        auto checked = [&](int i) { return categoryOn && list->item(i)->checkState() == Qt::Checked; };
        if (row < kScalesRow) {
            auto& items = m_selection.Items(Backup::kDialogOrder[size_t(row)]);
            // List rows and selection entries line up because both lists were filled in the same
            // order; the loop stops at the shorter one.
            for (int i = 0; i < list->count() && i < int(items.size()); ++i)
                items[size_t(i)].checked = checked(i);
        } else {
            for (int i = 0; i < list->count() && i < int(m_selection.scales.size()); ++i)
                m_selection.scales[size_t(i)].checked = checked(i);
        }
    }
}

void TRestoreForm::RestoreNow()
{
    TakeChecks();
    {
        // Scoped so the progress bar closes before the result message appears.
        ProgressBox progress(QStringLiteral("Restoring files...."), this);
        m_report = Backup::RestoreFromArchive(m_context, m_selection, Backup::RestoreMode::Manual,
                                              progress.Progress());
    }
    m_context.GetPrompter().Inform(m_report.status ? m_report.Message() : m_report.status.Error());
    // Accepts even when the restore failed; callers read Report().status to tell the two apart.
    accept();
}

void TRestoreForm::CancelRestore()
{
    // A failure to empty the folder is ignored, and the dialog closes anyway.
    static_cast<void>(Backup::EmptyTransferFolder(m_context));
    reject();
}
