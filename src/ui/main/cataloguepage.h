#pragma once

#include "core/fileioobj.h"
#include "ui/main/cataloguelist.h"

#include <QWidget>

class AppContext;
class CatalogueListModel;
class QComboBox;
class EmptyListHint;
class QListView;
class QPushButton;
class QVBoxLayout;

// A category filter above the list of one catalogue's documents, with a
// column of command buttons beside it. Used by the main window's document
// pages and by "Open Test". It refills itself whenever its catalogue
// changes, keeping the filter's choice.
class CataloguePage : public QWidget
{
    Q_OBJECT
public:
    CataloguePage(AppContext& context, Category category, CatalogueListRules rules,
                  QWidget* parent = nullptr);

    QPushButton* AddButton(const QString& text, const QString& objectName,
                           const QString& toolTip = QString());
    void AddButtonSpacing();
    // A button enabled only while a row is selected.
    void SetSelectionButton(QPushButton* button);
    // What an empty list says instead (how to get a first document).
    void SetEmptyHint(const QString& hint);
    QString EmptyHint() const;
    // True while the empty list shows its hint.
    bool HintShown() const;

    // Rebuilds the filter (keeping its choice when it still exists) and the list.
    void Refill();
    // Shows "All" and refills.
    void ResetFilter();

    // The selected row's catalogue position and text; -1 / empty when none.
    int SelectedIndex() const;
    QString SelectedText() const;
    bool SelectRow(int row);
    int RowCount() const;
    Category DocumentCategory() const { return m_category; }
    QComboBox* Filter() const { return m_filter; }
    QListView* List() const { return m_list; }

signals:
    void Activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void UpdateSelectionButtons();

    AppContext& m_context;
    Category m_category;
    CatalogueListRules m_rules;
    std::vector<CatalogueEntry> m_entries;
    QComboBox* m_filter;
    QListView* m_list;
    CatalogueListModel* m_model;
    QVBoxLayout* m_buttons;
    EmptyListHint* m_hint;
    QList<QPushButton*> m_selectionButtons;
    bool m_filling = false;
};
