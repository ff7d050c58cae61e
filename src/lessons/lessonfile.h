#pragma once

#include "lessons/lessontypes.h"

#include <vector>

class TMemIniFile2;

// The lesson file (".LSN") and the lesson-forms file ("FDATA.TST"), each
// read and written by one walk over its keys (lessonfile.cpp).

// Replaces `plan` with what the store holds. `formCaptions` gives the number
// of captions of each form (form 0 first): an event reads at least as many
// values as the form it shows has captions, and every further FREC value the
// file holds.
void ReadLessonPlan(LessonPlan& plan, const TMemIniFile2& store, const std::vector<FieldData>& forms);
// Replaces the store's content with the plan.
void WriteLessonPlan(const LessonPlan& plan, TMemIniFile2& store);

// The built-in form 0 followed by forms 2 ... F of the store (the file's own
// copy of form 0 is never read).
std::vector<FieldData> ReadLessonForms(const TMemIniFile2& store);
// Replaces the store's content with every form, form 0 included.
void WriteLessonForms(const std::vector<FieldData>& forms, TMemIniFile2& store);
