// The lenient number readers and the number and date texts that decide how
// values look inside the files.

#include "core/dateutil.h"
#include "core/textutil.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>

// The cases expect every non-digit to be dropped, a sign to count only as the text's very first
// character ("1-2" gives 12 and "x-5" gives 5), and anything outside the int range to give 0
// instead of wrapping, while -2147483648 still reads exactly.
TEST(LooseNumbers, IntegersKeepDigitsAndOnlyALeadingSign)
{
    const struct
    {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},        {"-", 0},       {"+", 0},           {"abc", 0},     {"-12", -12},       {"+7", 7},
        {"1-2", 12},    {"3.7", 37},    {"a1b2c3", 123},    {" 42 ", 42},   {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 0}, {"x-5", 5},
    };
    // Each failure message carries the input text, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(ToIntLoose(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Every digit is kept, along with the first sign and the first point wherever they stand, and the
// rest is then read whole. "-+4" keeps "-4" and gives -4, but "5-3" keeps "5-3", which is no
// number, and gives 0. "1e5" loses its 'e' and reads 15, and "1.2.3" becomes "1.23".
TEST(LooseNumbers, RealsKeepOneSignAndOnePoint)
{
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {".", 0},  {"-", 0},     {"-.5", -0.5}, {"1.2.3", 1.23}, {"5-3", 0},      {"", 0},
        {"12", 12}, {"$3.50", 3.5}, {"-+4", -4},  {"1e5", 15},     {"+.25", 0.25},  {"98.6%", 98.6},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ToFloatLoose(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_DOUBLE_EQ(ToFloatLoose(QString(400, QLatin1Char('9'))), 0.0); // infinite is no number
}

namespace {

// The lenient real reader in its plain form: keep the characters a number
// can have, then read what is left. The quick readings must agree with it.
double ReadByKeeping(const QString& text)
{
    QString kept;
    bool haveSign = false;
    bool havePoint = false;
    // std::exchange returns the flag's old value, so only the first sign and the first point get
    // in and later ones are dropped.
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            kept.append(c);
        else if ((c == u'+' || c == u'-') && !std::exchange(haveSign, true))
            kept.append(c);
        else if (c == u'.' && !std::exchange(havePoint, true))
            kept.append(c);
    }
    if (kept.isEmpty() || kept == u"+" || kept == u"-" || kept == u".")
        return 0.0;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Same number and same sign of zero: a score read as -0 must stay -0.
bool SameDouble(double a, double b)
{
    // The bytes are compared because == calls 0.0 and -0.0 equal, which would hide a lost sign.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each character is random() % 10 added to '0'. A count of 0 gives an empty text.
QString RandomDigits(std::mt19937& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar(u'0' + char16_t(random() % 10)));
    return text;
}

void ExpectReadAsByKeeping(const QString& text)
{
    const double expected = ReadByKeeping(text);
    EXPECT_TRUE(SameDouble(ToFloatLoose(text), expected))
        << '"' << text.toStdString() << "\": " << ToFloatLoose(text) << " vs " << expected;
    // The sentinel 12345 checks that the quick reader leaves its output untouched whenever it
    // declines a text. When it accepts one, the value must match the slow reading bit for bit.
    double quick = 12345;
    if (ReadShortDecimal(text, quick))
        EXPECT_TRUE(SameDouble(quick, expected)) << '"' << text.toStdString() << '"';
    else
        EXPECT_EQ(quick, 12345) << '"' << text.toStdString() << '"';
}

} // namespace

// The fixed texts cover blanks, lone signs and points, -0, exponent and hex forms (whose letters
// are dropped), commas, and digit runs on both sides of 15 and 16 significant digits, including
// 2^53 + 1 ("9007199254740993").
TEST(LooseNumbers, QuickReadingsGiveTheNumbersOfKeepingTheCharacters)
{
    const char* fixed[] = {"",
                           " 7",
                           "7 ",
                           "4 2",
                           "7.",
                           ".5",
                           "-.5",
                           ".",
                           "-",
                           "--5",
                           "5-",
                           "+5",
                           "-0",
                           "-0.0",
                           "0",
                           "1e3",
                           "0x1",
                           "1,5",
                           "1.2.3",
                           "8.33",
                           "3.14159",
                           "0.1",
                           "0.29",
                           "12abc",
                           "98.6%",
                           "0.333333333333333",
                           "0.3333333333333333",
                           "999999999999999",
                           "9999999999999999",
                           "99999999999999.9",
                           "9007199254740993",
                           "12345678901234567890",
                           "123456789012345678901234567890",
                           "1234567890123456789012345678901234567890123",
                           "0000000000000000001",
                           "-000.000000000000001",
                           "~SKIPSCORE"};
    for (const char* text : fixed)
        ExpectReadAsByKeeping(QString::fromLatin1(text));
    ExpectReadAsByKeeping(QString(400, QLatin1Char('9')));
    // ReadByKeeping keeps only '0' to '9', so this text reads 0 and the quick reader must agree.
    ExpectReadAsByKeeping(QStringLiteral("\u0663")); // a digit, but not an ASCII one

    // Random "[-]digits[.digits]" around the 15-digit limit of the quick
    // reading, and now and then a character that sends the text elsewhere.
    std::mt19937 random(7);
    const QString odd = QStringLiteral("+-. ex");
    // A fixed seed of 7 draws the same 20000 texts on every run, so a failure repeats. About a
    // third start with '-', the digit runs are 0 to 19 long, half get a fraction, and one in ten
    // gets an odd character at any of size + 1 places, the end included.
    for (int i = 0; i < 20000; ++i) {
        QString text;
        if (random() % 3 == 0)
            text.append(QLatin1Char('-'));
        text += RandomDigits(random, int(random() % 20));
        if (random() % 2)
            text += QLatin1Char('.') + RandomDigits(random, int(random() % 20));
        if (random() % 10 == 0)
            text.insert(int(random() % (text.size() + 1)), odd.at(int(random() % odd.size())));
        ExpectReadAsByKeeping(text);
    }
}

TEST(NumberTexts, PatternsAndFixedDecimals)
{
    const struct
    {
        double value;
        const char* whole;
        const char* twoDecimals;
        const char* fixed2;
    } cases[] = {
        {2.345, "2", "2.35", "2.34"}, {2, "2", "2", "2.00"},        {0, "", "0", "0.00"},
        {0.4, "", "0.4", "0.40"},     {-1.005, "-1", "-1.01", "-1.00"}, {89.999, "90", "90", "89.99"},
        {1250.5, "1251", "1250.5", "1250.50"}, {-0.001, "", "0", "-0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToTextWhole(c.value), QString::fromLatin1(c.whole)) << c.value;
        EXPECT_EQ(FloatToText2(c.value), QString::fromLatin1(c.twoDecimals)) << c.value;
        EXPECT_EQ(FloatToTextFixed(c.value, 2), QString::fromLatin1(c.fixed2)) << c.value;
    }
    // With no decimals the cut still leaves the point: 3.75 gives "3.".
    EXPECT_EQ(FloatToTextFixed(3.75, 0), "3.");
    // The shortest text reads back as the same double, so 1/3 needs sixteen threes.
    EXPECT_EQ(FloatToTextShortest(0.1), "0.1");
    EXPECT_EQ(FloatToTextShortest(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(FloatToTextShortest(-42), "-42");
}

// General text keeps at most 15 significant digits and writes small and large values out in full.
// 1/3 therefore shows fifteen threes, 0.1 + 0.2 shows "0.3", and 1e-7 shows "0.0000001".
TEST(NumberTexts, GeneralTextNeverHasAnExponent)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{1e-7, "0.0000001"}, {1e20, "100000000000000000000"}, {1.0 / 3.0, "0.333333333333333"},
                 {-2.5, "-2.5"},      {0.1 + 0.2, "0.3"},             {100, "100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToTextGeneral(c.value), QString::fromLatin1(c.text)) << c.value;
        // Reading the text back gives the value again, except for 1/3, which comes back cut to its
        // fifteen shown digits.
        EXPECT_DOUBLE_EQ(ToFloatLoose(FloatToTextGeneral(c.value)), c.value == 1.0 / 3.0 ? 0.333333333333333 : c.value);
    }
    EXPECT_EQ(FloatToTextGeneral(std::numeric_limits<double>::quiet_NaN()), "0");
    // Each break character becomes one blank, so "\r\n" turns into two blanks.
    EXPECT_EQ(ReplaceLineBreaksWithBlanks("a\r\nb\rc\nd"), "a  b c d");
}

TEST(NumberTexts, ThousandsCommaAndSmallHelpers)
{
    EXPECT_EQ(IntToTextWithComma(100), "100");
    EXPECT_EQ(IntToTextWithComma(1250), "1,250");
    EXPECT_EQ(IntToTextWithComma(2900), "2,900");
    EXPECT_EQ(IntToTextWithComma(-100), "-,100"); // four characters: the comma rule is textual
    // Only spaces at the end are trimmed; those in front stay.
    EXPECT_EQ(TrimTrailingSpaces("  a b  "), "  a b");
    // Leading spaces go, and the trailing blank and tab are kept.
    EXPECT_EQ(TrimLeadingSpaces("  a b \t"), "a b \t");
    EXPECT_EQ(RepeatChar('*', 3), "***");
    // A negative count gives an empty text.
    EXPECT_EQ(RepeatChar('*', -1), "");
}

TEST(DateTexts, StoredFormsAndLongDates)
{
    // Stored dates are month-day-year with two-digit month and day.
    EXPECT_EQ(FormatStoredDate(QDate(2000, 7, 1)), "07-01-2000");
    EXPECT_EQ(ParseStoredDate("07-21-2000"), QDate(2000, 7, 21));
    // A month of 13 makes the date invalid, just as text that is no date at all does.
    EXPECT_FALSE(ParseStoredDate("13-45-2000").isValid());
    EXPECT_FALSE(ParseStoredDate("garbage").isValid());
    // The long form is the weekday, the month name, the day with its ordinal suffix, a comma and
    // the year. A text that does not parse gives "".
    EXPECT_EQ(StoredDateToLong("07-21-2000"), "Friday July 21st, 2000");
    EXPECT_EQ(StoredDateToLong("07-11-2000"), "Tuesday July 11th, 2000");
    EXPECT_EQ(StoredDateToLong("bad"), "");
    const struct
    {
        int day;
        const char* suffix;
    } suffixes[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
                    {21, "st"}, {22, "nd"}, {23, "rd"}, {30, "th"}, {31, "st"}};
    // Days 11 to 13 take "th", while 1 to 3 and 21 to 23 take "st", "nd" and "rd".
    for (const auto& s : suffixes)
        EXPECT_EQ(OrdinalSuffix(s.day), QString::fromLatin1(s.suffix)) << s.day;
    // Stored times are 24-hour "HH:MM:SS". They show in 12-hour form with a leading zero and no
    // seconds, hour 00 shows as 12 AM, and hour 25 gives "".
    EXPECT_EQ(StoredTimeToDisplay("13:05:00"), "01:05 PM");
    EXPECT_EQ(StoredTimeToDisplay("00:30:59"), "12:30 AM");
    EXPECT_EQ(StoredTimeToDisplay("25:00:00"), "");
    // Going through the short form and back must give the stored text again.
    EXPECT_EQ(ShortDateToStored(StoredDateToShort("12-31-2026")), "12-31-2026");
    EXPECT_TRUE(ShortDatePatternFourDigitYear().contains("yyyy"));
}
