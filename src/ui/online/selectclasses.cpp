/*
 * Lists every gradebook of the catalogue as an unchecked check box, and each item keeps its
 * catalogue position. Select All checks every box. After the dialog closes, Checked reads the
 * positions of the checked rows back.
 */
#include "ui/online/selectclasses.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TSelectClasses::TSelectClasses(AppContext& context, const QString& prompt, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("selectClasses"));
    setWindowTitle(QStringLiteral("Select Classes"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("prompt"));
    layout->addWidget(label);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("classes"));
    const FileIoObj& books = context.Catalogue(Category::Gbooks);
    // Catalogue entries are counted from 1, so i runs from 1 to Count and is stored as it is.
    for (int i = 1; i <= books.Count(); ++i) {
        const CatalogueEntry entry = books.GetEntry(i);
        auto* item =
            new QListWidgetItem(entry.name.isEmpty() ? QStringLiteral("No Name") : entry.name, m_list);
        // ItemIsSelectable is left out, so rows are toggled only through their check boxes and are
        // never highlighted as selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Checked reads this stored position, not the row index; the third gradebook gives 3.
        item->setData(Qt::UserRole, i);
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* all = buttons->addButton(QStringLiteral("Select &All"), QDialogButtonBox::ActionRole);
    connect(all, &QPushButton::clicked, this, [this] {
        for (int row = 0; row < m_list->count(); ++row)
            m_list->item(row)->setCheckState(Qt::Checked);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QList<int> TSelectClasses::Checked() const
{
    QList<int> checked;
    // Rows are read in list order, so the positions come out ascending; the list is empty when
    // nothing is checked.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            checked << m_list->item(row)->data(Qt::UserRole).toInt();
    return checked;
}
