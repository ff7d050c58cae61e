/*
 * Compares two tests field by field with GoogleTest expectations, walking sections and questions
 * in order and handing each question to ExpectSameQuestion. Each level adds a SCOPED_TRACE naming
 * its section, question, choice or version, so a failure points at the exact field. Section,
 * question and version counts use ASSERT_EQ, which returns from the current function on a mismatch
 * so the loops never index past the shorter list. Other fields use EXPECT_EQ so that every
 * difference is reported.
 */
#include "comparefields.h"
#include "qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// Choices run from 1 to the expected question's QC. ANM is expected only for matching and
// crossword questions; for any other kind the actual ANM must be empty, whatever the expected one
// holds.
void ExpectSameQuestion(const questiontype& e, const questiontype& a)
{
    EXPECT_EQ(e.UOEEE, a.UOEEE);
    EXPECT_EQ(e.QT, a.QT);
    EXPECT_EQ(e.QS, a.QS);
    EXPECT_EQ(e.QC, a.QC);
    EXPECT_EQ(e.QSP, a.QSP);
    EXPECT_EQ(e.QP, a.QP);
    EXPECT_EQ(e.QAM, a.QAM);
    EXPECT_EQ(e.RANDQ, a.RANDQ);
    EXPECT_EQ(e.NORA, a.NORA);
    EXPECT_EQ(e.TAFN, a.TAFN);
    EXPECT_EQ(e.TAFS, a.TAFS);
    EXPECT_EQ(e.EOL, a.EOL);
    EXPECT_EQ(e.EPL, a.EPL);
    EXPECT_EQ(e.EOL2, a.EOL2);
    EXPECT_EQ(e.ESW, a.ESW);
    EXPECT_EQ(e.EMW, a.EMW);
    EXPECT_EQ(e.ENR, a.ENR);
    EXPECT_EQ(e.FILLINA, a.FILLINA);
    EXPECT_EQ(e.PVIEW1, a.PVIEW1);
    EXPECT_EQ(e.PVIEW2, a.PVIEW2);
    EXPECT_EQ(e.PVIEW3, a.PVIEW3);
    const bool second = e.QT == kMatching || e.QT == kCrossword;
    for (int c = 1; c <= e.QC; ++c) {
        SCOPED_TRACE(testing::Message() << "choice " << c);
        EXPECT_EQ(e.TA[c], a.TA[c]);
        EXPECT_EQ(e.ANS[c], a.ANS[c]);
        EXPECT_EQ(second ? e.ANM[c] : QString(), a.ANM[c]);
    }
    // Grid fields apply only to crossword and word-find questions, and the layout fields only when
    // CR_CCW is set.
    if (e.QT == kCrossword || e.QT == kWordFind) {
        EXPECT_EQ(e.CR_COLOR, a.CR_COLOR);
        EXPECT_EQ(e.CR_CER, a.CR_CER);
        EXPECT_EQ(e.CR_CCW, a.CR_CCW);
        EXPECT_EQ(e.MWAC, a.MWAC);
        if (e.CR_CCW) {
            EXPECT_EQ(e.CR_CL, a.CR_CL);
            EXPECT_EQ(e.CR_NR, a.CR_NR);
            EXPECT_EQ(e.CR_NC, a.CR_NC);
            EXPECT_EQ(e.placements, a.placements);
        }
    }
    EXPECT_EQ(e.MRO1, a.MRO1);
    EXPECT_EQ(e.MRO2, a.MRO2);
    EXPECT_EQ(e.MRO2a, a.MRO2a);
    EXPECT_EQ(e.MRO3, a.MRO3);
    // Per-version choices and generated data are compared only when MRO1 is 1.
    if (e.MRO1 == 1) {
        ASSERT_EQ(e.versions.size(), a.versions.size());
        for (size_t v = 0; v < e.versions.size(); ++v) {
            for (int c = 1; c <= e.QC; ++c) {
                SCOPED_TRACE(testing::Message() << "version " << v + 1 << " choice " << c);
                EXPECT_EQ(e.versions[v].TA[c], a.versions[v].TA[c]);
                EXPECT_EQ(e.versions[v].ANS[c], a.versions[v].ANS[c]);
                EXPECT_EQ(second ? e.versions[v].ANM[c] : QString(), a.versions[v].ANM[c]);
            }
        }
        EXPECT_EQ(e.MRO4A_, a.MRO4A_);
        EXPECT_EQ(e.MRO4B_, a.MRO4B_);
        EXPECT_EQ(e.MRO4C_, a.MRO4C_);
        EXPECT_EQ(e.MRO4D_, a.MRO4D_);
        EXPECT_EQ(e.MRO5D_, a.MRO5D_);
        EXPECT_EQ(e.MRO6F_, a.MRO6F_);
        EXPECT_EQ(e.MRO6G_, a.MRO6G_);
        EXPECT_EQ(e.MRO4E_, a.MRO4E_);
        EXPECT_EQ(e.QRANS_, a.QRANS_);
    }
}

} // namespace

void ExpectSameStoredFields(const testtype& e, const testtype& a)
{
    EXPECT_EQ(e.TestName, a.TestName);
    EXPECT_EQ(e.TestCategory, a.TestCategory);
    EXPECT_EQ(e.TestHeader, a.TestHeader);
    EXPECT_EQ(e.TestDate, a.TestDate);
    EXPECT_EQ(e.inputRequests, a.inputRequests);
    EXPECT_EQ(e.SHARE, a.SHARE);
    EXPECT_EQ(e.SHARE_GL, a.SHARE_GL);
    EXPECT_EQ(e.SHARE_SU, a.SHARE_SU);
    EXPECT_EQ(e.TM, a.TM);
    EXPECT_EQ(e.BM, a.BM);
    EXPECT_EQ(e.LM, a.LM);
    EXPECT_EQ(e.RM, a.RM);
    EXPECT_EQ(e.GIVA, a.GIVA);
    EXPECT_EQ(e.MATA, a.MATA);
    EXPECT_EQ(e.PTOI, a.PTOI);
    // The loop below indexes both section lists by the same position, so unequal counts end the
    // comparison here.
    ASSERT_EQ(e.SectionCount(), a.SectionCount());
    for (int s = 0; s < e.SectionCount(); ++s) {
        SCOPED_TRACE(testing::Message() << "section " << s + 1);
        // Sections and questions are held by pointer and dereferenced, so none may be null.
        const sectiontype& es = *e.sections[size_t(s)];
        const sectiontype& as = *a.sections[size_t(s)];
        EXPECT_EQ(es.N, as.N);
        EXPECT_EQ(es.D, as.D);
        EXPECT_EQ(es.UP, as.UP);
        EXPECT_EQ(es.DB, as.DB);
        EXPECT_EQ(es.P, as.P);
        EXPECT_EQ(es.SSFN, as.SSFN);
        EXPECT_EQ(es.SSFS, as.SSFS);
        ASSERT_EQ(es.QuestionCount(), as.QuestionCount());
        for (int q = 0; q < es.QuestionCount(); ++q) {
            // The question kind goes into the trace, so a failure also shows which set of fields
            // applied.
            SCOPED_TRACE(testing::Message()
                         << "question " << q + 1 << " kind " << es.questions[size_t(q)]->QT);
            ExpectSameQuestion(*es.questions[size_t(q)], *as.questions[size_t(q)]);
        }
    }
}
