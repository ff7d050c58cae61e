/*
 * Fills the question editor's combo boxes with entries that carry their value as item data, then
 * picks and reads entries by that value rather than by index. A value the list lacks is added as
 * an extra entry instead of being lost.
 */
#include "ui/questioneditor/formlists.h"

#include "core/textutil.h"

#include <QComboBox>

void FillNumbers(QComboBox* box, int first, int last)
{
    box->clear();
    for (int n = first; n <= last; ++n)
        box->addItem(QString::number(n), n);
}

void FillWordCounts(QComboBox* box)
{
    box->clear();
    // The shown text has a thousands comma while the item data stays the plain number, so lookups
    // by number still match.
    for (int n = 100; n <= 2900; n += 100)
        box->addItem(IntToTextWithComma(n), n);
}

void FillColumns(QComboBox* box)
{
    box->clear();
    box->addItem(QStringLiteral("Automate"), -1);
    for (int n = 1; n <= 10; ++n)
        box->addItem(QString::number(n), n);
}

void SelectValue(QComboBox* box, const QVariant& value, const QString& shown)
{
    int index = box->findData(value);
    if (index < 0) {
        box->addItem(shown.isEmpty() ? value.toString() : shown, value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

int ChosenInt(const QComboBox* box, int fallback)
{
    const QVariant data = box->currentData();
    // currentData is invalid when the box has no current entry, for example when it is empty.
    return data.isValid() ? data.toInt() : fallback;
}
