#pragma once

#include "exams/testtype.h"

class AppContext;

// Operations on a test document. Section and question numbers are 1-based
// positions; functions that return a section or question return the live
// item (nullptr for none), copies are independent values.

// Empties every field, the input requests and the sections; TestDate becomes today.
void ClearTest(testtype& test, const AppContext& context);
// Releases everything and zeroes the record (TestDate too).
void FreeTest(testtype& test);
// Copies the header (not TestDate nor the header marks), the input requests,
// the sections and the questions. The target's sections are always replaced;
// freeTargetFirst also zeroes the rest of the target first.
void CopyTest(const testtype& source, testtype& target, bool freeTargetFirst);

int SectionCount(const testtype& test);
int QuestionCount(const testtype& test, int s);
int TotalQuestionCount(const testtype& test);
sectiontype* SectionAt(testtype& test, int s);
const sectiontype* SectionAt(const testtype& test, int s);
// An untouched section when s is out of range.
sectiontype GetSectionCopy(const testtype& test, int s);
// The q-th question of section s; past the end the last; none when the
// section is missing or has no questions.
questiontype* QuestionAt(testtype& test, int s, int q);
// A fresh question when there is none.
questiontype GetQuestionCopy(const testtype& test, int s, int q);

struct QuestionLocation
{
    questiontype* question = nullptr;
    sectiontype* section = nullptr;
    int numberInSection = -1; // 1-based position within its section
    int sectionNumber = -1;
};
// The n-th question of the whole test; sectionNumber -1 when there is none.
QuestionLocation FindQuestionByNumber(testtype& test, int n);

struct SelectionLocation
{
    questiontype* question = nullptr;
    sectiontype* section = nullptr;
    int sectionNumber = -1;
    // For a selected question its overall number (the questions before it
    // plus one); for a selected section the questions before it.
    int questionsPassed = 0;
};
// The first selected section or question in test order.
SelectionLocation FindSelection(testtype& test);
// Unless keepMarks, every item's marked mark becomes (remember && selected);
// then every selected mark is cleared. Covers the header too.
void ClearSelection(testtype& test, bool remember, bool keepMarks);

// Appends a section with the stored fields of `section` (no questions).
sectiontype* AppendSection(testtype& test, const sectiontype& section);
// Appends a copy of the question at the end of section s; none when there
// is no section s.
questiontype* AppendQuestion(testtype& test, const questiontype& question, int s);
// Appends a copy of the section with its questions (onlyMarked: only the
// questions whose marked mark is set).
sectiontype* AppendSectionCopy(testtype& test, const sectiontype& section, bool onlyMarked);
// Copies the stored fields of `section` over section s; its questions stay.
void ReplaceSection(testtype& test, const sectiontype& section, int s);
// When the selected question is in section s it takes the contents of
// `question`, keeping its place and marks. Otherwise the selected question
// (if any) is removed and `question` appended to section s. The undo copy is
// not touched: the editors discard it after every store.
questiontype* ReplaceSelectedQuestion(testtype& test, const questiontype& question, int s);

struct RemovedItem
{
    bool removed = false;
    bool wasSection = false;
    // Questions before the removed section, or the removed question's overall number.
    int position = -1;
};
// Removes the first selected item (sections only when sectionsToo).
RemovedItem RemoveSelected(testtype& test, bool sectionsToo);

void MoveSelectionUp(testtype& test);
void MoveSelectionDown(testtype& test);

// The most random versions a math question can have.
constexpr int kMaxVersions = 50;
// Sizes the version list to n entries (0..50).
void SetVersionCount(questiontype& question, int n);
// 0 -> v: the question's TA, ANS, ANM (1..QC) into version v; v -> 0: version
// v into the question; v -> w: version v into version w. Versions that do
// not exist are left alone.
void CopyVersionAnswers(questiontype& question, int from, int to);
// Every math question with m > 1 versions becomes m questions of one version
// each, in version order, its points divided among them.
void SplitRandomVersions(testtype& test);
