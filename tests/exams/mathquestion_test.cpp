// Math questions: the expression evaluator (precedence, functions, errors,
// overflow), number formats, random values and their bounds, token
// expansion with nested variable expressions, and version generation with
// distinct variables.

#include "common/testdatafolder.h"
#include "exams/mathquestion.h"
#include "exams/numbertext.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "qstringprinter.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(Evaluator, ExpressionsAndResults)
{
    struct Case
    {
        const char* expression;
        const char* result;
    };
    // Unary minus binds looser than ^ (-2^2 is -4), ^ groups from the right (2^3^2 is 2^9 = 512),
    // and halves round to even (round(2.5) is 2). Results print in full to 15 significant digits,
    // e.g. 1/3 gives 0.333333333333333. Exponent notation such as 1e3 is not read, which is why
    // 1e308*10 gives N/A. Failures give N/A; only exp and ^ overflowing give the overflow text.
    const Case cases[] = {
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"10-4-3", "3"},
        {"24/4/2", "3"},
        {"-2^2", "-4"},
        {"2^3^2", "512"},
        {"2^-1", "0.5"},
        {"(-2)^2", "4"},
        {"--3", "3"},
        {"2*-3", "-6"},
        {"0.1+0.2", "0.3"},
        {"1/3", "0.333333333333333"},
        {"2/3", "0.666666666666667"},
        {" 3 +\t4 ", "7"},
        {".5*4", "2"},
        {"1e3", "N/A"},
        {"pi", "3.14159265358979"},
        {"PI*2", "6.28318530717959"},
        {"sqrt(16)", "4"},
        {"SQRT(2)^2", "2"},
        {"sqr(-3)", "9"},
        {"abs(-2.5)", "2.5"},
        {"int(-2.7)", "-2"},
        {"trunc(2.7)", "2"},
        {"frac(-2.75)", "-0.75"},
        {"round(2.5)", "2"},
        {"round(3.5)", "4"},
        {"ln(exp(2))", "2"},
        {"sin(0)+cos(0)", "1"},
        {"arctan(1)*4", "3.14159265358979"},
        {"1000000*1000000*1000", "1000000000000000"},
        {"123456789012345678", "123456789012346000"},
        {"1/0", "N/A"},
        {"5/(2-2)", "N/A"},
        {"0^-1", "N/A"},
        {"ln(0)", "N/A"},
        {"ln(-1)", "N/A"},
        {"sqrt(-4)", "N/A"},
        {"(-8)^(1/3)", "N/A"},
        {"", "N/A"},
        {"2+", "N/A"},
        {"(2", "N/A"},
        {"2)", "N/A"},
        {"1.2.3", "N/A"},
        {"tan(1)", "N/A"},
        {"sqrt 4", "N/A"},
        {"<RNUM1>+1", "N/A"},
        {"exp(1000)", "Math Overflow trying to calculate Expr"},
        {"10^400", "Math Overflow trying to calculate Expr"},
        {"1e308*10", "N/A"},
    };
    // The expression is streamed after a failure so the report shows which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateExpression(QString::fromLatin1(c.expression)), QString::fromLatin1(c.result))
            << c.expression;
}

TEST(Evaluator, DeepNestingIsAnErrorNotACrash)
{
    // A hundred thousand levels of nesting or of unary minus must give N/A instead of crashing,
    // while fifty levels still evaluate.
    const QString deep = QString(100000, '(') + "1" + QString(100000, ')');
    EXPECT_EQ(EvaluateExpression(deep), "N/A");
    EXPECT_EQ(EvaluateExpression(QString(100000, '-') + "1"), "N/A");
    EXPECT_EQ(EvaluateExpression(QString(50, '(') + "1" + QString(50, ')')), "1");
}

TEST(Evaluator, VariableExpressionsDropMoneySigns)
{
    // The dollar sign and the thousands comma are dropped before evaluation, so the sum comes to
    // 1235.5.
    EXPECT_EQ(EvaluateVariableExpression("$1,234.50 + [1]"), "1235.5");
    EXPECT_EQ(EvaluateVariableExpression("{Error in 2}"), "N/A");
    // Unlike EvaluateExpression, overflow here comes back as N/A, the same as any other failure.
    EXPECT_EQ(EvaluateVariableExpression("exp(1000)"), "N/A");
}

TEST(Format, Table)
{
    struct Case
    {
        const char* value;
        const char* format;
        const char* result;
    };
    // Halves go to the even neighbour (1234.5 to 1234, 1235.5 to 1236). Decimals are padded to the
    // number of # after the point (999 to 999.0), and the minus sign follows the dollar sign.
    // None, an empty format and any value that is not a number pass through unchanged.
    const Case cases[] = {
        {"1234.5", "$###,###.##", "$1,234.50"},
        {"1234.5", "######", "1234"},
        {"1235.5", "######", "1236"},
        {"2.349", "######.##", "2.34"},
        {"-123456", "###,###.#", "-123,456.0"},
        {"1234567.891", "###,###.###", "1,234,567.891"},
        {"999", "###,###.#", "999.0"},
        {"-1234", "$###,###", "$-1,234"},
        {"7", "$######.###", "$7.000"},
        {"  12.5", "######.#", "12.5"},
        {"0.5", "######", "0"},
        {"1234.5", "None", "1234.5"},
        {"1234.5", "", "1234.5"},
        {"N/A", "######.##", "N/A"},
        {"{Answer is not defined}", "$###,###.##", "{Answer is not defined}"},
        {"Math Overflow trying to calculate Expr", "######", "Math Overflow trying to calculate Expr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyFormat(QString::fromLatin1(c.value), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.result))
            << c.value << " with " << c.format;
    // Sixteen formats are offered, and None comes first.
    EXPECT_EQ(MathFormats().size(), 16);
    EXPECT_EQ(MathFormats().first(), "None");
}

TEST(RandomValues, StayInTheirRange)
{
    TestDataFolder folder;
    AppContext& ctx = folder.Ctx();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RandomValue(ctx, true, 3, 3), 3);
        EXPECT_EQ(RandomValue(ctx, false, 1.5, 1.2), 1.5) << "the maximum is raised to the minimum";
    }
    QSet<int> cents;
    // A given cent step is missed by all 3000 draws with chance (100/101)^3000, about e^-30, so
    // the full count is expected every run.
    for (int i = 0; i < 3000; ++i) {
        const double v = RandomValue(ctx, false, 0, 1);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
        // Decimal draws carry at most two decimals, so v*100 lands within rounding error of an
        // integer.
        const double scaled = v * 100;
        ASSERT_NEAR(scaled, std::round(scaled), 1e-9) << "two decimals";
        cents.insert(int(std::round(scaled)));
    }
    EXPECT_EQ(cents.size(), 101) << "every step of 0.01 from 0.00 to 1.00";

    QSet<double> whole;
    // Five hundred whole draws from -2 to 2 must hit all five integers and nothing else.
    for (int i = 0; i < 500; ++i) {
        const double v = RandomValue(ctx, true, -2, 2);
        ASSERT_EQ(v, std::round(v));
        whole.insert(v);
    }
    EXPECT_EQ(whole, (QSet<double>{-2, -1, 0, 1, 2}));
}

TEST(RandomValues, HugeRangesNeverOverflow)
{
    TestDataFolder folder;
    AppContext& ctx = folder.Ctx();
    for (int i = 0; i < 200; ++i) {
        // Whole and decimal draws over ranges far beyond 1e15 stay finite and within magnitude
        // 1e15.
        const double a = RandomValue(ctx, true, -1e300, 1e300);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_LE(std::fabs(a), 1e15);
        const double b = RandomValue(ctx, false, -5e18, 5e18);
        EXPECT_TRUE(std::isfinite(b));
        EXPECT_LE(std::fabs(b), 1e15);
        // This range exceeds a 32-bit int, yet whole draws stay inside it.
        const double c = RandomValue(ctx, true, 0, 4e9);
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 4e9);
    }
    // A NaN minimum yields 0.
    EXPECT_EQ(RandomValue(ctx, true, std::nan(""), 0), 0);
}

// A question with variables 1 and 2, shown in its text, and the answer
// expression <RNUM1>+<RNUM2>.
questiontype SumQuestion(int versions)
{
    questiontype q;
    q.MRO1 = 1;
    q.MRO3 = versions;
    q.MRO2 = "<RNUM1>+<RNUM2>";
    q.SetVariableCount(2);
    // The numbers 1 and 2 are the ones the tokens <RNUM1> and <RNUM2> name. MRO4B_ and MRO4C_
    // bound each draw to 1..50, and MRO5D_ is false for both, so neither is asked to be distinct.
    q.MRO4A_ = {1, 2};
    q.MRO4B_ = {1, 1};
    q.MRO4C_ = {50, 50};
    q.MRO5D_ = {false, false};
    return q;
}

TEST(Tokens, QuestionShowsItsValuesAndTheirSum)
{
    TestDataFolder folder;
    questiontype q = SumQuestion(3);
    GenerateVersions(folder.Ctx(), q);
    // Values are stored one version after another, two per version, so version v's values sit at
    // (v-1)*2 and (v-1)*2+1; three versions give six.
    ASSERT_EQ(q.MRO4E_.size(), 6u);
    ASSERT_EQ(q.QRANS_.size(), 3u);
    for (int v = 1; v <= 3; ++v) {
        SCOPED_TRACE(v);
        const double a = q.MRO4E_[size_t(v - 1) * 2];
        const double b = q.MRO4E_[size_t(v - 1) * 2 + 1];
        // The answer token expands to the same text that is stored as that version's answer.
        EXPECT_EQ(ExpandTokens("What is <RNUM1> + <RNUM2>? <ANSWER>", q, v),
                  QString("What is %1 + %2? %3").arg(a).arg(b).arg(a + b));
        EXPECT_EQ(q.QRANS_[size_t(v - 1)], QString::number(a + b));
    }
}

TEST(Tokens, ExpansionRules)
{
    questiontype q = SumQuestion(2);
    // Two versions are filled by hand and nothing is generated: version 1 holds 1234.5 and 2,
    // version 2 holds 7 and 8.
    q.MRO4E_ = {1234.5, 2, 7, 8};
    q.QRANS_ = {"1236.5", "N/A"};
    // Variable 1 shows as money, and MRO2a formats the answer, so 1236.5 becomes 1236 by rounding
    // half to even.
    q.MRO6F_[0] = "$###,###.##";
    q.MRO2a = "######";
    struct Case
    {
        const char* text;
        int version;
        const char* expanded;
    };
    // Versions outside 1..2, unknown variable numbers, an unclosed token and other angle brackets
    // are all left as written.
    const Case cases[] = {
        {"<RNUM1> and <RNUM2>", 1, "$1,234.50 and 2"},
        {"<RNUM9> stays", 1, "<RNUM9> stays"},
        {"<ANSWER>", 1, "1236"},
        {"<ANSWER>", 2, "N/A"},
        {"<RNUM1>", 3, "<RNUM1>"},
        {"<RNUM1>", 0, "<RNUM1>"},
        {"a < b <RNUM2>", 2, "a < b 8"},
        {"<b>bold</b> <RNUM2", 2, "<b>bold</b> <RNUM2"},
        {"Is <RNUM1> < <RNUM2>?", 1, "Is $1,234.50 < 2?"},
        {"no tokens", 1, "no tokens"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTokens(c.text, q, c.version), c.expanded) << c.text << " v" << c.version;

    // With MRO1 at 0 no token expands, not even a valid one.
    q.MRO1 = 0;
    EXPECT_EQ(ExpandTokens("<RNUM2>", q, 1), "<RNUM2>");
}

TEST(Tokens, ExpressionVariableEntersTheAnswerAsShown)
{
    questiontype q = SumQuestion(1);
    q.SetVariableCount(3);
    q.MRO4A_[2] = 3;
    // Variable 3 comes from its expression, not from its stored 99: 1/3 formatted with two
    // decimals shows 0.33, and the trailing space does no harm.
    q.MRO6G_[2] = "<RNUM1>/<RNUM2> ";
    q.MRO6F_[2] = "######.##";
    q.MRO4E_ = {1, 3, 99};
    q.MRO2 = "<RNUM3>*3";
    q.QRANS_.resize(1);
    EXPECT_EQ(ExpandTokens("<RNUM3>", q, 1), "0.33");
    // The answer takes the shown 0.33 times 3, which gives 0.99 instead of 1.
    ComputeAnswer(q, 1);
    EXPECT_EQ(q.QRANS_[0], "0.99") << "the answer uses the value the student sees";
}

TEST(Tokens, AnswerTexts)
{
    questiontype q = SumQuestion(1);
    q.MRO4E_ = {2, 3};
    q.QRANS_.resize(1);
    struct Case
    {
        const char* expression;
        const char* answer;
    };
    // Dollar signs and commas are dropped after expansion, so $2,000 + 3 gives 2003. Blank
    // expressions, braced text, failures and overflow each yield their own fixed text.
    const Case cases[] = {
        {"$<RNUM1>,000 + <RNUM2>   ", "2003"},
        {"  ", "{Answer is not defined}"},
        {"{Error: <RNUM1>}", "{Error 2}"},
        {"<RNUM1>/(<RNUM2>-3)", "N/A"},
        {"<RNUM7>+1", "N/A"},
        {"exp(<RNUM1>*1000)", "Math Overflow trying to calculate Expr"},
    };
    for (const Case& c : cases) {
        q.MRO2 = c.expression;
        ComputeAnswer(q, 1);
        EXPECT_EQ(q.QRANS_[0], c.answer) << c.expression;
    }
}

TEST(Tokens, SelfReferencesAndFanOutEndQuickly)
{
    questiontype q = SumQuestion(1);
    const int k = 30;
    q.SetVariableCount(k);
    q.MRO4E_.assign(k, 1);
    for (int j = 0; j < k; ++j) {
        q.MRO4A_[size_t(j)] = j + 1;
        // Each variable refers to the next one five times: 5^10 expansions
        // without a bound on the total work.
        QString e;
        for (int i = 0; i < 5; ++i)
            e += QString("<RNUM%1>+").arg(j + 2 > k ? 1 : j + 2);
        // Drops the trailing plus.
        e.chop(1);
        q.MRO6G_[size_t(j)] = e;
    }
    // The work is capped long before the fan-out ends; what is left
    // unexpanded holds tokens, which no expression evaluates.
    EXPECT_EQ(ExpandTokens("<RNUM1>", q, 1), "N/A");
    q.MRO6G_[0] = "<RNUM1>+1";
    EXPECT_EQ(ExpandTokens("<RNUM1>", q, 1), "N/A") << "a variable defined by itself";
}

TEST(Versions, DistinctBadAnswerDiffersFromTheAnswerAndTheOtherValues)
{
    TestDataFolder folder;
    // Only the third variable, drawn from 2 to 9, is asked to be distinct; the answer is the
    // product of the first two, each drawn from 1 to 3.
    questiontype q = SumQuestion(50);
    q.SetVariableCount(3);
    q.MRO4A_ = {1, 2, 3};
    q.MRO4B_ = {1, 1, 2};
    q.MRO4C_ = {3, 3, 9};
    q.MRO5D_ = {false, false, true};
    q.MRO2 = "<RNUM1>*<RNUM2>";
    GenerateVersions(folder.Ctx(), q);
    for (int v = 1; v <= 50; ++v) {
        SCOPED_TRACE(v);
        const double a = q.MRO4E_[size_t(v - 1) * 3];
        const double b = q.MRO4E_[size_t(v - 1) * 3 + 1];
        const double bad = q.MRO4E_[size_t(v - 1) * 3 + 2];
        EXPECT_EQ(q.QRANS_[size_t(v - 1)], QString::number(a * b));
        // The distinct value must differ from the answer as well as from both operands.
        EXPECT_NE(bad, a * b);
        EXPECT_NE(bad, a);
        EXPECT_NE(bad, b);
    }
}

TEST(Versions, AnswerAlwaysBelongsToTheValuesKept)
{
    // Distinct operands of the answer cannot always be made distinct from
    // it (x * 1 = x); whatever generation ends with, the answer matches.
    TestDataFolder folder;
    questiontype q = SumQuestion(50);
    q.MRO4B_ = {0, 0};
    q.MRO4C_ = {3, 3};
    q.MRO5D_ = {true, true};
    q.MRO2 = "<RNUM1>*<RNUM2>";
    GenerateVersions(folder.Ctx(), q);
    for (int v = 1; v <= 50; ++v) {
        SCOPED_TRACE(v);
        const double a = q.MRO4E_[size_t(v - 1) * 2];
        const double b = q.MRO4E_[size_t(v - 1) * 2 + 1];
        // The stored answer must equal the product of the values actually kept.
        EXPECT_EQ(q.QRANS_[size_t(v - 1)], QString::number(a * b));
    }
}

TEST(Versions, ImpossibleDistinctnessStopsWithAMatchingAnswer)
{
    TestDataFolder folder;
    questiontype q = SumQuestion(2);
    // Both variables are pinned to 4 and asked to be distinct, which cannot succeed; generation
    // still ends, with 4+4 = 8 stored for each version.
    q.MRO4B_ = {4, 4};
    q.MRO4C_ = {4, 4};
    q.MRO5D_ = {true, true};
    GenerateVersions(folder.Ctx(), q);
    EXPECT_EQ(q.QRANS_, (std::vector<QString>{"8", "8"}));

    questiontype off = SumQuestion(2);
    // With MRO1 at 0, GenerateVersions stores no values.
    off.MRO1 = 0;
    GenerateVersions(folder.Ctx(), off);
    EXPECT_TRUE(off.MRO4E_.empty());
}

// At the loader's limits (50 versions of 100 variables), distinct variables
// that share too few values end with the values they have and an answer
// that belongs to them.
TEST(Versions, DistinctnessOutOfReachEndsWithAMatchingAnswer)
{
    struct Case
    {
        const char* name;
        double minimum, maximum;
        bool whole;
    };
    const Case cases[] = {
        {"one whole value", 4, 4, true},
        {"one value with decimals", 2.5, 2.5, false},
        {"five values for a hundred variables", 1, 5, true},
        {"a hundredth apart", 0.01, 0.02, false},
    };
    const int versions = kMaxVersions;
    // The number of variables per version chosen so that all versions together reach the loader's
    // cap on generated values.
    const int k = TestFileLimits::kMaxGeneratedValues / versions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder;
        questiontype q = SumQuestion(versions);
        q.SetVariableCount(k);
        for (int j = 0; j < k; ++j) {
            q.MRO4A_[size_t(j)] = j + 1;
            q.MRO4B_[size_t(j)] = c.minimum;
            q.MRO4C_[size_t(j)] = c.maximum;
            q.MRO4D_[size_t(j)] = c.whole;
            q.MRO5D_[size_t(j)] = true;
        }
        GenerateVersions(folder.Ctx(), q);
        // Every variable of every version gets a value within its bounds, even where distinctness
        // fails.
        ASSERT_EQ(q.MRO4E_.size(), size_t(k * versions));
        for (const double value : q.MRO4E_) {
            ASSERT_GE(value, c.minimum);
            ASSERT_LE(value, c.maximum);
        }
        for (int v = 1; v <= versions; ++v) {
            const double a = q.MRO4E_[size_t(v - 1) * size_t(k)];
            const double b = q.MRO4E_[size_t(v - 1) * size_t(k) + 1];
            // Only the first two variables enter the answer, so its text must be
            // GeneralDecimalText of their sum.
            ASSERT_EQ(q.QRANS_[size_t(v - 1)], GeneralDecimalText(a + b)) << "version " << v;
        }
    }
}

} // namespace
