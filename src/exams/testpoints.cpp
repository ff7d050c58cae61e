/*
 * Computes and applies points. A section with UP set splits what is left of its total P, after the
 * questions with their own points, evenly among its automatic (QSP 1) questions; a section without
 * UP is worth the sum of its questions' QP. Tally is shared by UpdateSectionShare and
 * PreviewSectionPoints and can leave one question out or count an extra one in. The sums read QP,
 * which UpdateSectionShare writes into automatic questions, so they reflect the most recent
 * update.
 */
#include "exams/testpoints.h"

#include "exams/testoperations.h"

namespace {

bool HasSeveralVersions(const questiontype& q)
{
    // This is the same condition SplitRandomVersions uses to split a question.
    return q.MRO1 == 1 && q.MRO3 > 1;
}

struct ShareInputs
{
    double custom = 0;
    int automatic = 0;
};

// left is skipped by pointer identity, and added is counted as one more question.
ShareInputs Tally(const sectiontype& section, const questiontype* left, const questiontype* added)
{
    ShareInputs in;
    auto count = [&in](const questiontype& q) {
        if (q.QSP == 1)
            ++in.automatic;
        else
            in.custom += q.QP;
    };
    for (const auto& q : section.questions)
        if (q.get() != left)
            count(*q);
    if (added)
        count(*added);
    return in;
}

} // namespace

void UpdateSectionShare(testtype& test, int s)
{
    sectiontype* section = SectionAt(test, s);
    if (!section)
        return;
    // Without UP, P is overwritten with the sum and share is left untouched.
    if (!section->UP) {
        double sum = 0;
        for (const auto& q : section->questions)
            sum += q->QP;
        section->P = sum;
        return;
    }
    const ShareInputs in = Tally(*section, nullptr, nullptr);
    const double remaining = section->P - in.custom;
    // When the own-points questions exceed P (for example P = 10 and custom = 12), share and QP
    // are left unchanged.
    if (remaining < 0)
        return;
    if (in.automatic == 0) {
        section->share = 0;
        return;
    }
    // With P = 10, custom = 4 and 3 automatic questions, share = 2, and each automatic question's
    // QP becomes 2.
    section->share = remaining / in.automatic;
    for (auto& q : section->questions)
        if (q->QSP == 1)
            q->QP = section->share;
}

void UpdateAllSectionShares(testtype& test)
{
    for (int s = 1; s <= test.SectionCount(); ++s)
        UpdateSectionShare(test, s);
}

SectionExcess SectionPointsExceeded(const testtype& test, int s)
{
    SectionExcess result;
    const sectiontype* section = SectionAt(test, s);
    if (!section || !section->UP)
        return result;
    for (const auto& q : section->questions)
        if (q->QSP == 0)
            result.customSum += q->QP;
    result.total = section->P;
    // An exact match, customSum equal to P, does not count as exceeded.
    result.exceeded = result.customSum > section->P;
    return result;
}

double SectionPoints(const testtype& test, int s)
{
    const sectiontype* section = SectionAt(test, s);
    if (!section)
        return 0;
    if (section->UP) {
        const SectionExcess excess = SectionPointsExceeded(test, s);
        return excess.exceeded ? excess.customSum : section->P;
    }
    double sum = 0;
    for (const auto& q : section->questions)
        sum += q->QP;
    return sum;
}

double QuestionPoints(const sectiontype& section, const questiontype& question)
{
    // Under UP an automatic question is worth the share. Split across versions, 6 points over MRO3
    // = 3 gives 2.
    const double points = section.UP && question.QSP == 1 ? section.share : question.QP;
    return HasSeveralVersions(question) ? points / question.MRO3 : points;
}

double TestPoints(const testtype& test)
{
    double total = 0;
    for (int s = 1; s <= test.SectionCount(); ++s)
        total += SectionPoints(test, s);
    return total;
}

SectionEvenness SectionPointsUneven(const testtype& test, int s)
{
    SectionEvenness result;
    const sectiontype* section = SectionAt(test, s);
    if (!section)
        return result;
    if (section->UP) {
        result.common = section->share;
        for (const auto& q : section->questions)
            if ((q->QSP != 1 && q->QP != section->share) || HasSeveralVersions(*q))
                result.uneven = true;
        return result;
    }
    // The last question's QP is the reference; an empty section stays even with common 0.
    if (!section->questions.empty())
        result.common = section->questions.back()->QP;
    for (const auto& q : section->questions)
        if (q->QP != result.common || HasSeveralVersions(*q))
            result.uneven = true;
    return result;
}

double PreviewSectionPoints(const testtype& test, int s, bool removeOld, bool addNew,
                            const questiontype* newQuestion, const questiontype* oldQuestion)
{
    const sectiontype* section = SectionAt(test, s);
    if (!section)
        return 0;
    // Without UP there is nothing to preview, so the current share is returned.
    if (!section->UP)
        return section->share;
    const questiontype* left = removeOld ? oldQuestion : nullptr;
    const questiontype* added = addNew ? newQuestion : nullptr;
    const ShareInputs in = Tally(*section, left, added);
    const double remaining = section->P - in.custom;
    // As in UpdateSectionShare, a negative remainder keeps the current share.
    if (remaining < 0)
        return section->share;
    return in.automatic > 0 ? remaining / in.automatic : 0.0;
}
