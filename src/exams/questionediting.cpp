/*
 * Undoes and redoes the shuffle of a matching question's right-hand items through TA, prunes blank
 * multiple-choice answers, and collects the random-number variable numbers used in texts.
 * UndoMatchingPermutation and ApplyMatchingPermutation are inverses: the permutation one returns,
 * given to the other, puts ANM and TA back as they were.
 */
#include "exams/questionediting.h"

#include "core/textutil.h"

#include <algorithm>

std::optional<MatchingPermutation> UndoMatchingPermutation(questiontype& question)
{
    if (question.QT != kMatching || !question.RANDQ)
        return std::nullopt;
    const int count = std::clamp(question.QC, 0, kMaxChoices);
    std::vector<bool> seen(size_t(count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        const int target = question.TA[i];
        // A mark outside 1..count or a repeated mark means TA is not a permutation, and the
        // question is left untouched.
        if (target < 1 || target > count || seen[size_t(target)])
            return std::nullopt;
        seen[size_t(target)] = true;
    }
    MatchingPermutation permutation;
    answerarray items;
    // Example with QC 3 and TA = {2,3,1}: the items become ANM[2], ANM[3], ANM[1], the returned
    // permutation is {2,3,1}, and TA becomes {1,2,3}.
    for (int i = 1; i <= count; ++i) {
        permutation.push_back(question.TA[i]);
        items[i] = question.ANM[question.TA[i]];
    }
    for (int i = 1; i <= count; ++i) {
        question.ANM[i] = items[i];
        question.TA[i] = i;
    }
    question.RANDQ = false;
    return permutation;
}

bool ApplyMatchingPermutation(questiontype& question, const MatchingPermutation& permutation)
{
    const int count = std::clamp(question.QC, 0, kMaxChoices);
    if (int(permutation.size()) != count)
        return false;
    answerarray items;
    // Each ANM[i] goes to position permutation[i-1], which reverses UndoMatchingPermutation's
    // gather; with {2,3,1}, entry 1 moves to 2, entry 2 to 3 and entry 3 to 1.
    for (int i = 1; i <= count; ++i)
        items[permutation[size_t(i - 1)]] = question.ANM[i];
    for (int i = 1; i <= count; ++i) {
        question.ANM[i] = items[i];
        question.TA[i] = permutation[size_t(i - 1)];
    }
    question.RANDQ = true;
    return true;
}

void RemoveBlankChoices(questiontype& question)
{
    if (question.QT != kMultipleChoice)
        return;
    const int count = std::clamp(question.QC, 0, kMaxChoices);
    for (int c = 1; c <= count; ++c)
        question.ANS[c] = TrimTrailingSpaces(question.ANS[c]);
    // Walking from the last choice back means a removal never shifts an unchecked choice past c.
    // The QC > 2 test stops once two choices remain, even blank ones. Example: QC 4 with choices 2
    // and 4 blank ends with QC 2, holding the old choices 1 and 3.
    for (int c = count; c >= 1 && question.QC > 2; --c) {
        if (!question.ANS[c].isEmpty())
            continue;
        for (int later = c; later < question.QC; ++later) {
            question.TA[later] = question.TA[later + 1];
            question.ANS[later] = question.ANS[later + 1];
            question.ANM[later] = question.ANM[later + 1];
        }
        // The vacated last slot is cleared so nothing stale remains past the new QC.
        question.TA[question.QC] = 0;
        question.ANS[question.QC].clear();
        question.ANM[question.QC].clear();
        --question.QC;
    }
}

QList<int> VariableTokenNumbers(const QStringList& texts)
{
    QList<int> numbers;
    for (const QString& text : texts) {
        qsizetype pos = 0;
        while ((pos = text.indexOf(QLatin1Char('<'), pos)) >= 0) {
            const qsizetype end = text.indexOf(QLatin1Char('>'), pos);
            if (end < 0)
                break;
            // A "<" that another "<" follows first is plain text.
            const qsizetype next = text.indexOf(QLatin1Char('<'), pos + 1);
            if (next >= 0 && next < end) {
                pos = next;
                continue;
            }
            const QString token = text.mid(pos, end - pos + 1);
            if (token.startsWith(QLatin1String("<RNUM"))) {
                // Example: "<RNUM12>" passes "12>" to ToIntLoose, because the closing ">" is still
                // part of the token.
                const int n = ToIntLoose(token.mid(5));
                if (!numbers.contains(n))
                    numbers.append(n);
            }
            pos = end + 1;
        }
    }
    // Duplicates were dropped as the numbers were found; sorting is left to the end.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
