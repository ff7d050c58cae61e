/*
 * Decides whether a test holds edits worth saving by comparing it field by field with another,
 * usually its snapshot. TestsDiffer checks the header and the section count, then walks sections
 * and questions in step and stops at the first difference. Helper predicates split the comparison
 * into header, section, puzzle and random-number fields. A field that none of them names never
 * marks a test modified.
 */
#include "exams/testcompare.h"

#include <algorithm>

namespace {

bool HeadersDiffer(const testtype& a, const testtype& b)
{
    return a.inputRequests != b.inputRequests || a.SHARE != b.SHARE || a.SHARE_GL != b.SHARE_GL ||
           a.SHARE_SU != b.SHARE_SU || a.TestName != b.TestName || a.TestCategory != b.TestCategory ||
           a.TestHeader != b.TestHeader || a.TM != b.TM || a.BM != b.BM || a.LM != b.LM || a.RM != b.RM ||
           a.GIVA != b.GIVA || a.MATA != b.MATA;
}

bool SectionFieldsDiffer(const sectiontype& a, const sectiontype& b)
{
    return a.N != b.N || a.D != b.D || a.UP != b.UP || a.P != b.P || a.DB != b.DB || a.SSFN != b.SSFN ||
           a.SSFS != b.SSFS || a.QuestionCount() != b.QuestionCount();
}

bool PuzzleDiffers(const questiontype& a, const questiontype& b)
{
    // Layout settings and the placement count always count. The placements themselves are compared
    // only when a complete layout is stored (CR_CCW).
    if (a.CR_CCW != b.CR_CCW || a.MWAC != b.MWAC || a.CR_CL != b.CR_CL || a.CR_NR != b.CR_NR ||
        a.CR_NC != b.CR_NC || a.placements.size() != b.placements.size())
        return true;
    return a.CR_CCW && a.placements != b.placements;
}

bool MathDiffers(const questiontype& a, const questiontype& b)
{
    return a.MRO2 != b.MRO2 || a.MRO2a != b.MRO2a || a.MRO3 != b.MRO3 ||
           a.versions.size() != b.versions.size() || a.MRO4A_ != b.MRO4A_ || a.MRO4B_ != b.MRO4B_ ||
           a.MRO4C_ != b.MRO4C_ || a.MRO4D_ != b.MRO4D_ || a.MRO6F_ != b.MRO6F_ || a.MRO6G_ != b.MRO6G_ ||
           a.MRO5D_ != b.MRO5D_ || a.MRO4E_ != b.MRO4E_ || a.QRANS_ != b.QRANS_;
}

bool QuestionsDiffer(const questiontype& a, const questiontype& b)
{
    if (a.TAFN != b.TAFN || a.TAFS != b.TAFS || a.EOL != b.EOL || a.EPL != b.EPL || a.EOL2 != b.EOL2 ||
        a.ESW != b.ESW || a.EMW != b.EMW || a.ENR != b.ENR || a.FILLINA != b.FILLINA ||
        a.CR_COLOR != b.CR_COLOR || a.MRO1 != b.MRO1 || a.QT != b.QT || a.QS != b.QS || a.UOEEE != b.UOEEE ||
        a.QAM != b.QAM || a.QC != b.QC || a.QSP != b.QSP)
        return true;
    // Only these four are saved but otherwise never looked at; without them
    // a change of only a display option would never be saved.
    if (a.NORA != b.NORA || a.PVIEW1 != b.PVIEW1 || a.PVIEW2 != b.PVIEW2 || a.PVIEW3 != b.PVIEW3)
        return true;
    // An automatic share (QSP 1) is computed, so QP counts only when the points are the question's
    // own.
    if (a.QSP == 0 && a.QP != b.QP)
        return true;
    // QC is already equal in both questions here. Only its first entries, clamped to kMaxChoices,
    // are compared, so leftovers beyond QC never count.
    const int qc = std::clamp(a.QC, 0, kMaxChoices);
    if (!a.TA.Same(b.TA, qc) || !a.ANS.Same(b.ANS, qc) || !a.ANM.Same(b.ANM, qc))
        return true;
    // Puzzle fields are compared only for crosswords; for any other kind, a word find included,
    // they are not looked at.
    if (a.QT == kCrossword && PuzzleDiffers(a, b))
        return true;
    // Random-number fields count only when the question uses random numbers (MRO1 1).
    return a.MRO1 == 1 && MathDiffers(a, b);
}

} // namespace

bool TestsDiffer(const testtype& a, const testtype& b)
{
    if (HeadersDiffer(a, b) || a.SectionCount() != b.SectionCount())
        return true;
    // The section counts are equal here, and SectionFieldsDiffer compares question counts, so
    // indexing b in step with a stays in range.
    for (size_t s = 0; s < a.sections.size(); ++s) {
        const sectiontype& sa = *a.sections[s];
        const sectiontype& sb = *b.sections[s];
        if (SectionFieldsDiffer(sa, sb))
            return true;
        for (size_t q = 0; q < sa.questions.size(); ++q)
            if (QuestionsDiffer(*sa.questions[q], *sb.questions[q]))
                return true;
    }
    return false;
}
