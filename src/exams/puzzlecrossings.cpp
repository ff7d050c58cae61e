// The crossword's search for a word's best place among its crossings, kept
// up to date from one placement to the next instead of searched afresh.

#include "exams/puzzlegenerator.h"

namespace {

constexpr int kCrossingScore = 1000;

} // namespace

void CrossWordObject::NoteWrite(const WordPlacement& placement, int length, size_t firstLetter)
{
    Write write;
    write.firstLetter = firstLetter;
    write.endLetter = m_letterCells.size();
    // The letters and the marks at both ends.
    write.top = placement.row - (placement.across ? 0 : 1);
    write.bottom = placement.row + (placement.across ? 0 : length);
    write.left = placement.column - (placement.across ? 1 : 0);
    write.right = placement.column + (placement.across ? length : 0);
    m_writes.push_back(write);
}

// In a crossword an allowed crossing scores at least 8500 and any other
// place less than 0, so where a crossing is allowed the best place is one of
// them. A word's crossings are the starts that lay one of its letters on
// the same letter in the grid; they are found once, new ones come only with
// the letters of each word written, and a known one is scored again only
// when a write changed a cell its score reads. The choice is the one a scan
// of every cell makes: the highest score, the earliest cell in reading
// order on a tie, across before down.
bool CrossWordObject::FindCrossing(const QString& word, int number, Candidate& candidate)
{
    if (number < 0 || size_t(number) >= m_crossings.size())
        return false;
    CrossingCache& cache = m_crossings[size_t(number)];
    const int length = int(word.size());
    const char16_t* letters = reinterpret_cast<const char16_t*>(word.constData());
    auto score = [&](const Crossing& place) {
        return place.across ? ScoreAcross(word, place.row, place.column)
                            : ScoreDown(word, place.row, place.column);
    };
    auto add = [&](int row, int column, bool across) {
        if (row < 1 || column < 1 || row > m_rows || column > m_columns)
            return;
        char& known =
            cache.known[(size_t(row - 1) * size_t(m_columns) + size_t(column - 1)) * 2 + (across ? 0 : 1)];
        if (known)
            return;
        known = 1;
        Crossing place{row, column, across, -1};
        place.score = score(place);
        cache.places.push_back(place);
    };
    auto addCrossings = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const auto [row, column] = m_letterCells[i];
            const char16_t letter = At(row, column);
            for (int k = 0; k < length; ++k)
                if (letters[k] == letter) {
                    add(row, column - k, true);
                    add(row - k, column, false);
                }
        }
    };
    // The cells a place's score reads: along it one past each end, and the
    // rows (columns) beside it, two before its start.
    auto reads = [&](const Crossing& place, const Write& write) {
        const int top = place.across ? place.row - 2 : place.row - 1;
        const int bottom = place.across ? place.row + 1 : place.row + length;
        const int left = place.across ? place.column - 1 : place.column - 2;
        const int right = place.across ? place.column + length : place.column + 1;
        return write.bottom >= top && write.top <= bottom && write.right >= left && write.left <= right;
    };

    if (cache.known.empty()) {
        cache.known.assign(size_t(std::max(m_rows, 0)) * size_t(std::max(m_columns, 0)) * 2, 0);
        addCrossings(0, m_letterCells.size());
        cache.writesSeen = m_writes.size();
    }
    for (; cache.writesSeen < m_writes.size(); ++cache.writesSeen) {
        const Write& write = m_writes[cache.writesSeen];
        for (Crossing& place : cache.places)
            if (reads(place, write))
                place.score = score(place);
        addCrossings(write.firstLetter, write.endLetter);
    }

    const Crossing* best = nullptr;
    for (const Crossing& place : cache.places) {
        if (place.score < kCrossingScore)
            continue;
        if (!best || place.score > best->score ||
            (place.score == best->score && (place.row != best->row         ? place.row < best->row
                                            : place.column != best->column ? place.column < best->column
                                                                           : place.across && !best->across)))
            best = &place;
    }
    if (!best)
        return false;
    candidate.placement =
        WordPlacement{best->column, best->row, best->across ? kAcross : kDown, 0, best->across};
    candidate.score = best->score;
    return true;
}
