/*
 * Goes through every question in order and builds a stored grid for each crossword or word find
 * that PuzzleNeedsBuild reports as lacking one at this page width's column count, telling
 * beforeBuild first and collecting each failed build's error.
 */
#include "examlayout/missingpuzzles.h"

#include "examlayout/puzzledrawing.h"
#include "exams/puzzlelayout.h"
#include "exams/testoperations.h"

QStringList BuildMissingPuzzles(AppContext& context, testtype& test, double pageWidth,
                                const std::function<void(const questiontype&)>& beforeBuild)
{
    QStringList failures;
    const int columns = PuzzlePageColumns(pageWidth);
    for (int s = 1; s <= SectionCount(test); ++s)
        for (int q = 1; q <= QuestionCount(test, s); ++q) {
            questiontype* question = QuestionAt(test, s, q);
            // Missing questions and other kinds are skipped.
            if (!question || (question->QT != kCrossword && question->QT != kWordFind) ||
                !PuzzleNeedsBuild(*question, columns))
                continue;
            if (beforeBuild)
                beforeBuild(*question);
            if (const Status built =
                    BuildPuzzle(PuzzleGenerator(context), *question, PuzzleCellSize(), columns);
                !built)
                failures << built.Error();
        }
    return failures;
}
