/*
 * Reads numbers from loosely typed text and writes doubles as decimal text. Readings try exact
 * paths for plain decimals before keeping only the characters a number can have. Text that can't
 * be read gives 0 or the caller's default, never an error. Writers start from the shortest text
 * that reads back to the same double and round, pad or cut its digits, so 2.345 rounds as written
 * rather than by its binary value.
 */
#include "core/textutil.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// Keeps the digits and a sign in first place and reads the rest, so 12a3 gives 123 and -4x gives
// -4; no digits, or a value beyond int, gives 0.
int ToIntLoose(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            kept.append(c);
        else if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')))
            kept.append(c);
    }
    if (kept.isEmpty() || kept == QLatin1String("+") || kept == QLatin1String("-"))
        return 0;
    bool ok = false;
    const int value = kept.toInt(&ok, 10);
    return ok ? value : 0;
}

namespace {

// Keeps the characters a number can have and reads what is left.
double ReadKeptCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    bool haveSign = false;
    bool havePoint = false;
    // Only the first sign and the first point are kept, wherever they stand, so $1,234.50 keeps
    // 1234.50 and reads as 1234.5.
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            kept.append(c);
        } else if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
            if (!haveSign) {
                kept.append(c);
                haveSign = true;
            }
        } else if (c == QLatin1Char('.')) {
            if (!havePoint) {
                kept.append(c);
                havePoint = true;
            }
        }
    }
    if (kept.isEmpty() || kept == QLatin1String("+") || kept == QLatin1String("-") ||
        kept == QLatin1String("."))
        return 0.0;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    // An unreadable or infinite result reads as 0.
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace

// The digits form a whole number that a double holds exactly, and one
// division by an exact power of ten rounds correctly, so `value` is the very
// number the full reading gives for such a text.
bool ReadShortDecimal(const QString& text, double& value)
{
    const qsizetype n = text.size();
    if (n == 0)
        return false;
    const QChar* chars = text.constData();
    const bool negative = chars[0] == QLatin1Char('-');
    qint64 mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // More than 15 digits could exceed what this exact scheme holds, so such text goes to
            // the longer reading.
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + (c - u'0');
            decimals += point ? 1 : 0;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For 12.5 the mantissa is 125 with one decimal, giving 125 / 10 = 12.5.
    const double magnitude = decimals == 0 ? double(mantissa) : double(mantissa) / kPowers[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

namespace {

// A longer plain "[-]digits[.digits]": every character is kept, so the text
// reads as it stands, by from_chars (correctly rounded, as the full reading).
bool ReadLongDecimal(const QString& text, double& value)
{
    const qsizetype n = text.size();
    // At most 39 characters fit the buffer, which from_chars reads by range, so no terminating NUL
    // is needed.
    if (n >= 40)
        return false;
    char buffer[40];
    bool point = false;
    bool digit = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Any character but digits, one point and a leading minus refuses the text, so exponents
        // and a leading plus go to the loose reading.
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && i == 0))
            return false;
        buffer[i] = char(c);
    }
    if (!digit)
        return false;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    return error == std::errc() && end == buffer + n && std::isfinite(value);
}

} // namespace

double ToFloatLoose(const QString& text)
{
    // Empty text is 0 at once.
    if (text.isEmpty())
        return 0.0;
    double value = 0;
    // Plain decimal text takes one of the two exact readings; anything else falls back to keeping
    // characters, where 12% reads as 12 and 1e5 as 15.
    if (ReadShortDecimal(text, value) || ReadLongDecimal(text, value))
        return value;
    return ReadKeptCharacters(text);
}

int ToIntOr(const QString& text, int defaultValue)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    // A 0x or 0X prefix followed by at least one character reads as hex, so 0x1F gives 31; text
    // that doesn't read whole, such as 12a, gives the default.
    if (t.size() > 2 && t.at(0) == QLatin1Char('0') &&
        (t.at(1) == QLatin1Char('x') || t.at(1) == QLatin1Char('X')))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

QString TrimTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    // Only the blank character is trimmed; tabs and line breaks stay.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

QString TrimLeadingSpaces(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

QString RepeatChar(QChar c, int count)
{
    // A zero or negative count gives an empty text.
    return count > 0 ? QString(count, c) : QString();
}

QString IntToTextWithComma(int value)
{
    QString text = QString::number(value);
    // 12345 becomes 12,345; a text of fewer than four characters is left alone.
    if (text.size() >= 4)
        text.insert(text.size() - 3, QLatin1Char(','));
    return text;
}

QString FloatToTextShortest(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Zero, including -0, writes as plain 0.
    if (value == 0.0)
        return QStringLiteral("0");
    char buf[64];
    const double mag = std::fabs(value);
    // With no precision given, to_chars writes the shortest text that reads back to the same
    // double; fixed form covers magnitudes from 1e-5 up to 1e15, scientific the rest.
    const auto fmt = (mag >= 1e-5 && mag < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    const auto res = std::to_chars(buf, buf + sizeof buf, value, fmt);
    return QString::fromLatin1(buf, res.ptr - buf);
}

namespace {

// Rounds the plain decimal text (no exponent) to at most `decimals` places,
// half away from zero, working on the digits themselves.
QString RoundDecimalText(const QString& text, int decimals)
{
    QString t = text;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    qsizetype point = t.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? t : t.left(point);
    QString frac = point < 0 ? QString() : t.mid(point + 1);
    if (frac.size() > decimals) {
        // Rounding looks at the first dropped digit only: at 2 places, 2.345 keeps 34, sees 5 and
        // carries to 2.35, while 9.995 carries through every digit to 10.00.
        const bool up = frac.at(decimals) >= QLatin1Char('5');
        frac.truncate(decimals);
        if (up) {
            QString digits = intPart + frac;
            qsizetype i = digits.size() - 1;
            while (i >= 0) {
                if (digits.at(i) == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                    --i;
                } else {
                    digits[i] = QChar(digits.at(i).unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digits.prepend(QLatin1Char('1'));
            intPart = digits.left(digits.size() - frac.size());
            frac = digits.right(frac.size());
        }
    }
    QString out = intPart.isEmpty() ? QStringLiteral("0") : intPart;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString StripTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString PlainDecimal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // 400 characters hold the longest fixed form a double can take, over 300 characters for the
    // largest and the smallest values alike.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString NoNegativeZero(QString text)
{
    // Clears the sign of texts like -0 and -0.00 that rounding can leave.
    if (text.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text.at(i) != QLatin1Char('0') && text.at(i) != QLatin1Char('.'))
                allZero = false;
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

} // namespace

QString FloatToTextRounded(double value, int maxDecimals, bool keepTrailingZeros)
{
    if (maxDecimals < 0)
        maxDecimals = 0;
    QString text = RoundDecimalText(PlainDecimal(value), maxDecimals);
    // With zeros kept, 1.5 at three places becomes 1.500 and 2 at two places becomes 2.00;
    // otherwise 9.999 at two places rounds to 10.00 and is stripped to 10.
    if (keepTrailingZeros) {
        qsizetype point = text.indexOf(QLatin1Char('.'));
        const qsizetype have = point < 0 ? 0 : text.size() - point - 1;
        if (maxDecimals > 0 && point < 0)
            text += QLatin1Char('.');
        text += QString(maxDecimals - have, QLatin1Char('0'));
    } else {
        text = StripTrailingZeros(text);
    }
    return NoNegativeZero(text);
}

QString FloatToTextWhole(double value)
{
    const QString text = FloatToTextRounded(value, 0, false);
    // Values that round to 0, such as 0.4 or -0.4, give an empty text.
    return text == QLatin1String("0") ? QString() : text;
}

QString FloatToText2(double value)
{
    return FloatToTextRounded(value, 2, false);
}

QString FloatToTextFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    QString text = FloatToTextShortest(value);
    // Scientific shortest forms, for very small or very large values, are replaced by the full
    // fixed form.
    if (text.contains(QLatin1Char('e')))
        text = PlainDecimal(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return text + QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    const qsizetype have = text.size() - point - 1;
    // Extra decimals are cut, not rounded: 1.239 at two places gives 1.23.
    if (have > decimals)
        text.truncate(point + 1 + decimals);
    else
        text += QString(decimals - have, QLatin1Char('0'));
    return text;
}

namespace {

// Digits and decimal exponent of value rounded to `significant` digits.
QString PlainFromScientific(double value, int significant)
{
    char buf[64];
    // For 1234.5 at 15 digits snprintf gives 1.23450000000000e+03, so the mantissa becomes 12345
    // and the exponent 3.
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
    // 1234.5 has pointAt 4 and reads 1234.5; 0.00125 has exponent -3 and pointAt -2, so two zeros
    // are added; 1.5e20 becomes 15 followed by 19 zeros.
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

QString FloatToTextGeneral(double value)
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

QString ReplaceLineBreaksWithBlanks(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out = text;
    // Each carriage return and each line feed becomes its own blank, so a CR LF pair turns into
    // two blanks.
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}
