#pragma once

#include <QString>

// The arithmetic of math questions: decimal numbers, + - * / ^, parentheses,
// unary minus, the constant pi and the one-argument functions abs, arctan,
// cos, exp, frac, int, trunc, ln, round, sin, sqr (square) and sqrt. Names
// ignore case; blanks are ignored.
//
// Precedence, loosest first: + and -; * and /; unary minus (and plus); ^.
// ^ groups to the right and binds tighter than unary minus, so -2^2 is -4,
// 2^3^2 is 512 and 2^-1 is 0.5, as written in a maths lesson.
//
// Division by zero, ln of zero or less, the square root of a negative and any
// other undefined result are errors; a result too large for a double is an
// overflow. Nesting deeper than kMaxDepth is an error.
class ExpressionEvaluator
{
public:
    enum class Status { Ok, Error, Overflow };
    struct Result
    {
        Status status = Status::Error;
        double value = 0;
    };

    static constexpr int kMaxDepth = 200;

    static Result Evaluate(const QString& text);

private:
    explicit ExpressionEvaluator(const QString& text) : m_text(text) {}

    double Sum();
    double Product();
    double Unary();
    double Power();
    double Primary();
    double Function(const QString& name, double x);
    double Check(double value);
    void Fail(Status status);
    void SkipBlanks();
    bool Accept(QChar c);
    bool Failed() const { return m_status != Status::Ok; }

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    Status m_status = Status::Ok;
};
