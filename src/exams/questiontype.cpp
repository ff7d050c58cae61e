/*
 * Resizes each of the seven variable lists to k entries, with a negative k giving empty lists.
 */
#include "exams/questiontype.h"

#include <algorithm>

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
