#pragma once

#include "core/appcontext.h"
#include "exams/testdocument.h"

#include <functional>

// The program's one open test, which the test editor, the question editor,
// printing, grading and the server exchange all work on.
inline const StateKey<TestDocument> kCurrentTest{"current test"};

// The test editor's "save changes?" question, asked by LoadTestFile when
// told to; false when the user cancelled.
using SaveQuestion = std::function<bool(AppContext&)>;
inline const StateKey<SaveQuestion> kTestSaveQuestion{"test save question"};

// Registers how start-up clears the current test. Call once from the
// program entry before RunStartup.
void InstallTestDocument(AppContext& context);

TestDocument& CurrentTestDocument(AppContext& context);
testtype& CurrentTest(AppContext& context);
// The current test's path (the new-test placeholder until it has a file).
const QString& CurrentTestFile(AppContext& context);
// The snapshot of the current test becomes a copy of it.
void TakeSnapshot(AppContext& context);
bool TestModified(AppContext& context);
