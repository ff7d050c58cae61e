/*
 * Deep copying for a test: each section is copied into its own new object, and the rest of the
 * header fields are copied one by one.
 */
#include "exams/testtype.h"

testtype::testtype(const testtype& other)
    : TestName(other.TestName), TestCategory(other.TestCategory), TestHeader(other.TestHeader),
      TestDate(other.TestDate), headerMarked(other.headerMarked), headerSelected(other.headerSelected),
      inputRequests(other.inputRequests), SHARE(other.SHARE), SHARE_GL(other.SHARE_GL),
      SHARE_SU(other.SHARE_SU), TM(other.TM), BM(other.BM), LM(other.LM), RM(other.RM), GIVA(other.GIVA),
      MATA(other.MATA), PTOI(other.PTOI)
{
    // Each section is copied by value into a new unique_ptr.
    sections.reserve(other.sections.size());
    for (const auto& s : other.sections)
        sections.push_back(std::make_unique<sectiontype>(*s));
}

testtype& testtype::operator=(const testtype& other)
{
    if (this != &other) {
        // The whole copy is built first and only then moved in, so a failing copy leaves *this
        // unchanged.
        testtype copy(other);
        *this = std::move(copy);
    }
    return *this;
}
