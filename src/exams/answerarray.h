#pragma once

#include "exams/onebasedarray.h"

#include <QString>

// The most choices a question can hold.
constexpr int kMaxChoices = 100;

// Per-choice texts (100, addressed 1..100) and per-choice answer marks.
using answerarray = OneBasedArray<QString, kMaxChoices>;
using markarray = OneBasedArray<int, kMaxChoices>;
