/*
 * Maps a test item (the header, a section heading or a question, with 1-based section and question
 * numbers) to the selected and marked flags stored on the test, section or question it names.
 * MarksOf is the single lookup. It yields null pointers for an out-of-range item or kind None, so
 * the getters then return false and the setters do nothing. TestItems lists every item in page
 * order, and SelectedItem returns the first one whose selected flag is set, or an empty item.
 */
#include "ui/testeditor/testitems.h"

#include <type_traits>

namespace {

// The marks of an item: header, section or question.
template <typename Flag> struct Marks
{
    Flag* selected = nullptr;
    Flag* marked = nullptr;
};

// Works on a test and on a read-only one alike.
template <typename Test> auto MarksOf(Test& test, const TestItem& item)
{
    using Flag = std::conditional_t<std::is_const_v<Test>, const bool, bool>;
    using Result = Marks<Flag>;
    switch (item.kind) {
    case TestItem::Kind::Header:
        return Result{&test.headerSelected, &test.headerMarked};
    case TestItem::Kind::Section:
        // Numbers are 1-based, so section 1 is sections[0]. A number of 0 or one past the count
        // falls through to the empty result.
        if (item.section >= 1 && item.section <= test.SectionCount()) {
            auto& section = *test.sections[size_t(item.section - 1)];
            return Result{&section.selected, &section.marked};
        }
        break;
    case TestItem::Kind::Question:
        if (item.section >= 1 && item.section <= test.SectionCount()) {
            auto& section = *test.sections[size_t(item.section - 1)];
            if (item.question >= 1 && item.question <= section.QuestionCount()) {
                auto& question = *section.questions[size_t(item.question - 1)];
                return Result{&question.selected, &question.marked};
            }
        }
        break;
    case TestItem::Kind::None:
        break;
    }
    return Result{};
}

} // namespace

std::vector<TestItem> TestItems(const testtype& test)
{
    // Example: two sections holding 2 and 0 questions give Header, Section(1), Question(1,1),
    // Question(1,2), Section(2).
    std::vector<TestItem> items{TestItem::Header()};
    for (int s = 1; s <= test.SectionCount(); ++s) {
        items.push_back(TestItem::Section(s));
        for (int q = 1; q <= test.sections[size_t(s - 1)]->QuestionCount(); ++q)
            items.push_back(TestItem::Question(s, q));
    }
    return items;
}

TestItem SelectedItem(const testtype& test)
{
    // The full list is rebuilt on each call. If several items are selected, the first in page
    // order wins.
    for (const TestItem& item : TestItems(test))
        if (IsSelected(test, item))
            return item;
    return {};
}

bool IsSelected(const testtype& test, const TestItem& item)
{
    const auto marks = MarksOf(test, item);
    return marks.selected && *marks.selected;
}

bool IsMarked(const testtype& test, const TestItem& item)
{
    const auto marks = MarksOf(test, item);
    return marks.marked && *marks.marked;
}

void SetSelected(testtype& test, const TestItem& item, bool selected)
{
    if (const auto marks = MarksOf(test, item); marks.selected)
        *marks.selected = selected;
}

void SetMarked(testtype& test, const TestItem& item, bool marked)
{
    if (const auto marks = MarksOf(test, item); marks.marked)
        *marks.marked = marked;
}
