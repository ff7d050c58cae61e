#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

// What the grids of the gradebook pages share.

// A cell of a header row: its text on the header colour, in bold.
QVariant HeaderRowData(int role, const QString& text);

// Stored colours hold red in the low byte.
QColor ColourFromStored(int stored);
int StoredFromColour(const QColor& colour);

// A colour picked for a "Color" cell: `chooser` when given (tests), else the
// colour dialog. Nothing when cancelled.
using ColourChooser = std::function<std::optional<int>(int stored)>;
std::optional<int> ChooseStoredColour(int stored, const ColourChooser& chooser, QWidget* parent);
