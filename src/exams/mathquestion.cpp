#include "exams/mathquestion.h"

#include "core/appcontext.h"
#include "core/textutil.h"
#include "exams/expressionevaluator.h"
#include "exams/numbertext.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace {

constexpr double kValueLimit = 1e15;
// Variable expressions may refer to each other; besides the nesting depth
// the total number of token segments handled in one expansion is bounded,
// so that expressions that fan out cannot take exponential time.
constexpr int kMaxNesting = 10;
constexpr int kMaxSegments = 20000;

const QString kRnum = QStringLiteral("<RNUM");
const QString kAnswerToken = QStringLiteral("<ANSWER>");

// A uniform integer in 0..range from the program's random source, which
// hands out at most 31 bits at a time.
quint64 UniformUpTo(AppContext& context, quint64 range)
{
    if (range < quint64(INT_MAX))
        return quint64(context.Random(int(range + 1)));
    const int bits = std::bit_width(range);
    const quint64 mask = bits >= 64 ? ~quint64(0) : (quint64(1) << bits) - 1;
    for (;;) {
        quint64 u = 0;
        for (int b = 0; b < bits; b += 30)
            u = (u << 30) | quint64(context.Random(1 << 30));
        u &= mask;
        if (u <= range)
            return u;
    }
}

double Bounded(double value)
{
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -kValueLimit, kValueLimit);
}

QString StripMoneySigns(QString text)
{
    static const QRegularExpression signs(QStringLiteral("[$,@:\\[\\]&]"));
    text.remove(signs);
    return text;
}

bool IsFormatted(const QString& format)
{
    return !format.isEmpty() && format != QLatin1String("None");
}

struct Expansion
{
    const questiontype& question;
    int version;
    int segmentsLeft = kMaxSegments;
};

QString Expand(const QString& text, Expansion& x, int depth);

// The text of variable j in the version: its value, or its expression's
// result; formatted when `formatted`.
QString VariableText(size_t j, Expansion& x, int depth, bool formatted)
{
    const questiontype& q = x.question;
    const size_t k = size_t(q.VariableCount());
    QString value = kNotAvailable;
    const size_t index = size_t(x.version - 1) * k + j;
    if (index < q.MRO4E_.size())
        value = GeneralDecimalText(q.MRO4E_[index]);
    const QString expression = j < q.MRO6G_.size() ? TrimTrailingSpaces(q.MRO6G_[j]) : QString();
    if (!expression.isEmpty()) {
        value = EvaluateVariableExpression(Expand(expression, x, depth + 1));
        // The value a variable defined by an expression shows is the value
        // the answer works with, so the format applies to it in both cases.
        formatted = true;
    }
    const QString format = j < q.MRO6F_.size() ? q.MRO6F_[j] : QString();
    if (formatted && IsFormatted(format))
        value = ApplyFormat(value, format);
    return value;
}

// The replacement of a "<RNUM" segment; the segment itself when its number
// belongs to no variable.
QString VariableSegment(const QString& segment, Expansion& x, int depth, bool formatted)
{
    const int n = ToIntLoose(segment.mid(5));
    QString result = segment;
    for (size_t j = 0; j < x.question.MRO4A_.size(); ++j)
        if (x.question.MRO4A_[j] == n)
            result = VariableText(j, x, depth, formatted);
    return result;
}

bool IsToken(const QString& segment)
{
    return segment.startsWith(QLatin1Char('<')) && segment.endsWith(QLatin1Char('>'));
}

// Splits the text into plain runs and "<...>" tokens and hands each to `f`.
template <typename F> QString MapSegments(const QString& text, Expansion& x, F f)
{
    QString out;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        if (--x.segmentsLeft < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        qsizetype end = size;
        if (text.at(pos) != QLatin1Char('<')) {
            const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
            if (lt >= 0)
                end = lt;
        } else {
            // A token is the text from a "<" to the next ">"; a "<" that
            // another "<" follows first is plain text ("Is <RNUM1> < <RNUM2>?").
            const qsizetype gt = text.indexOf(QLatin1Char('>'), pos);
            const qsizetype lt = text.indexOf(QLatin1Char('<'), pos + 1);
            if (lt >= 0 && (gt < 0 || lt < gt))
                end = lt;
            else if (gt >= 0)
                end = gt + 1;
        }
        out += f(text.mid(pos, end - pos));
        pos = end;
    }
    return out;
}

QString Expand(const QString& text, Expansion& x, int depth)
{
    const questiontype& q = x.question;
    if (q.MRO1 != 1 || x.version < 1 || x.version > q.MRO3 || !text.contains(QLatin1Char('>')))
        return text;
    if (depth >= kMaxNesting)
        return text;
    return MapSegments(text, x, [&](const QString& segment) -> QString {
        if (!IsToken(segment))
            return segment;
        if (segment.contains(kRnum))
            return VariableSegment(segment, x, depth, true);
        if (segment.contains(kAnswerToken)) {
            const size_t v = size_t(x.version - 1);
            const QString answer = v < q.QRANS_.size() ? q.QRANS_[v] : QString();
            return IsFormatted(q.MRO2a) ? ApplyFormat(answer, q.MRO2a) : answer;
        }
        return segment;
    });
}

bool LooksLikeNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace

QStringList MathFormats()
{
    return {QStringLiteral("None"),       QStringLiteral("######"),      QStringLiteral("######.#"),
            QStringLiteral("######.##"),  QStringLiteral("######.###"),  QStringLiteral("###,###.#"),
            QStringLiteral("###,###.##"), QStringLiteral("###,###.###"), QStringLiteral("$######"),
            QStringLiteral("$######.#"),  QStringLiteral("$######.##"),  QStringLiteral("$######.###"),
            QStringLiteral("$###,###.#"), QStringLiteral("$###,###.##"), QStringLiteral("$###,###.###"),
            QStringLiteral("$###,###")};
}

namespace {

// The values RandomValue can give for one variable: (first + i) / divisor
// for i = 0..steps.
struct ValueRange
{
    double first = 0;
    quint64 steps = 0;
    double divisor = 1;
    // A whole number whose minimum equals its maximum is that number, drawn
    // without the random source.
    bool fixed = false;
};

ValueRange RangeOf(bool wholeNumbersOnly, double minimum, double maximum)
{
    minimum = Bounded(minimum);
    maximum = Bounded(maximum);
    if (minimum > maximum)
        maximum = minimum;
    if (wholeNumbersOnly) {
        if (minimum == maximum)
            return {minimum, 0, 1, true};
        return {RoundHalfEven(minimum), quint64(std::max(0.0, RoundHalfEven(maximum - minimum))), 1, false};
    }
    const double lo = minimum * 100;
    const double hi = maximum * 100;
    return {RoundHalfEven(lo), quint64(std::max(0.0, RoundHalfEven(hi - lo))), 100, false};
}

double Draw(AppContext& context, const ValueRange& range)
{
    if (range.fixed)
        return range.first;
    return (range.first + double(UniformUpTo(context, range.steps))) / range.divisor;
}

} // namespace

double RandomValue(AppContext& context, bool wholeNumbersOnly, double minimum, double maximum)
{
    return Draw(context, RangeOf(wholeNumbersOnly, minimum, maximum));
}

void GenerateVersions(AppContext& context, questiontype& q)
{
    if (q.MRO1 != 1)
        return;
    const int k = q.VariableCount();
    const int m = std::max(0, q.MRO3);
    q.MRO4E_.resize(size_t(k) * size_t(m), 0.0);
    q.QRANS_.resize(size_t(m));
    std::vector<ValueRange> ranges;
    ranges.reserve(size_t(k));
    for (int j = 0; j < k; ++j)
        ranges.push_back(RangeOf(q.MRO4D_[size_t(j)], q.MRO4B_[size_t(j)], q.MRO4C_[size_t(j)]));
    auto at = [&](int v, int j) -> double& { return q.MRO4E_[size_t(v - 1) * size_t(k) + size_t(j)]; };
    // How many variables of the version hold a value: a distinct value is
    // one that only its own variable holds. Few variables are counted
    // directly; many are kept counted as their values change.
    const bool counted = k > 16;
    std::unordered_map<double, int> holders;
    auto holdersOf = [&](int v, double value) {
        if (counted)
            return holders[value];
        int n = 0;
        for (int j = 0; j < k; ++j)
            n += at(v, j) == value;
        return n;
    };
    auto set = [&](int v, int j, double value) {
        double& slot = at(v, j);
        if (counted && --holders[slot] == 0)
            holders.erase(slot);
        slot = value;
        if (counted)
            ++holders[value];
    };

    for (int v = 1; v <= m; ++v) {
        holders.clear();
        for (int j = 0; j < k; ++j) {
            at(v, j) = Draw(context, ranges[size_t(j)]);
            if (counted)
                ++holders[at(v, j)];
        }
        bool settled = false;
        for (int pass = 0; pass <= 100 && !settled; ++pass) {
            ComputeAnswer(q, v);
            const double answer = ToFloatLoose(q.QRANS_[size_t(v - 1)]);
            bool allFirstTry = true;
            // A variable made distinct by a new value; without one, further
            // passes would only repeat this one (a range too small for the
            // variables that share it, or a single possible value).
            bool progress = false;
            for (int j = 0; j < k; ++j) {
                if (!q.MRO5D_[size_t(j)])
                    continue;
                const ValueRange& range = ranges[size_t(j)];
                bool accepted = false;
                for (int attempt = 0; attempt <= 100 && !accepted; ++attempt) {
                    if (attempt > 0) {
                        allFirstTry = false;
                        if (range.steps == 0)
                            break;
                        set(v, j, Draw(context, range));
                    }
                    const double value = at(v, j);
                    accepted = value != answer && holdersOf(v, value) == 1;
                    if (accepted && attempt > 0)
                        progress = true;
                }
                if (!accepted)
                    allFirstTry = false;
            }
            settled = allFirstTry;
            if (!settled && !progress)
                break;
        }
        // The values may have changed after the last answer: the answer kept
        // must belong to the values shown.
        if (!settled)
            ComputeAnswer(q, v);
    }
}

void ComputeAnswer(questiontype& q, int version)
{
    if (version < 1 || version > int(q.QRANS_.size()))
        return;
    Expansion x{q, version};
    QString text = MapSegments(q.MRO2, x, [&](const QString& segment) -> QString {
        return IsToken(segment) && segment.contains(kRnum) ? VariableSegment(segment, x, 0, false) : segment;
    });
    text = TrimTrailingSpaces(StripMoneySigns(text));
    QString& answer = q.QRANS_[size_t(version - 1)];
    if (text.isEmpty())
        answer = kAnswerNotDefined;
    else if (text.contains(QLatin1String("{Error")))
        answer = text;
    else
        answer = EvaluateExpression(text);
}

QString ExpandTokens(const QString& text, const questiontype& question, int version)
{
    Expansion x{question, version};
    return Expand(text, x, 0);
}

QString EvaluateExpression(const QString& text)
{
    const ExpressionEvaluator::Result result = ExpressionEvaluator::Evaluate(text);
    switch (result.status) {
    case ExpressionEvaluator::Status::Ok:
        return GeneralDecimalText(result.value);
    case ExpressionEvaluator::Status::Overflow:
        return kMathOverflow;
    case ExpressionEvaluator::Status::Error:
        break;
    }
    return kNotAvailable;
}

QString EvaluateVariableExpression(const QString& text)
{
    const QString stripped = StripMoneySigns(text);
    if (stripped.contains(QLatin1String("{Error")))
        return kNotAvailable;
    const ExpressionEvaluator::Result result = ExpressionEvaluator::Evaluate(stripped);
    if (result.status != ExpressionEvaluator::Status::Ok)
        return kNotAvailable;
    return GeneralDecimalText(result.value).trimmed();
}

QString ApplyFormat(const QString& value, const QString& format)
{
    if (!IsFormatted(format) || !LooksLikeNumber(value))
        return value;
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);

    QString text = value.trimmed();
    if (decimals == 0)
        text = GeneralDecimalText(RoundHalfEven(ToFloatLoose(text)));

    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? text : text.left(dot);
    QString sign;
    if (whole.startsWith(QLatin1Char('-')) || whole.startsWith(QLatin1Char('+'))) {
        sign = whole.left(1);
        whole.remove(0, 1);
    }
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (format.contains(QLatin1Char(','))) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString out = sign + whole;
    if (decimals > 0) {
        QString fraction = dot < 0 ? QString() : text.mid(dot + 1).left(decimals);
        fraction += QString(decimals - fraction.size(), QLatin1Char('0'));
        out += QLatin1Char('.') + fraction;
    }
    out = TrimLeadingSpaces(out);
    if (format.startsWith(QLatin1Char('$')))
        out.prepend(QLatin1Char('$'));
    return out;
}
