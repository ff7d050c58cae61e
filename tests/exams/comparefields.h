#pragma once

#include "exams/testtype.h"

// Expects every stored field of the two tests to be equal (GoogleTest
// failures name the section, question and field).
void ExpectSameStoredFields(const testtype& expected, const testtype& actual);
