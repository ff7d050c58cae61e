#pragma once

#include "backup/restore.h"
#include "backup/restoreselection.h"

#include <QDialog>
#include <array>

class AppContext;
class QListWidget;
class QPushButton;
class QTabWidget;

// "Transfer Files From Server": what a backup holds, by category, with the
// teacher's picks; "Restore Files Now" restores them.
class TRestoreForm : public QDialog
{
    Q_OBJECT
public:
    // Rows of the "Files" page: the five document categories in dialog
    // order, then the grade scales.
    static constexpr int kScalesRow = 5;
    static constexpr int kRows = 6;

    TRestoreForm(AppContext& context, Backup::RestoreSelection selection, QWidget* parent = nullptr);

    QTabWidget* Pages() const { return m_pages; }
    QListWidget* Categories() const { return m_categories; }
    QListWidget* Items(int row) const { return m_items[size_t(row)]; }
    QPushButton* RestoreButton() const { return m_restore; }
    QPushButton* CancelButton() const { return m_cancel; }
    // Whether the page of the row is shown.
    bool PageShown(int row) const;

    // Takes the checks, restores, tells the teacher and closes.
    void RestoreNow();
    // Empties the transfer folder and closes.
    void CancelRestore();
    const Backup::RestoreReport& Report() const { return m_report; }

private:
    void CategoryChanged(int row);
    void ItemsChanged(int row);
    void TakeChecks();

    AppContext& m_context;
    Backup::RestoreSelection m_selection;
    Backup::RestoreReport m_report;
    QTabWidget* m_pages;
    QListWidget* m_categories;
    std::array<QListWidget*, kRows> m_items{};
    std::array<QWidget*, kRows> m_itemPages{};
    QPushButton* m_restore;
    QPushButton* m_cancel;
    bool m_syncing = false;
};
