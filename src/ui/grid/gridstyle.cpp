/*
 * A model can pass any role through: only the background and font roles get a value.
 */
#include "ui/grid/gridstyle.h"

#include <QBrush>
#include <QColor>
#include <QFont>

QVariant GridHeadingStyle(int role)
{
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(0xe8, 0xee, 0xf6));
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}
