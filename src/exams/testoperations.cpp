/*
 * Edits a test held as a vector of owned sections, each holding a vector of owned questions,
 * addressed from outside by 1-based numbers. The lookup helpers check the range and hand out live
 * pointers, while the append and copy functions build new items with make_unique so the target
 * never shares an item with the source. The selected and marked flags on the header, sections and
 * questions drive the selection functions: FindSelection, RemoveSelected and the two Move
 * functions scan in test order and act on the first selected item. SplitRandomVersions expands
 * questions with several versions into one question per version and then recomputes section shares
 * through the points module.
 */
#include "exams/testoperations.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "exams/testpoints.h"

#include <algorithm>

void ClearTest(testtype& test, const AppContext& context)
{
    // Assigning a value-initialised record destroys the owned sections and resets every field;
    // only TestDate is then set again.
    test = testtype{};
    test.TestDate = TodayStamp(context);
}

void FreeTest(testtype& test)
{
    test = testtype{};
}

void CopyTest(const testtype& source, testtype& target, bool freeTargetFirst)
{
    // Without this guard, clearing target.sections would destroy the very sections being copied.
    if (&source == &target)
        return;
    // Fields not assigned below (TestDate, headerMarked, headerSelected) keep the target's old
    // values unless freeTargetFirst resets them.
    if (freeTargetFirst)
        FreeTest(target);
    target.TestName = source.TestName;
    target.TestCategory = source.TestCategory;
    target.TestHeader = source.TestHeader;
    target.SHARE = source.SHARE;
    target.SHARE_GL = source.SHARE_GL;
    target.SHARE_SU = source.SHARE_SU;
    target.TM = source.TM;
    target.BM = source.BM;
    target.LM = source.LM;
    target.RM = source.RM;
    target.GIVA = source.GIVA;
    target.MATA = source.MATA;
    target.PTOI = source.PTOI;
    target.inputRequests = source.inputRequests;
    // Each section is rebuilt from the sectiontype copy constructor into a new unique_ptr.
    target.sections.clear();
    target.sections.reserve(source.sections.size());
    for (const auto& s : source.sections)
        target.sections.push_back(std::make_unique<sectiontype>(*s));
}

int SectionCount(const testtype& test)
{
    return test.SectionCount();
}

int QuestionCount(const testtype& test, int s)
{
    const sectiontype* section = SectionAt(test, s);
    return section ? section->QuestionCount() : 0;
}

int TotalQuestionCount(const testtype& test)
{
    int total = 0;
    for (const auto& s : test.sections)
        total += s->QuestionCount();
    return total;
}

sectiontype* SectionAt(testtype& test, int s)
{
    // Maps s to index s - 1; zero, negative or past-end numbers give nullptr, so with 3 sections s
    // = 4 yields none.
    return s >= 1 && s <= test.SectionCount() ? test.sections[size_t(s - 1)].get() : nullptr;
}

const sectiontype* SectionAt(const testtype& test, int s)
{
    return s >= 1 && s <= test.SectionCount() ? test.sections[size_t(s - 1)].get() : nullptr;
}

sectiontype GetSectionCopy(const testtype& test, int s)
{
    const sectiontype* section = SectionAt(test, s);
    return section ? *section : sectiontype{};
}

questiontype* QuestionAt(testtype& test, int s, int q)
{
    sectiontype* section = SectionAt(test, s);
    // The emptiness check must come first, because clamp with an upper bound of 0 below the lower
    // bound 1 is not allowed.
    if (!section || section->questions.empty())
        return nullptr;
    // Out-of-range q is pulled into range: with 3 questions, q = 7 gives the third and q = 0 the
    // first.
    const int index = std::clamp(q, 1, section->QuestionCount());
    return section->questions[size_t(index - 1)].get();
}

questiontype GetQuestionCopy(const testtype& test, int s, int q)
{
    // The const_cast only reuses the non-const lookup; the question found is read and copied,
    // never changed.
    const questiontype* question = QuestionAt(const_cast<testtype&>(test), s, q);
    return question ? *question : questiontype{};
}

QuestionLocation FindQuestionByNumber(testtype& test, int n)
{
    QuestionLocation found;
    if (n < 1)
        return found;
    int passed = 0;
    for (int s = 1; s <= test.SectionCount(); ++s) {
        sectiontype& section = *test.sections[size_t(s - 1)];
        // passed holds the question count of earlier sections. With sections of 4 and 3 questions
        // and n = 6: 6 > 4, so passed becomes 4; then 6 <= 7, giving section 2, question 2. An n
        // past the total leaves the default location.
        if (n <= passed + section.QuestionCount()) {
            found.numberInSection = n - passed;
            found.question = section.questions[size_t(found.numberInSection - 1)].get();
            found.section = &section;
            found.sectionNumber = s;
            return found;
        }
        passed += section.QuestionCount();
    }
    return found;
}

SelectionLocation FindSelection(testtype& test)
{
    SelectionLocation found;
    int passed = 0;
    for (int s = 1; s <= test.SectionCount(); ++s) {
        sectiontype& section = *test.sections[size_t(s - 1)];
        // A selected section is found before any question after it, and its questionsPassed counts
        // only earlier sections. For a question, passed is raised before the test, so it equals
        // the question's overall number.
        if (section.selected) {
            found.section = &section;
            found.sectionNumber = s;
            found.questionsPassed = passed;
            return found;
        }
        for (auto& q : section.questions) {
            ++passed;
            if (q->selected) {
                found.question = q.get();
                found.section = &section;
                found.sectionNumber = s;
                found.questionsPassed = passed;
                return found;
            }
        }
    }
    return found;
}

void ClearSelection(testtype& test, bool remember, bool keepMarks)
{
    // marked is computed from selected before selected is cleared; in the other order remember
    // would never keep a mark.
    auto clear = [&](bool& marked, bool& selected) {
        if (!keepMarks)
            marked = remember && selected;
        selected = false;
    };
    clear(test.headerMarked, test.headerSelected);
    for (auto& s : test.sections) {
        clear(s->marked, s->selected);
        for (auto& q : s->questions)
            clear(q->marked, q->selected);
    }
}

sectiontype* AppendSection(testtype& test, const sectiontype& section)
{
    // The new section takes only what CopyStoredFields copies; the source's questions are not
    // added.
    auto added = std::make_unique<sectiontype>();
    added->CopyStoredFields(section);
    test.sections.push_back(std::move(added));
    return test.sections.back().get();
}

questiontype* AppendQuestion(testtype& test, const questiontype& question, int s)
{
    sectiontype* section = SectionAt(test, s);
    if (!section)
        return nullptr;
    // The vector holds pointers, so the returned question stays valid when the vector grows, for
    // as long as it stays in the section.
    section->questions.push_back(std::make_unique<questiontype>(question));
    return section->questions.back().get();
}

sectiontype* AppendSectionCopy(testtype& test, const sectiontype& section, bool onlyMarked)
{
    auto added = std::make_unique<sectiontype>();
    added->CopyStoredFields(section);
    // share and both marks are copied here in addition to the stored fields.
    added->share = section.share;
    added->marked = section.marked;
    added->selected = section.selected;
    for (const auto& q : section.questions)
        if (!onlyMarked || q->marked)
            added->questions.push_back(std::make_unique<questiontype>(*q));
    test.sections.push_back(std::move(added));
    return test.sections.back().get();
}

void ReplaceSection(testtype& test, const sectiontype& section, int s)
{
    if (sectiontype* target = SectionAt(test, s))
        target->CopyStoredFields(section);
}

questiontype* ReplaceSelectedQuestion(testtype& test, const questiontype& question, int s)
{
    // Only the first selected item counts. If it is a section, selection.question is null and the
    // question is appended to section s.
    const SelectionLocation selection = FindSelection(test);
    if (selection.question && selection.sectionNumber == s) {
        // The marks are saved because assigning the whole question overwrites them with those of
        // `question`.
        const bool marked = selection.question->marked;
        const bool selected = selection.question->selected;
        *selection.question = question;
        selection.question->marked = marked;
        selection.question->selected = selected;
        return selection.question;
    }
    // A selected question in another section is removed first; with sectionsToo false no section
    // is erased, so section numbers stay valid for the append.
    if (selection.question)
        RemoveSelected(test, false);
    return AppendQuestion(test, question, s);
}

RemovedItem RemoveSelected(testtype& test, bool sectionsToo)
{
    RemovedItem removed;
    int passed = 0;
    for (size_t s = 0; s < test.sections.size(); ++s) {
        sectiontype& section = *test.sections[s];
        // The erase destroys the section together with its questions; position is the count of
        // questions before it.
        if (sectionsToo && section.selected) {
            removed = RemovedItem{true, true, passed};
            test.sections.erase(test.sections.begin() + std::ptrdiff_t(s));
            return removed;
        }
        for (size_t q = 0; q < section.questions.size(); ++q) {
            // The count is raised before the test, so position is the removed question's 1-based
            // overall number; with sectionsToo false, the questions inside selected sections are
            // still scanned.
            ++passed;
            if (section.questions[q]->selected) {
                removed = RemovedItem{true, false, passed};
                section.questions.erase(section.questions.begin() + std::ptrdiff_t(q));
                return removed;
            }
        }
    }
    return removed;
}

namespace {

struct SelectedPosition
{
    int section = -1;  // 0-based
    int question = -1; // 0-based, -1 for a selected section
};

// Uses the same order as FindSelection, but returns 0-based indexes so the callers can swap
// entries in the vectors.
SelectedPosition FindSelectedPosition(const testtype& test)
{
    for (size_t s = 0; s < test.sections.size(); ++s) {
        const sectiontype& section = *test.sections[s];
        if (section.selected)
            return {int(s), -1};
        for (size_t q = 0; q < section.questions.size(); ++q)
            if (section.questions[q]->selected)
                return {int(s), int(q)};
    }
    return {};
}

} // namespace

void MoveSelectionUp(testtype& test)
{
    const SelectedPosition at = FindSelectedPosition(test);
    if (at.section < 0)
        return;
    auto& sections = test.sections;
    // A selected section trades places with the one before it; the first section stays where it
    // is.
    if (at.question < 0) {
        if (at.section > 0)
            std::swap(sections[size_t(at.section)], sections[size_t(at.section - 1)]);
        return;
    }
    auto& questions = sections[size_t(at.section)]->questions;
    if (at.question > 0) {
        std::swap(questions[size_t(at.question)], questions[size_t(at.question - 1)]);
    } else if (at.section > 0) {
        // The pointer is moved out before erase, so erasing the emptied slot does not destroy the
        // question.
        auto moved = std::move(questions.front());
        questions.erase(questions.begin());
        sections[size_t(at.section - 1)]->questions.push_back(std::move(moved));
    }
}

void MoveSelectionDown(testtype& test)
{
    const SelectedPosition at = FindSelectedPosition(test);
    if (at.section < 0)
        return;
    auto& sections = test.sections;
    const int lastSection = int(sections.size()) - 1;
    if (at.question < 0) {
        if (at.section < lastSection)
            std::swap(sections[size_t(at.section)], sections[size_t(at.section + 1)]);
        return;
    }
    auto& questions = sections[size_t(at.section)]->questions;
    // Mirrors MoveSelectionUp: the last question of a section becomes the first question of the
    // next section.
    if (at.question < int(questions.size()) - 1) {
        std::swap(questions[size_t(at.question)], questions[size_t(at.question + 1)]);
    } else if (at.section < lastSection) {
        auto moved = std::move(questions.back());
        questions.pop_back();
        auto& next = sections[size_t(at.section + 1)]->questions;
        next.insert(next.begin(), std::move(moved));
    }
}

void SetVersionCount(questiontype& question, int n)
{
    // n is clamped to 0..kMaxVersions, so 70 gives 50 and -1 gives 0. Resizing keeps the existing
    // versions and adds default ones.
    question.versions.resize(size_t(std::clamp(n, 0, kMaxVersions)));
}

void CopyVersionAnswers(questiontype& question, int from, int to)
{
    const int count = int(question.versions.size());
    // Index 0 means the question's own arrays and 1..count its versions; any other index makes the
    // call do nothing.
    auto valid = [count](int v) { return v >= 0 && v <= count; };
    if (!valid(from) || !valid(to) || from == to)
        return;
    // QC is clamped to kMaxChoices; choices are copied from index 1, so entry 0 is never touched.
    const int qc = std::clamp(question.QC, 0, kMaxChoices);
    // The arrays are chosen once, so a single loop serves question-to-version, version-to-question
    // and version-to-version copies.
    markarray& targetTA = to == 0 ? question.TA : question.versions[size_t(to - 1)].TA;
    answerarray& targetANS = to == 0 ? question.ANS : question.versions[size_t(to - 1)].ANS;
    answerarray& targetANM = to == 0 ? question.ANM : question.versions[size_t(to - 1)].ANM;
    const markarray& sourceTA = from == 0 ? question.TA : question.versions[size_t(from - 1)].TA;
    const answerarray& sourceANS = from == 0 ? question.ANS : question.versions[size_t(from - 1)].ANS;
    const answerarray& sourceANM = from == 0 ? question.ANM : question.versions[size_t(from - 1)].ANM;
    for (int c = 1; c <= qc; ++c) {
        targetTA[c] = sourceTA[c];
        targetANS[c] = sourceANS[c];
        targetANM[c] = sourceANM[c];
    }
}

namespace {

// Makes `question` hold only version v of `source` (1-based).
void KeepOnlyVersion(questiontype& question, const questiontype& source, int v, int m)
{
    // MRO3 becomes 1 and a single version slot is kept; it gets version v when source has one,
    // otherwise the question's own answers.
    question.MRO3 = 1;
    question.versions.assign(1, DupeQuestionType{});
    if (v - 1 < int(source.versions.size()))
        question.versions[0] = source.versions[size_t(v - 1)];
    else
        CopyVersionAnswers(question, 0, 1);
    // Copying the slot back makes the question's own TA, ANS and ANM show version v directly.
    CopyVersionAnswers(question, 1, 0);

    // MRO4E_ stores k values per version, one version after another. With k = 3 and v = 2, entries
    // 3..5 are kept; missing entries stay 0.
    const size_t k = size_t(source.VariableCount());
    question.MRO4E_.assign(k, 0.0);
    for (size_t j = 0; j < k; ++j) {
        const size_t m2 = size_t(v - 1) * k + j;
        if (m2 < source.MRO4E_.size())
            question.MRO4E_[j] = source.MRO4E_[m2];
    }
    // QRANS_ shrinks to the entry of version v, or to an empty string when there is none.
    question.QRANS_.assign(1, v - 1 < int(source.QRANS_.size()) ? source.QRANS_[size_t(v - 1)] : QString());
    // Only questions with their own nonzero points are divided, using the original QP: 6 points
    // over m = 3 gives 2 each.
    if (question.QSP == 0 && question.QP != 0)
        question.QP = source.QP / m;
}

} // namespace

void SplitRandomVersions(testtype& test)
{
    for (auto& section : test.sections) {
        auto& questions = section->questions;
        for (size_t i = 0; i < questions.size(); ++i) {
            questiontype& question = *questions[i];
            const int m = question.MRO3;
            if (question.MRO1 != 1 || m <= 1)
                continue;
            // The copy is needed because KeepOnlyVersion rewrites the question before the later
            // versions are built from it.
            const questiontype source = question;
            KeepOnlyVersion(question, source, 1, m);
            for (int v = 2; v <= m; ++v) {
                auto added = std::make_unique<questiontype>(source);
                added->marked = false;
                added->selected = false;
                KeepOnlyVersion(*added, source, v, m);
                // Version v goes to index i + v - 1, so the versions follow the first one in
                // order.
                questions.insert(questions.begin() + std::ptrdiff_t(i) + (v - 1), std::move(added));
            }
            // Skips the m - 1 inserted questions; with the loop's ++i, the next question examined
            // is at i + m.
            i += size_t(m - 1);
        }
    }
    // Shares are recomputed because the number of questions per section has changed.
    UpdateAllSectionShares(test);
}
