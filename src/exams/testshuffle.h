#pragma once

#include "exams/testtype.h"

class AppContext;

// Randomizing a test. Every draw comes from AppContext::Random, so a seeded
// context shuffles the same way every run. A question with fewer than two
// choices has nothing to reorder and draws nothing.

// Reorders the choices of one question: a matching question's right-hand
// items (TA follows them, so TA[i] still names the item that belongs to left
// item i), a multiple-choice question's choices with their marks when
// `includeMultipleChoice`, and a new layout for a crossword or word find
// that has one. A question marked "Do Not Randomize" is left alone.
void ShuffleQuestion(AppContext& context, questiontype& question, bool includeMultipleChoice);

// ShuffleQuestion for every question in test order; a math question's
// versions are shuffled one by one and its values generated again.
void RandomizeChoices(AppContext& context, testtype& test, bool includeMultipleChoice);

// True when a matching question's answers are still in their written order,
// so that they would print or post next to the items they belong to.
bool HasUnshuffledMatching(const testtype& test);

// Reorders the sections of the test.
void ShuffleSections(AppContext& context, testtype& test);
// Reorders the questions within each section.
void ShuffleQuestionsInSections(AppContext& context, testtype& test);
