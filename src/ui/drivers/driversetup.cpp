/*
 * Edits one import/export driver held in a DriverDocument: its name, type, message and ordered
 * list of file structure items. The left list shows the entries of the data category picked from
 * the default class's student and exam fields, and adding one appends an item to the driver.
 * Selecting an item copies its settings into the field setup widgets (ShowItem), and every change
 * to those widgets writes them straight back (StoreItem). The m_showing flag keeps that copying-in
 * from being written back. OK stores the header fields and saves the document; Cancel asks first.
 */
#include "ui/drivers/driversetup.h"

#include "core/appcontext.h"
#include "core/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The type strings stored in a driver, in the same order as the three radio buttons, so Save can
// write the checked button's index.
const char* const kTypes[] = {"IMPORT", "EXPORT", "IMPORTEXPORT"};

// Editable so the teacher can type a value missing from the list, such as a size above 100.
QComboBox* EditableCombo(const QStringList& entries, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems(entries);
    return box;
}

} // namespace

TDriverSetup::TDriverSetup(AppContext& context, DriverDocument& document, const QStringList& studentFields,
                           const QStringList& examFields, QWidget* parent)
    : QDialog(parent), m_context(context), m_document(document),
      m_data(DataCategories(studentFields, examFields))
{
    setWindowTitle(QStringLiteral("Import/Export Class Data Driver Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* head = new QFormLayout;
    m_name = new QLineEdit(this);
    head->addRow(QStringLiteral("Driver Name:"), m_name);
    auto* typeBox = new QGroupBox(QStringLiteral("Driver Type"), this);
    auto* typeRow = new QHBoxLayout(typeBox);
    const char* const typeTexts[] = {"Import", "Export", "Import/Export"};
    for (int i = 0; i < 3; ++i) {
        m_types[i] = new QRadioButton(QString::fromLatin1(typeTexts[i]), typeBox);
        typeRow->addWidget(m_types[i]);
    }
    head->addRow(typeBox);
    m_showMessage = new QCheckBox(QStringLiteral("Show this message before the driver runs:"), this);
    m_message = new QPlainTextEdit(this);
    m_message->setMaximumHeight(60);
    head->addRow(m_showMessage);
    head->addRow(m_message);
    layout->addLayout(head);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Data Category:"), this));
    m_categories = new QComboBox(this);
    for (const DataCategory& category : m_data)
        m_categories->addItem(category.name);
    left->addWidget(m_categories);
    m_entries = new QListWidget(this);
    left->addWidget(m_entries);
    lists->addLayout(left);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    auto* add = new QPushButton(QStringLiteral("--->>"), this);
    auto* remove = new QPushButton(QStringLiteral("<<---"), this);
    auto* up = new QPushButton(QStringLiteral("Up"), this);
    auto* down = new QPushButton(QStringLiteral("Down"), this);
    for (QPushButton* b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    lists->addLayout(buttons);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("File Structure:"), this));
    m_items = new QListWidget(this);
    right->addWidget(m_items);
    lists->addLayout(right);
    layout->addLayout(lists);

    m_fieldSetup = new QGroupBox(QStringLiteral(" Field Setup "), this);
    auto* setup = new QFormLayout(m_fieldSetup);
    m_fixed = new QCheckBox(QStringLiteral("Fixed Field"), m_fieldSetup);
    m_useMax = new QCheckBox(QStringLiteral("Use Maximum Size"), m_fieldSetup);
    QStringList sizes;
    // Sizes 1 to 100 are offered; a typed size is clamped by StoreItem to 0..DriverLimits::kSize.
    for (int i = 1; i <= 100; ++i)
        sizes << QString::number(i);
    m_size = EditableCombo(sizes, m_fieldSetup);
    m_justification = new QComboBox(m_fieldSetup);
    m_justification->addItems(
        {QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    m_useEnclose = new QCheckBox(QStringLiteral("Use Enclose Character"), m_fieldSetup);
    m_enclose = new QLineEdit(m_fieldSetup);
    m_useFollow = new QCheckBox(QStringLiteral("Use Follow Character"), m_fieldSetup);
    m_follow = EditableCombo({QStringLiteral(","), QStringLiteral("#13#10"), QStringLiteral("#9"),
                              QStringLiteral(";"), QStringLiteral("#13"), QStringLiteral("#10")},
                             m_fieldSetup);
    m_fill = EditableCombo({QStringLiteral(" "), QStringLiteral("#0")}, m_fieldSetup);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_fixed);
    sizeRow->addWidget(m_useMax);
    setup->addRow(sizeRow);
    setup->addRow(QStringLiteral("Size:"), m_size);
    setup->addRow(QStringLiteral("Justification:"), m_justification);
    setup->addRow(m_useEnclose, m_enclose);
    setup->addRow(m_useFollow, m_follow);
    setup->addRow(QStringLiteral("Fill Character:"), m_fill);
    layout->addWidget(m_fieldSetup);

    m_options = new QGroupBox(QStringLiteral("Options"), this);
    auto* options = new QFormLayout(m_options);
    m_lines = new QSpinBox(m_options);
    // ShowItem raises a stored count below 1 to 1 to fit this range.
    m_lines->setRange(1, 50);
    options->addRow(QStringLiteral("# of Lines To Skip:"), m_lines);
    layout->addWidget(m_options);

    auto* box = new QDialogButtonBox(this);
    box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    box->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(box);

    const Driver& driver = m_document.Get();
    m_name->setText(driver.name);
    // Any type other than IMPORT or EXPORT, including an empty one, checks the Import/Export
    // button.
    const int type = driver.type == QLatin1String("IMPORT")   ? 0
                     : driver.type == QLatin1String("EXPORT") ? 1
                                                              : 2;
    m_types[type]->setChecked(true);
    m_showMessage->setChecked(driver.showMessage);
    m_message->setPlainText(driver.message);
    FillEntries();
    // Row 0 is the default settings item, which can be neither removed nor moved.
    FillItems(0);

    // Connected only after the widgets are filled, so building the dialog does not run FillEntries
    // or StoreItem.
    connect(m_categories, &QComboBox::currentIndexChanged, this, [this] { FillEntries(); });
    connect(add, &QPushButton::clicked, this, &TDriverSetup::AddItem);
    connect(m_entries, &QListWidget::itemDoubleClicked, this, &TDriverSetup::AddItem);
    connect(remove, &QPushButton::clicked, this, &TDriverSetup::RemoveItem);
    connect(up, &QPushButton::clicked, this, [this] { MoveItem(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveItem(1); });
    connect(m_items, &QListWidget::currentRowChanged, this, [this] { ShowItem(); });
    // Each field setup widget writes back on every change, so there is no separate apply step; the
    // items are edited in place in the document.
    for (QCheckBox* b : {m_fixed, m_useMax, m_useEnclose, m_useFollow})
        connect(b, &QCheckBox::toggled, this, [this] { StoreItem(); });
    for (QComboBox* b : {m_size, m_follow, m_fill})
        connect(b, &QComboBox::currentTextChanged, this, [this] { StoreItem(); });
    connect(m_justification, &QComboBox::currentIndexChanged, this, [this] { StoreItem(); });
    connect(m_enclose, &QLineEdit::textChanged, this, [this] { StoreItem(); });
    connect(m_lines, &QSpinBox::valueChanged, this, [this] { StoreItem(); });
    connect(box, &QDialogButtonBox::accepted, this, &TDriverSetup::Save);
    connect(box, &QDialogButtonBox::rejected, this, &TDriverSetup::reject);
}

QRadioButton* TDriverSetup::TypeButton(int type) const
{
    // Null for any index outside the three types.
    return type >= 0 && type < 3 ? m_types[type] : nullptr;
}

void TDriverSetup::FillEntries()
{
    // The first entry is selected, so "--->>" adds something without a click.
    m_entries->clear();
    const int c = m_categories->currentIndex();
    if (c >= 0 && c < int(m_data.size()))
        m_entries->addItems(m_data[size_t(c)].entries);
    if (m_entries->count() > 0)
        m_entries->setCurrentRow(0);
}

void TDriverSetup::FillItems(int select)
{
    // The item list is rebuilt from the document. ShowItem is also called directly, so the field
    // widgets follow the chosen row even when selecting it emits no row change, for example when
    // `select` is -1.
    m_showing = true;
    m_items->clear();
    for (const FieldR& item : m_document.Get().items)
        m_items->addItem(item.item);
    m_showing = false;
    m_items->setCurrentRow(select);
    ShowItem();
}

FieldR* TDriverSetup::Current()
{
    // Points into the document's vector, so the pointer is used at once; push_back or erase would
    // leave it dangling.
    const int row = m_items->currentRow();
    std::vector<FieldR>& items = m_document.Get().items;
    return row >= 0 && row < int(items.size()) ? &items[size_t(row)] : nullptr;
}

void TDriverSetup::ShowItem()
{
    const FieldR* item = Current();
    // "Misc:" items other than kIgnoreField get no field setup, and the Options box shows only for
    // kSkipLine. With no selected item, both boxes hide and the widgets keep their old values.
    const bool skip = item && item->item == DriverItems::kSkipLine;
    const bool misc =
        item && item->item.startsWith(QLatin1String("Misc:")) && item->item != DriverItems::kIgnoreField;
    m_fieldSetup->setVisible(item && !misc);
    m_options->setVisible(skip);
    if (!item)
        return;
    m_showing = true;
    m_fixed->setChecked(item->fixedField);
    m_useMax->setChecked(item->useMaxSize);
    m_size->setCurrentText(QString::number(item->size));
    // Clamped so the index fits the four justification entries; a stored 7 shows as "Right".
    m_justification->setCurrentIndex(std::clamp(item->justification, 0, 3));
    m_useEnclose->setChecked(item->useEnclose);
    m_enclose->setText(item->enclose);
    m_useFollow->setChecked(item->useFollow);
    m_follow->setCurrentText(item->follow);
    m_fill->setCurrentText(item->fill);
    m_lines->setValue(std::max(1, item->linesToSkip));
    m_showing = false;
}

void TDriverSetup::StoreItem()
{
    FieldR* item = Current();
    // Ignores changes made while ShowItem fills the widgets, which would otherwise write
    // half-updated values back into the item.
    if (m_showing || !item)
        return;
    item->fixedField = m_fixed->isChecked();
    // One of the two size options at most.
    if (item->fixedField && m_useMax->isChecked()) {
        // Fixed Field wins. The uncheck runs with m_showing set so its toggled signal does not
        // re-enter StoreItem, and useMaxSize below then reads false.
        m_showing = true;
        m_useMax->setChecked(false);
        m_showing = false;
    }
    item->useMaxSize = m_useMax->isChecked();
    // Non-numeric text gives 0; "250" is clamped down to DriverLimits::kSize.
    item->size = std::clamp(m_size->currentText().toInt(), 0, DriverLimits::kSize);
    item->justification = m_justification->currentIndex();
    item->useEnclose = m_useEnclose->isChecked();
    item->enclose = m_enclose->text();
    item->useFollow = m_useFollow->isChecked();
    item->follow = m_follow->currentText();
    item->fill = m_fill->currentText();
    // The line count is kept only for skip-line items, so other items keep whatever value they
    // had.
    if (item->item == DriverItems::kSkipLine)
        item->linesToSkip = m_lines->value();
}

void TDriverSetup::AddItem()
{
    const int c = m_categories->currentIndex();
    QListWidgetItem* entry = m_entries->currentItem();
    if (c < 0 || c >= int(m_data.size()) || !entry)
        return;
    const QString category = m_data[size_t(c)].name;
    // Named "category:entry" and tagged by TagFor; the new item goes at the end and becomes the
    // selection.
    FieldR item = NewItem(m_document.Get(), category + QLatin1Char(':') + entry->text(),
                          TagFor(category, entry->text()));
    if (item.item == DriverItems::kSkipLine)
        item.linesToSkip = 1;
    m_document.Get().items.push_back(item);
    FillItems(int(m_document.Get().items.size()) - 1);
}

void TDriverSetup::RemoveItem()
{
    const int row = m_items->currentRow();
    Prompter& prompter = m_context.GetPrompter();
    if (row < 0)
        return prompter.Inform(QStringLiteral("No file structure item selected."));
    // After an erase, the same row stays selected, or the new last row: removing row 3 of rows
    // 0..3 selects row 2.
    if (row == 0)
        return prompter.Inform(QStringLiteral("Sorry, you may not remove the default settings field"));
    std::vector<FieldR>& items = m_document.Get().items;
    items.erase(items.begin() + row);
    FillItems(std::min(row, int(items.size()) - 1));
}

void TDriverSetup::MoveItem(int by)
{
    const int row = m_items->currentRow();
    Prompter& prompter = m_context.GetPrompter();
    if (row < 0)
        return prompter.Inform(QStringLiteral("No file structure item selected."));
    std::vector<FieldR>& items = m_document.Get().items;
    const int to = row + by;
    // Row 0 neither moves nor takes another item. Moving row 1 up gives `to` 0 and is refused, and
    // moving the last row down is refused.
    if (row == 0 || to < 1)
        return prompter.Inform(QStringLiteral("Sorry, cannot move above default settings."));
    if (to >= int(items.size()))
        return prompter.Inform(QStringLiteral("Sorry, cannot move below."));
    std::swap(items[size_t(row)], items[size_t(to)]);
    FillItems(to);
}

void TDriverSetup::Save()
{
    Driver& driver = m_document.Get();
    // The name is written into the driver before it is checked. An empty name leaves the dialog
    // open.
    driver.name = m_name->text().trimmed();
    if (driver.name.isEmpty())
        return m_context.GetPrompter().Inform(QStringLiteral("Please give the driver a name."));
    for (int i = 0; i < 3; ++i)
        if (m_types[i]->isChecked())
            driver.type = QString::fromLatin1(kTypes[i]);
    driver.showMessage = m_showMessage->isChecked();
    // The message is cut to DriverLimits::kMessage characters. A failed save is reported and the
    // dialog stays open.
    driver.message = m_message->toPlainText().left(DriverLimits::kMessage);
    if (const Status saved = m_document.Save(m_context); !saved)
        return m_context.GetPrompter().Inform(saved.Error());
    accept();
}

void TDriverSetup::reject()
{
    // Cancel and closing the dialog both come through here, and the dialog closes only when the
    // teacher confirms.
    if (m_context.GetPrompter().AskYesNo(
            QStringLiteral("Are you sure you want to abort any changes made to this file?")))
        QDialog::reject();
}
