/*
 * Builds the page: a filter combo above a list view on the left, and a button column on the right.
 * Refill reads the entries and rebuilds the filter, then FillList puts the matching rows into the
 * model and updates the empty hint and the selection buttons. m_filling stops the combo's
 * index-change signal from filling the list while Refill or ResetFilter sets the combo itself. The
 * catalogue notifier triggers Refill for this page's category, and Enter or a double click on a
 * row emits Activated.
 */
#include "ui/main/cataloguepage.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "ui/main/cataloguelistmodel.h"
#include "ui/widgets/emptylisthint.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

CataloguePage::CataloguePage(AppContext& context, Category category, CatalogueListRules rules,
                             QWidget* parent)
    : QWidget(parent), m_context(context), m_category(category), m_rules(rules)
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Categor&y:"), this);
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setToolTip(QStringLiteral("Show only the documents of one category"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_filter->setMinimumContentsLength(16);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter, 1);
    left->addLayout(filterRow);

    m_model = new CatalogueListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true); // keeps thousands of rows cheap to lay out
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    left->addWidget(m_list, 1);
    // The hint is a child of the list; FillList calls its Update after each change of rows.
    m_hint = new EmptyListHint(QString(), m_list);
    outer->addLayout(left, 1);

    m_buttons = new QVBoxLayout;
    // The stretch stays last. AddButton and AddButtonSpacing insert before it, so buttons stay at
    // the top in the order they were added.
    m_buttons->addStretch(1);
    outer->addLayout(m_buttons);

    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            FillList();
    });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit Activated();
    });
    // Lets eventFilter catch Enter on the list.
    m_list->installEventFilter(this);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateSelectionButtons(); });
    // Only a change to this page's own category causes a refill.
    connect(&context.CatalogueEvents(), &CatalogueNotifier::changed, this, [this](Category changed) {
        if (changed == m_category)
            Refill();
    });
}

QPushButton* CataloguePage::AddButton(const QString& text, const QString& objectName, const QString& toolTip)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    // count() - 1 is the position of the stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void CataloguePage::AddButtonSpacing()
{
    // The gap is one text line high.
    m_buttons->insertSpacing(m_buttons->count() - 1, fontMetrics().height());
}

void CataloguePage::SetSelectionButton(QPushButton* button)
{
    m_selectionButtons << button;
    UpdateSelectionButtons();
}

void CataloguePage::Refill()
{
    m_entries = ReadCatalogue(m_context, m_category);
    // The choice is kept by its text: after clear and addItems it is looked up without regard to
    // case, and "All" at index 0 is used when it is gone. For example, once the last "Science"
    // entry is deleted, the filter falls back to All.
    const QString chosen = m_filter->currentText();
    // Without the guard, clear and addItems would each fill the list against a half-built filter.
    m_filling = true;
    m_filter->clear();
    m_filter->addItems(CatalogueFilterEntries(m_entries, m_rules));
    const int keep = m_filter->findText(chosen, Qt::MatchFixedString);
    m_filter->setCurrentIndex(keep >= 0 ? keep : 0);
    m_filling = false;
    FillList();
}

void CataloguePage::ResetFilter()
{
    m_filling = true;
    // The guard stops the index change from filling the list with the old entries. Refill then
    // reads fresh entries and keeps "All" as the choice.
    m_filter->setCurrentIndex(0);
    m_filling = false;
    Refill();
}

void CataloguePage::FillList()
{
    m_model->SetRows(CatalogueRows(m_entries, m_filter->currentText(), m_rules));
    m_hint->Update();
    UpdateSelectionButtons();
}

void CataloguePage::UpdateSelectionButtons()
{
    // Positions start at 1, so the -1 for no selection disables the buttons.
    const bool selected = SelectedIndex() > 0;
    for (QPushButton* button : m_selectionButtons)
        button->setEnabled(selected);
}

void CataloguePage::SetEmptyHint(const QString& hint)
{
    m_hint->setText(hint);
    // Filling at once makes the hint's shown state follow the new text.
    FillList();
}

QString CataloguePage::EmptyHint() const
{
    return m_hint->text();
}

bool CataloguePage::HintShown() const
{
    return m_hint->Shown();
}

int CataloguePage::SelectedIndex() const
{
    // With single selection, the first selected row is the only one.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const CatalogueRow* row = m_model->Row(rows.constFirst().row());
    return row ? row->index : -1;
}

QString CataloguePage::SelectedText() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    const CatalogueRow* row = m_model->Row(rows.constFirst().row());
    return row ? row->text : QString();
}

bool CataloguePage::SelectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        m_list->clearSelection();
        return false;
    }
    const QModelIndex index = m_model->index(row);
    // Selecting through the selection model fires selectionChanged, which updates the buttons. An
    // out-of-range row clears the selection instead and returns false.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool CataloguePage::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row opens it like a double click.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter with no row selected is passed on to the list.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedIndex() > 0) {
            emit Activated();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CataloguePage::RowCount() const
{
    return m_model->rowCount();
}
