#pragma once

#include "exams/testtype.h"

// Whether two tests differ in anything a save would keep that the teacher
// changed. The date, PTOI, RANDQ, CR_CER and the versions' answer arrays do
// not count (randomizing and posting are not edits), nor do selection marks.
bool TestsDiffer(const testtype& a, const testtype& b);
