#include "exams/numbertext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Digits and decimal exponent of value rounded to `significant` digits.
QString PlainFromScientific(double value, int significant)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    const QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);

    // The point stands after digit (exponent + 1).
    QString out;
    const int pointAt = exponent + 1;
    if (pointAt <= 0) {
        out = QStringLiteral("0.") + QString(-pointAt, QLatin1Char('0')) + mantissa;
    } else if (pointAt >= mantissa.size()) {
        out = mantissa + QString(pointAt - mantissa.size(), QLatin1Char('0'));
    } else {
        out = mantissa.left(pointAt) + QLatin1Char('.') + mantissa.mid(pointAt);
    }
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace

QString GeneralDecimalText(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    QString text = PlainFromScientific(value, 15);
    // Rounding to 15 digits can carry the largest values past the range of a
    // double; those keep all their digits so that they read back.
    if (!std::isfinite(std::strtod(text.toLatin1().constData(), nullptr)))
        text = PlainFromScientific(value, 17);
    return text;
}

double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double diff = value - below;
    if (diff > 0.5)
        return below + 1;
    if (diff < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}
