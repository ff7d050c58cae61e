#include "gradebook/examplan.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/workingscores.h"

#include <QHash>

ExamPlan::ExamPlan(const classtype& doc)
{
    m_examCount = doc.ExamCount();
    m_categoryCount = doc.CategoryCount();
    const int categoryField = doc.ExamFieldIndex(kExamCategory);
    const int termField = doc.ExamFieldIndex(kExamTerm);
    const int maxField = doc.ExamFieldIndex(kExamMaxPoints);
    const int styleField = doc.ExamFieldIndex(kExamTestStyle);
    const QString none;
    auto value = [&none](const ExamType& exam, int field) -> const QString& {
        return field >= 1 && field <= exam.values.size() ? exam.values.at(field - 1) : none;
    };

    // The first category of a name wins, as everywhere an exam names its category.
    QHash<QString, int> categoryByName;
    m_categoryWeight.reserve(size_t(m_categoryCount));
    for (int k = 0; k < m_categoryCount; ++k) {
        m_categoryWeight.push_back(ToFloatLoose(doc.categories[size_t(k)].weight));
    }
    for (int k = m_categoryCount - 1; k >= 0; --k)
        categoryByName[doc.categories[size_t(k)].name] = k;

    // With one term (or none) every exam is in it, whatever its "Term" says.
    // Otherwise an exam is in each term whose start date its "Term" holds;
    // two terms that share a start date both get it.
    const int termCount = std::max(1, doc.TermCount());
    m_termExams.assign(size_t(termCount), {});
    QHash<QString, std::vector<int>> termsByStart;
    if (doc.TermCount() > 1)
        for (int t = 1; t <= doc.TermCount(); ++t)
            termsByStart[doc.terms[size_t(t - 1)].start].push_back(t);

    m_maxPoints.resize(size_t(m_examCount));
    m_category.resize(size_t(m_examCount));
    m_extraCredit.resize(size_t(m_examCount));
    for (int e = 0; e < m_examCount; ++e) {
        const ExamType& exam = doc.exams[size_t(e)];
        // The same number ToFloatLoose gives, without building a new text.
        m_maxPoints[size_t(e)] = ScoreValue(value(exam, maxField));
        m_category[size_t(e)] = categoryByName.value(value(exam, categoryField), m_categoryCount);
        const QString& style = value(exam, styleField);
        m_extraCredit[size_t(e)] = style == kStyleExtraCredit;
        if (doc.TermCount() <= 1) {
            m_termExams[0].push_back(e);
        } else {
            const auto it = termsByStart.constFind(value(exam, termField));
            if (it != termsByStart.constEnd())
                for (int t : *it)
                    m_termExams[size_t(t - 1)].push_back(e);
        }
    }
}
