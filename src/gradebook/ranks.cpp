#include "gradebook/ranks.h"

#include "gradebook/classtype.h"
#include "gradebook/workingscores.h"

#include <algorithm>
#include <cmath>
#include <functional>

RankTable::RankTable(int count, int groups) : m_count(std::max(0, count)), m_groups(groups)
{
    m_rankTexts.reserve(m_count);
    m_percentileTexts.reserve(m_count);
    for (int r = 1; r <= m_count; ++r) {
        m_rankTexts.append(QString::number(r));
        m_percentileTexts.append(::PercentileText(r, m_count));
    }
}

std::vector<int> RankTable::Ranks(const std::vector<double>& values) const
{
    std::vector<int> ranks(values.size());
    if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
        // Not a number compares with nothing; searching each value keeps the
        // ranks defined for such a value too.
        std::vector<double> sorted(values);
        std::sort(sorted.begin(), sorted.end(), std::greater<double>());
        for (size_t i = 0; i < values.size(); ++i) {
            const auto firstNotGreater =
                std::lower_bound(sorted.begin(), sorted.end(), values[i], std::greater<double>());
            ranks[i] = 1 + int(firstNotGreater - sorted.begin());
        }
        return ranks;
    }
    // Scores in hundredths (what "0.##" texts read back as) over a range not
    // much wider than the class: counting the students at each step gives
    // the number above each value without sorting. A value is taken only
    // when it is exactly the double nearest to its hundredths, so the order
    // of the keys is the order of the values.
    std::vector<qint64> keys(values.size());
    qint64 low = 0;
    qint64 high = -1;
    bool counted = !values.empty();
    for (size_t i = 0; i < values.size() && counted; ++i) {
        const double v = values[i];
        if (!(v > -1e9 && v < 1e9)) {
            counted = false;
            break;
        }
        const double scaled = v * 100.0;
        const qint64 key = qint64(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
        counted = double(key) / 100.0 == v;
        keys[i] = key;
        low = i == 0 ? key : std::min(low, key);
        high = i == 0 ? key : std::max(high, key);
    }
    if (counted) {
        // Whole scores, tenths or halves count in steps of that size.
        bool whole = true;
        bool halves = true;
        bool tenths = true;
        for (qint64 key : keys) {
            const qint64 d = key - low;
            whole = whole && d % 100 == 0;
            halves = halves && d % 50 == 0;
            tenths = tenths && d % 10 == 0;
        }
        const qint64 step = whole ? 100 : halves ? 50 : tenths ? 10 : 1;
        const qint64 range = (high - low) / step + 1;
        if (range <= 4 * qint64(values.size()) + 1024) {
            std::vector<int> above(size_t(range), 0);
            for (qint64& key : keys) {
                key = (key - low) / step;
                ++above[size_t(key)];
            }
            // above[key] becomes the number of values strictly greater than it.
            int greater = 0;
            for (size_t k = above.size(); k-- > 0;) {
                const int here = above[k];
                above[k] = greater;
                greater += here;
            }
            for (size_t i = 0; i < values.size(); ++i)
                ranks[i] = 1 + above[size_t(keys[i])];
            return ranks;
        }
    }
    // In descending order the first of a run of equal values sits after all
    // the strictly greater ones, so its position gives the whole run's rank.
    std::vector<std::pair<double, int>> order;
    order.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        order.emplace_back(values[i], int(i));
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int rank = 1;
    for (size_t p = 0; p < order.size(); ++p) {
        if (p > 0 && order[p].first != order[p - 1].first)
            rank = int(p) + 1;
        ranks[size_t(order[p].second)] = rank;
    }
    return ranks;
}

int RankTable::GroupNumber(int rank) const
{
    return ::GroupNumber(rank, m_count, m_groups);
}

QString PercentileText(int rank, int count)
{
    // No students: nobody to compare with, and no division by zero.
    if (count <= 0)
        return QStringLiteral("0");
    // Whole-number arithmetic rounds the exact quotient half away from zero
    // (it is never negative for a rank within 1..N).
    const qint64 numerator = qint64(count - rank) * 100;
    const qint64 rounded = numerator >= 0 ? (2 * numerator + count) / (2 * qint64(count))
                                          : -((-2 * numerator + count) / (2 * qint64(count)));
    return rounded == 0 ? QString() : QString::number(rounded);
}

int GroupNumber(int rank, int count, int groups)
{
    // Without grouping or students there are no groups, and no division by zero.
    if (groups <= 0 || count <= 0)
        return 0;
    // G - rank x G / N truncated, in whole numbers so that exact boundaries
    // (rank 15 of 30 in 4 groups gives exactly 2) never fall below by rounding.
    const qint64 value = (qint64(groups) * count - qint64(rank) * groups);
    return int(value >= 0 ? value / count : -((-value) / count));
}

namespace {

// Most ranks stay as they were from one recompute to the next; an equal
// text is left in place rather than swapped for a copy.
void SetText(QString& cell, const QString& text)
{
    const qsizetype n = text.size();
    bool same = cell.size() == n && cell.isNull() == text.isNull();
    // Rank and percentile texts are a few digits: compared here, not in a call.
    const QChar* a = cell.constData();
    const QChar* b = text.constData();
    for (qsizetype i = 0; same && i < n; ++i)
        same = a[i] == b[i];
    if (!same)
        cell = text;
}

// Fills one ranked column for every student.
template <typename Store>
void RankColumn(const RankTable& table, const std::vector<double>& values, bool withGroups, Store store)
{
    const std::vector<int> ranks = table.Ranks(values);
    for (size_t n = 0; n < ranks.size(); ++n)
        store(n, table.RankText(ranks[n]), table.PercentileText(ranks[n]),
              withGroups ? table.GroupNumber(ranks[n]) : 0);
}

} // namespace

void RankExams(classtype& doc)
{
    const size_t count = size_t(doc.StudentCount());
    std::vector<double> valuesByExam(count * size_t(doc.ExamCount()));
    for (size_t n = 0; n < count; ++n) {
        const QStringList& working = doc.students[n].workingScores;
        for (int e = 0; e < doc.ExamCount(); ++e)
            // A skipped score ranks as 0 (ScoreValue of the marker is 0 too).
            valuesByExam[size_t(e) * count + n] =
                e < working.size() && working[e] != kSkipScore ? ScoreValue(working[e]) : 0.0;
    }
    RankExams(doc, valuesByExam);
}

void RankExams(classtype& doc, const std::vector<double>& valuesByExam)
{
    const int count = doc.StudentCount();
    const int exams = doc.ExamCount();
    const RankTable table(count, doc.groupSize);
    // Ranks exam by exam, then each student's lists filled in one go.
    std::vector<int> ranksByExam(size_t(count) * size_t(exams), 0);
    std::vector<double> values(static_cast<size_t>(count));
    for (int e = 0; e < exams; ++e) {
        const size_t first = size_t(e) * size_t(count);
        if (first + size_t(count) > valuesByExam.size())
            break;
        std::copy(valuesByExam.begin() + qint64(first), valuesByExam.begin() + qint64(first + size_t(count)),
                  values.begin());
        const std::vector<int> ranks = table.Ranks(values);
        std::copy(ranks.begin(), ranks.end(), ranksByExam.begin() + qint64(first));
    }
    for (int n = 0; n < count; ++n) {
        studenttype& s = doc.students[size_t(n)];
        if (s.examRanks.size() != exams)
            s.examRanks = QStringList(exams, QString());
        if (s.examPercentiles.size() != exams)
            s.examPercentiles = QStringList(exams, QString());
        s.examGroups.assign(size_t(exams), 0);
        const QString none;
        QString* rankTexts = s.examRanks.data();
        QString* percentiles = s.examPercentiles.data();
        for (int e = 0; e < exams; ++e) {
            const int rank = ranksByExam[size_t(e) * size_t(count) + size_t(n)];
            // An exam past the values given keeps empty texts and group 0.
            SetText(rankTexts[e], rank == 0 ? none : table.RankText(rank));
            SetText(percentiles[e], rank == 0 ? none : table.PercentileText(rank));
            s.examGroups[size_t(e)] = rank == 0 ? 0 : table.GroupNumber(rank);
        }
    }
}

void RankTerms(classtype& doc)
{
    const int count = doc.StudentCount();
    const int terms = std::max(1, doc.TermCount()) + 1;
    const RankTable table(count, doc.groupSize);
    for (studenttype& s : doc.students) {
        // Every cell is set below; lists of the right size are kept.
        if (s.termRanks.size() != terms)
            s.termRanks = QStringList(terms, QString());
        if (s.termPercentiles.size() != terms)
            s.termPercentiles = QStringList(terms, QString());
        s.termGroups.assign(size_t(terms), 0);
    }
    std::vector<double> values(static_cast<size_t>(count));
    for (int t = 0; t < terms; ++t) {
        for (int n = 0; n < count; ++n) {
            const QStringList& earned = doc.students[size_t(n)].pointsEarned;
            values[size_t(n)] = t < earned.size() ? ScoreValue(earned[t]) : 0.0;
        }
        RankColumn(table, values, true,
                   [&](size_t n, const QString& rank, const QString& percentile, int group) {
                       studenttype& s = doc.students[n];
                       SetText(s.termRanks[t], rank);
                       SetText(s.termPercentiles[t], percentile);
                       s.termGroups[size_t(t)] = group;
                   });
    }
}

void RankCategories(classtype& doc)
{
    const int count = doc.StudentCount();
    const int cells = std::max(1, doc.TermCount()) * doc.CategoryCount();
    const RankTable table(count, doc.groupSize);
    for (studenttype& s : doc.students) {
        if (s.categoryRanks.size() != cells)
            s.categoryRanks = QStringList(cells, QString());
        if (s.categoryPercentiles.size() != cells)
            s.categoryPercentiles = QStringList(cells, QString());
    }
    std::vector<double> values(static_cast<size_t>(count));
    for (int c = 0; c < cells; ++c) {
        for (int n = 0; n < count; ++n) {
            const std::vector<double>& percent = doc.students[size_t(n)].categoryPercent;
            values[size_t(n)] = size_t(c) < percent.size() ? percent[size_t(c)] : 0.0;
        }
        RankColumn(table, values, false, [&](size_t n, const QString& rank, const QString& percentile, int) {
            SetText(doc.students[n].categoryRanks[c], rank);
            SetText(doc.students[n].categoryPercentiles[c], percentile);
        });
    }
}
