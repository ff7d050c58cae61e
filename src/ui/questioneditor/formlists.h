#pragma once

#include <QString>
#include <QVariant>

class QComboBox;

// The fixed lists of the question editor's choice boxes. Each entry carries
// its value as item data, so a value read from a file that a list does not
// hold can be shown as an extra entry and stored back unchanged.

// Entries first..last shown as numbers.
void FillNumbers(QComboBox* box, int first, int last);
// 100, 200, ... 900, then "1,000" up to "2,900" in steps of 100.
void FillWordCounts(QComboBox* box);
// "Automate" (-1), then 1..10.
void FillColumns(QComboBox* box);
// Selects the entry holding `value`; when there is none, an entry showing
// `shown` (the value itself when empty) is added at the end and selected.
void SelectValue(QComboBox* box, const QVariant& value, const QString& shown = QString());
// The chosen entry's value, or `fallback` when nothing is chosen.
int ChosenInt(const QComboBox* box, int fallback);
