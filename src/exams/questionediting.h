#pragma once

#include "exams/questiontype.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Rules the question editor applies to a question while it is edited and
// when it is stored.

// Where each left item's right-hand item stood in a shuffled matching
// question: entry i-1 is TA[i].
using MatchingPermutation = std::vector<int>;

// Puts a shuffled "Matching" question's right-hand items back in entry
// order (TA[i] = i, the ANM texts moved with them), clears RANDQ and returns
// the permutation it undid. Only a matching question with RANDQ set whose
// marks 1..QC are a permutation of 1..QC is touched; any other question is
// left as stored and gives nothing.
std::optional<MatchingPermutation> UndoMatchingPermutation(questiontype& question);
// Shuffles the right-hand items again as `permutation` says and sets RANDQ;
// the permutation must have QC entries (otherwise nothing happens and false).
bool ApplyMatchingPermutation(questiontype& question, const MatchingPermutation& permutation);

// "Multiple Choice": trailing blanks leave the choice texts, then, from the
// last choice to the first, blank choices are removed (the later ones
// moving up with their marks) while more than two remain.
void RemoveBlankChoices(questiontype& question);

// The numbers n of the "<RNUM" + n + ">" tokens in the texts, ascending,
// each once.
QList<int> VariableTokenNumbers(const QStringList& texts);
