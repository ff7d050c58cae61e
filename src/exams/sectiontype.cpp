/*
 * Gives sections deep-copy semantics: each question is cloned into a new unique_ptr.
 * CopyStoredFields copies only the saved fields and leaves share, questions and marks alone.
 */
#include "exams/sectiontype.h"

sectiontype::sectiontype(const sectiontype& other)
    : SSFN(other.SSFN), SSFS(other.SSFS), N(other.N), D(other.D), UP(other.UP), P(other.P),
      share(other.share), DB(other.DB), marked(other.marked), selected(other.selected)
{
    questions.reserve(other.questions.size());
    for (const auto& q : other.questions)
        questions.push_back(std::make_unique<questiontype>(*q));
}

sectiontype& sectiontype::operator=(const sectiontype& other)
{
    if (this != &other) {
        // Building the copy first leaves *this unchanged if cloning a question throws.
        sectiontype copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void sectiontype::CopyStoredFields(const sectiontype& other)
{
    SSFN = other.SSFN;
    SSFS = other.SSFS;
    N = other.N;
    D = other.D;
    UP = other.UP;
    P = other.P;
    DB = other.DB;
}
