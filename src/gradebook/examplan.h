#pragma once

#include <QString>
#include <vector>

class classtype;

// The facts about a class's exams that every step of the grade computation
// reads many times (Max Points, category position, term membership, style),
// gathered once per run so the per-student loops never parse exam fields.
// Exam and category indexes here are 0-based.
class ExamPlan
{
public:
    explicit ExamPlan(const classtype& doc);

    int ExamCount() const { return m_examCount; }
    int CategoryCount() const { return m_categoryCount; }
    // The number of terms the grades are kept for: the class's terms, at least 1.
    int TermCount() const { return int(m_termExams.size()); }

    double MaxPoints(int e) const { return m_maxPoints[size_t(e)]; }
    // Position of the first category with the exam's "Category" name;
    // CategoryCount() when it matches none.
    int Category(int e) const { return m_category[size_t(e)]; }
    bool IsExtraCredit(int e) const { return m_extraCredit[size_t(e)] != 0; }
    // The exams of term t (1-based) in class order.
    const std::vector<int>& TermExams(int t) const { return m_termExams[size_t(t - 1)]; }
    // "% of Grade" of category k, read as a number.
    double CategoryWeight(int k) const { return m_categoryWeight[size_t(k)]; }
    // Category-term cell (t 1-based, k 0-based) as a 0-based index.
    int Cell(int t, int k) const { return (t - 1) * m_categoryCount + k; }
    int CellCount() const { return TermCount() * m_categoryCount; }

private:
    int m_examCount = 0;
    int m_categoryCount = 0;
    std::vector<double> m_maxPoints;
    std::vector<int> m_category;
    std::vector<char> m_extraCredit;
    std::vector<std::vector<int>> m_termExams;
    std::vector<double> m_categoryWeight;
};

inline const QString kStyleExtraCredit = QStringLiteral("Extra Credit");
inline const QString kStyleAttendance = QStringLiteral("Attendance");
