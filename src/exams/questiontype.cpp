#include "exams/questiontype.h"

#include <algorithm>

QString QuestionKindName(int kind)
{
    static const char* const kNames[kQuestionKindCount] = {
        "Multiple Choice", "True/False", "Matching", "Essay", "Crossword", "Word Find", "Fill-In Blank"};
    return kind >= 0 && kind < kQuestionKindCount ? QString::fromLatin1(kNames[kind]) : QString();
}

void questiontype::SetVariableCount(int k)
{
    const size_t n = size_t(std::max(0, k));
    MRO4A_.resize(n, 0);
    MRO4B_.resize(n, 0.0);
    MRO4C_.resize(n, 0.0);
    MRO4D_.resize(n, true);
    MRO6F_.resize(n);
    MRO6G_.resize(n);
    MRO5D_.resize(n, true);
}
