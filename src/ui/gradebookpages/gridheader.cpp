/*
 * Holds helpers for the gradebook grids: the data for header-row cells, and conversion between
 * QColor and the int colour stored with grades, which ChooseStoredColour uses for the colour
 * dialog.
 */
#include "ui/gradebookpages/gridheader.h"

#include <QBrush>
#include <QColor>
#include <QColorDialog>
#include <QFont>

QVariant HeaderRowData(int role, const QString& text)
{
    // Roles other than display, background and font get an empty QVariant, so the view's defaults
    // apply to them.
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::BackgroundRole:
        return QBrush(QColor(0xe8, 0xee, 0xf6));
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    default:
        return {};
    }
}

QColor ColourFromStored(int stored)
{
    // Bits above the third byte are ignored. For example, 0x00336699 gives red 0x99, green 0x66
    // and blue 0x33.
    return QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff);
}

int StoredFromColour(const QColor& colour)
{
    // This is the inverse of ColourFromStored, and alpha is dropped.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

std::optional<int> ChooseStoredColour(int stored, const ColourChooser& chooser, QWidget* parent)
{
    // A given chooser fully replaces the dialog, and its result is returned as is.
    if (chooser)
        return chooser(stored);
    const QColor colour = QColorDialog::getColor(ColourFromStored(stored), parent);
    // A cancelled dialog returns an invalid QColor, which maps to no value.
    if (!colour.isValid())
        return std::nullopt;
    return StoredFromColour(colour);
}
