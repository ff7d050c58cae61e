/*
 * Randomizes a test in place: the choices of each question, the order of sections, and the order
 * of questions within each section. ShuffleQuestion sends a crossword or word find that has a
 * layout to the puzzle builder, and every other question to ShuffleChoices. RandomizeChoices runs
 * that over the whole test and also shuffles each version of a math question. Every reorder works
 * by a run of random pair swaps, and each random number comes from the context. A shuffled
 * matching or multiple-choice question gets RANDQ set, which is what HasUnshuffledMatching checks.
 */
#include "exams/testshuffle.h"

#include "core/appcontext.h"
#include "exams/mathquestion.h"
#include "exams/puzzlelayout.h"
#include "exams/testoperations.h"

#include <algorithm>
#include <utility>

namespace {

void ShuffleMatching(AppContext& context, questiontype& question)
{
    // RANDQ is set before the size check, so a matching question with 0 or 1 items still counts as
    // shuffled for HasUnshuffledMatching.
    question.RANDQ = true;
    const int qc = std::clamp(question.QC, 0, kMaxChoices);
    if (qc < 2)
        return;
    // The run is 20 attempts plus a random extra. Any attempt that draws the same slot twice is
    // skipped, so fewer swaps can happen than attempts.
    const int attempts = context.Random(100) + 20;
    // This finds the left item whose answer (TA) is right-hand slot `right`. It returns -1 when no
    // left item points there, and that pair is then not swapped.
    auto leftItemOf = [&](int right) {
        for (int i = 1; i <= qc; ++i)
            if (question.TA[i] == right)
                return i;
        return -1;
    };
    for (int a = 0; a < attempts; ++a) {
        const int x = context.Random(qc) + 1;
        const int y = context.Random(qc) + 1;
        if (x == y)
            continue;
        const int i = leftItemOf(x);
        const int j = leftItemOf(y);
        if (i < 0 || j < 0)
            continue;
        // Swapping the two right-hand items and the two TA entries that pointed at them keeps
        // every pairing intact. For example, if TA[1]=3 and TA[2]=5, swapping slots 3 and 5 gives
        // TA[1]=5 and TA[2]=3, so item 1 still points at its own answer.
        std::swap(question.ANM[x], question.ANM[y]);
        std::swap(question.TA[i], question.TA[j]);
    }
}

void ShuffleMultipleChoice(AppContext& context, questiontype& question)
{
    question.RANDQ = true;
    // ANM is emptied for a multiple-choice question; only TA and ANS are reordered here.
    question.ANM = answerarray{};
    const int qc = std::clamp(question.QC, 0, kMaxChoices);
    if (qc < 2)
        return;
    const int attempts = context.Random(100) + 20;
    for (int a = 0; a < attempts; ++a) {
        const int x = context.Random(qc) + 1;
        const int y = context.Random(qc) + 1;
        if (x == y)
            continue;
        // TA and ANS move together, so each choice keeps its own mark.
        std::swap(question.TA[x], question.TA[y]);
        std::swap(question.ANS[x], question.ANS[y]);
    }
}

// The choices only: a math question's versions are shuffled this way, one
// by one, while its puzzle (if any) keeps its layout.
void ShuffleChoices(AppContext& context, questiontype& question, bool includeMultipleChoice)
{
    // A NORA question never has its choices touched, not even RANDQ.
    if (question.NORA)
        return;
    if (question.QT == kMatching)
        ShuffleMatching(context, question);
    else if (question.QT == kMultipleChoice && includeMultipleChoice)
        ShuffleMultipleChoice(context, question);
}

// The vectors hold unique_ptrs, so a swap moves only pointers and never copies a section or
// question.
template <typename Item> void ShuffleList(AppContext& context, std::vector<Item>& items)
{
    const int n = int(items.size());
    if (n < 2)
        return;
    // Never fewer attempts than items, with up to 99 more at random.
    const int attempts = context.Random(n + 99) + n;
    // Each attempt swaps two random positions. For example, with n = 3, the attempts start at 3
    // plus a random draw, and any draw where x == y swaps nothing.
    for (int a = 0; a < attempts; ++a) {
        const int x = context.Random(n);
        const int y = context.Random(n);
        if (x != y)
            std::swap(items[size_t(x)], items[size_t(y)]);
    }
}

} // namespace

void ShuffleQuestion(AppContext& context, questiontype& question, bool includeMultipleChoice)
{
    if (question.NORA)
        return;
    // A crossword or word find with a layout gets a new puzzle from a fresh generator instead. Its
    // choice order is not shuffled, so this returns at once.
    if ((question.QT == kCrossword || question.QT == kWordFind) && question.CR_CCW) {
        // A failed build leaves the question as it was.
        static_cast<void>(RebuildPuzzle(PuzzleGenerator(context), question));
        return;
    }
    ShuffleChoices(context, question, includeMultipleChoice);
}

void RandomizeChoices(AppContext& context, testtype& test, bool includeMultipleChoice)
{
    for (auto& section : test.sections) {
        for (auto& question : section->questions) {
            ShuffleQuestion(context, *question, includeMultipleChoice);
            // Only a question with MRO1 == 1 has per-version answers to shuffle.
            if (question->MRO1 != 1)
                continue;
            // The question's own shuffled arrays are kept here because the version loop uses them
            // as working space.
            const markarray keptTA = question->TA;
            const answerarray keptANS = question->ANS;
            const answerarray keptANM = question->ANM;
            const int versions = int(question->versions.size());
            // Versions are numbered from 1. Each one is copied in with CopyVersionAnswers(v, 0),
            // shuffled on its own, and copied back with (0, v), so each version gets its own
            // order.
            for (int v = 1; v <= versions; ++v) {
                CopyVersionAnswers(*question, v, 0);
                ShuffleChoices(context, *question, includeMultipleChoice);
                CopyVersionAnswers(*question, 0, v);
            }
            // This puts back the question's own shuffled arrays, which the last version loaded
            // over.
            question->TA = keptTA;
            question->ANS = keptANS;
            question->ANM = keptANM;
            GenerateVersions(context, *question);
        }
    }
}

bool HasUnshuffledMatching(const testtype& test)
{
    // This returns at the first matching question whose RANDQ is still false.
    for (const auto& section : test.sections)
        for (const auto& question : section->questions)
            if (question->QT == kMatching && !question->RANDQ)
                return true;
    return false;
}

void ShuffleSections(AppContext& context, testtype& test)
{
    ShuffleList(context, test.sections);
}

void ShuffleQuestionsInSections(AppContext& context, testtype& test)
{
    for (auto& section : test.sections)
        ShuffleList(context, section->questions);
}
