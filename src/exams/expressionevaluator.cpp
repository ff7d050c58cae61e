/*
 * Evaluates arithmetic text by recursive descent, and Evaluate parses one Sum and requires the
 * whole text to be used. Each level calls the next tighter one (Sum, Product, Unary, Power,
 * Primary), and Primary calls Sum again for parentheses and function arguments. All levels share
 * the position, a nesting depth and the first failure status. After a failure they return 0
 * without reading further, and Check turns NaN into an error and infinity into an overflow.
 */
#include "exams/expressionevaluator.h"

#include "exams/numbertext.h"

#include <cmath>
#include <numbers>

namespace {

// Counts the nesting of the recursive descent.
class DepthGuard
{
public:
    // The depth goes down again on every return path, including the early ones on failure.
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

bool IsLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

ExpressionEvaluator::Result ExpressionEvaluator::Evaluate(const QString& text)
{
    // The parser holds a reference to the text, which lives for the whole of this call.
    ExpressionEvaluator parser(text);
    const double value = parser.Sum();
    parser.SkipBlanks();
    // Leftover text is an error: "2 3", "1.2.3" or "1e5" stop after their first number.
    if (!parser.Failed() && parser.m_pos < text.size())
        parser.Fail(Status::Error);
    if (parser.Failed())
        return Result{parser.m_status, 0};
    return Result{Status::Ok, value};
}

void ExpressionEvaluator::Fail(Status status)
{
    // Only the first failure is kept, so an overflow followed by an error still reports the
    // overflow.
    if (m_status == Status::Ok)
        m_status = status;
}

double ExpressionEvaluator::Check(double value)
{
    if (std::isnan(value))
        Fail(Status::Error);
    else if (std::isinf(value))
        Fail(Status::Overflow);
    // 0 is returned after any failure so far, not only one found here.
    return Failed() ? 0 : value;
}

void ExpressionEvaluator::SkipBlanks()
{
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
        ++m_pos;
}

bool ExpressionEvaluator::Accept(QChar c)
{
    SkipBlanks();
    if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
        ++m_pos;
        return true;
    }
    return false;
}

double ExpressionEvaluator::Sum()
{
    const DepthGuard guard(m_depth);
    // Sum and Unary carry the depth guard: Sum is entered for each parenthesis or function
    // argument and Unary for each sign or exponent, so both kinds of nesting are bounded.
    if (m_depth > kMaxDepth) {
        Fail(Status::Error);
        return 0;
    }
    double value = Product();
    while (!Failed()) {
        // The loop folds to the left, so 1-2-3 is -4.
        if (Accept(QLatin1Char('+')))
            value = Check(value + Product());
        else if (Accept(QLatin1Char('-')))
            value = Check(value - Product());
        else
            break;
    }
    return value;
}

double ExpressionEvaluator::Product()
{
    double value = Unary();
    while (!Failed()) {
        if (Accept(QLatin1Char('*'))) {
            value = Check(value * Unary());
        } else if (Accept(QLatin1Char('/'))) {
            const double divisor = Unary();
            // Only an exact zero is rejected; a divisor that failed also comes back as 0 and
            // leaves the first status in place.
            if (divisor == 0) {
                Fail(Status::Error);
                return 0;
            }
            value = Check(value / divisor);
        } else {
            break;
        }
    }
    return value;
}

double ExpressionEvaluator::Unary()
{
    const DepthGuard guard(m_depth);
    if (m_depth > kMaxDepth) {
        Fail(Status::Error);
        return 0;
    }
    if (Accept(QLatin1Char('-')))
        return -Unary();
    if (Accept(QLatin1Char('+')))
        return Unary();
    return Power();
}

double ExpressionEvaluator::Power()
{
    const double base = Primary();
    if (Failed() || !Accept(QLatin1Char('^')))
        return base;
    // Right-associative; the exponent may carry its own sign (2^-1).
    const double exponent = Unary();
    if (Failed())
        return 0;
    // Zero to a negative power is caught as an error here, where std::pow would give infinity and
    // Check an overflow; a negative base with a fractional exponent gives NaN, an error.
    if (base == 0 && exponent < 0) {
        Fail(Status::Error);
        return 0;
    }
    return Check(std::pow(base, exponent));
}

double ExpressionEvaluator::Primary()
{
    SkipBlanks();
    if (m_pos >= m_text.size()) {
        Fail(Status::Error);
        return 0;
    }
    const QChar c = m_text.at(m_pos);
    if (c == QLatin1Char('(')) {
        ++m_pos;
        const double value = Sum();
        if (!Failed() && !Accept(QLatin1Char(')')))
            Fail(Status::Error);
        return value;
    }
    if (IsDigit(c) || c == QLatin1Char('.')) {
        const qsizetype start = m_pos;
        // At most one point is read; a second one ends the number and is left as trailing text. A
        // lone "." is an error, while ".5" is a number.
        bool point = false;
        while (m_pos < m_text.size()) {
            const QChar d = m_text.at(m_pos);
            if (d == QLatin1Char('.')) {
                if (point)
                    break;
                point = true;
            } else if (!IsDigit(d)) {
                break;
            }
            ++m_pos;
        }
        const QStringView digits = QStringView(m_text).mid(start, m_pos - start);
        if (digits == QLatin1String(".")) {
            Fail(Status::Error);
            return 0;
        }
        bool ok = false;
        const double value = digits.toDouble(&ok);
        if (!ok) {
            // Only digits beyond the range of a double get here.
            Fail(Status::Overflow);
            return 0;
        }
        return Check(value);
    }
    if (IsLetter(c)) {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && IsLetter(m_text.at(m_pos)))
            ++m_pos;
        // Names are lowercased, so PI and Sin work; only pi takes no parentheses, and "pi(2)"
        // leaves "(2)" unread.
        const QString name = m_text.mid(start, m_pos - start).toLower();
        if (name == QLatin1String("pi"))
            return std::numbers::pi;
        if (!Accept(QLatin1Char('('))) {
            Fail(Status::Error);
            return 0;
        }
        const double x = Sum();
        if (Failed())
            return 0;
        if (!Accept(QLatin1Char(')'))) {
            Fail(Status::Error);
            return 0;
        }
        // An unknown name fails only after its argument has been parsed.
        return Function(name, x);
    }
    Fail(Status::Error);
    return 0;
}

double ExpressionEvaluator::Function(const QString& name, double x)
{
    // abs, arctan, frac, trunc and sqrt of a finite value stay finite, so they skip Check; frac
    // keeps the sign, so frac(-2.5) is -0.5.
    if (name == QLatin1String("abs"))
        return std::fabs(x);
    if (name == QLatin1String("arctan"))
        return std::atan(x);
    if (name == QLatin1String("cos"))
        return Check(std::cos(x));
    if (name == QLatin1String("sin"))
        return Check(std::sin(x));
    if (name == QLatin1String("exp"))
        return Check(std::exp(x));
    if (name == QLatin1String("frac"))
        return x - std::trunc(x);
    if (name == QLatin1String("int") || name == QLatin1String("trunc"))
        return std::trunc(x);
    if (name == QLatin1String("round"))
        return RoundHalfEven(x);
    // Squaring a large value can pass the range of a double, so the result goes through Check.
    if (name == QLatin1String("sqr"))
        return Check(x * x);
    if (name == QLatin1String("ln")) {
        // Zero or less is rejected before std::log, which would give minus infinity or NaN.
        if (x <= 0) {
            Fail(Status::Error);
            return 0;
        }
        return Check(std::log(x));
    }
    if (name == QLatin1String("sqrt")) {
        if (x < 0) {
            Fail(Status::Error);
            return 0;
        }
        return std::sqrt(x);
    }
    Fail(Status::Error);
    return 0;
}
