#pragma once

#include <QColor>

// Stored colours hold red in the low byte.
inline QColor ColourFromStored(int stored)
{
    return QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff);
}
inline int StoredFromColour(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}
