/*
 * Decides whether a font family can be used by looking its name up in the application's font
 * database. Failing that, it accepts three common families when their listed twin is installed.
 */
#include "richtext/fontcheck.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QStringList>

bool FontInstalled(const QString& name)
{
    if (name.isEmpty() || !QGuiApplication::instance())
        return false;
    const QStringList families = QFontDatabase::families();
    if (families.contains(name))
        return true;
    // fontconfig answers these three with their metric twins.
    static const QList<QPair<QString, QString>> twins = {
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    // Only the three listed names get a second chance; any other missing name, such as "Georgia",
    // returns false.
    for (const auto& twin : twins)
        if (twin.first == name && families.contains(twin.second))
            return true;
    return false;
}
