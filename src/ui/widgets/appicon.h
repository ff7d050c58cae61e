#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a test sheet with a red check mark on a blue tile,
// drawn for each size so that it stays sharp at any scale.
QIcon ApplicationIcon();
QImage PaintApplicationIcon(int size);
