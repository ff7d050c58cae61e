#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class classtype;

// Ranks, percentiles and group numbers of the students of a class. A rank is
// 1 + the number of students with a strictly greater value, so equal values
// share the better rank (90, 85, 85, 70 rank 1, 2, 2, 4).
class RankTable
{
public:
    // For a class of `count` students shown in `groups` groups (0 = none).
    RankTable(int count, int groups);

    // The rank of every value among all of them.
    std::vector<int> Ranks(const std::vector<double>& values) const;
    // The texts are shared, so filling thousands of cells copies no characters.
    const QString& RankText(int rank) const { return m_rankTexts[size_t(rank - 1)]; }
    const QString& PercentileText(int rank) const { return m_percentileTexts[size_t(rank - 1)]; }
    int GroupNumber(int rank) const;

private:
    int m_count;
    int m_groups;
    QStringList m_rankTexts;
    QStringList m_percentileTexts;
};

// (N - rank) x 100 / N written whole, rounded half away from zero; an empty
// text for 0, and "0" when there are no students.
QString PercentileText(int rank, int count);
// The whole part of G - rank x G / N: the best students get G - 1, the last
// 0. 0 without grouping or without students.
int GroupNumber(int rank, int count, int groups);

// Per exam, ranked by the working score (a skipped score as 0).
void RankExams(classtype& doc);
// The same from the working scores already read as numbers, exam by exam
// (exam e of student n at e x N + n, skipped scores as 0).
void RankExams(classtype& doc, const std::vector<double>& valuesByExam);
// Per term t = 0..T, ranked by points earned.
void RankTerms(classtype& doc);
// Per category-term cell, ranked by category percent; no group numbers.
void RankCategories(classtype& doc);
