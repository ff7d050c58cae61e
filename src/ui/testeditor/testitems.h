#pragma once

#include "examlayout/layoutelement.h"
#include "exams/testtype.h"

#include <vector>

// One item of a test as the editor selects it: the header block, a section
// heading or a question, as the layout engine names them.
using TestItem = LayoutItem;

// Every item in page order: the header, then each section heading followed
// by its questions.
std::vector<TestItem> TestItems(const testtype& test);
// The selected item (the header counts), or none.
TestItem SelectedItem(const testtype& test);

// The item's own marks; false for an item that does not exist.
bool IsSelected(const testtype& test, const TestItem& item);
bool IsMarked(const testtype& test, const TestItem& item);
void SetSelected(testtype& test, const TestItem& item, bool selected);
void SetMarked(testtype& test, const TestItem& item, bool marked);
