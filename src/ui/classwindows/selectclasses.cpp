/*
 * Shows the catalogue's gradebook classes for picking, either as tickable rows or as a single
 * selection led by an "All Classes" row. Open builds the rows for a mode and records that mode.
 * Current reads the choice back according to the recorded mode, so Open must run first. Choose
 * chains both around the modal loop.
 */
#include "ui/classwindows/selectclasses.h"

#include "core/appcontext.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TSelectClasses::TSelectClasses(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TSelectClasses"));
    setWindowTitle(QStringLiteral("Select Classes"));
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt);
    m_list = new QListWidget(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(380, 360);
}

void TSelectClasses::Open(Mode mode, const QString& prompt)
{
    m_mode = mode;
    m_prompt->setText(prompt.isEmpty() ? QStringLiteral("Make your selection and then click ok.") : prompt);
    m_list->clear();
    FileIoObj& catalogue = m_context.Catalogue(Category::Gbooks);
    // In single choice the extra first row shifts every class down by one, so row numbers equal
    // catalogue positions and row 0 means all classes.
    if (mode == Mode::SingleChoice)
        m_list->addItem(QStringLiteral("All Classes"));
    for (int i = 1; i <= catalogue.Count(); ++i) {
        auto* item = new QListWidgetItem(catalogue.GetEntry(i).name, m_list);
        if (mode == Mode::CheckList) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (mode == Mode::SingleChoice)
        m_list->setCurrentRow(0);
}

TSelectClasses::Selection TSelectClasses::Current() const
{
    Selection selection;
    if (m_mode == Mode::CheckList) {
        // Check-list rows start at the first class, hence row + 1.
        for (int row = 0; row < m_list->count(); ++row)
            if (m_list->item(row)->checkState() == Qt::Checked)
                selection.classes.push_back(row + 1);
    } else if (const int row = m_list->currentRow(); row >= 0) {
        selection.classes.push_back(row);
    }
    // chosen is false when nothing is ticked or no row is current.
    selection.chosen = !selection.classes.empty();
    return selection;
}

TSelectClasses::Selection TSelectClasses::Choose(Mode mode, const QString& prompt)
{
    Open(mode, prompt);
    // Cancel returns a default Selection: chosen is false and there are no classes.
    if (exec() != QDialog::Accepted)
        return {};
    return Current();
}
