#pragma once

#include "exams/testtype.h"

// A test with one question of every kind, every stored field set to a value
// other than its default, so that a field lost on the way shows.
testtype MakeSampleTest();
// A question of the given kind with `choices` choices, texts marked by `tag`.
questiontype MakeQuestion(int kind, int choices, const QString& tag);
// Turns a question into a math question with `versions` versions and two
// random variables, <RNUM1> and <RNUM2>.
void MakeMath(questiontype& q, int versions);
