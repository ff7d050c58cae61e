/*
 * Builds the texts shown to the user when a document could not be read or written, with the path
 * in brackets.
 */
#include "core/messages.h"

QString CouldNotAccessMessage(const QString& path)
{
    return QStringLiteral("Could not access file: [") + path + QLatin1Char(']');
}

QString CouldNotWriteMessage(const QString& path, const Status& status)
{
    return QStringLiteral("Could not write file: [") + path + QStringLiteral("] ") + status.Error();
}
