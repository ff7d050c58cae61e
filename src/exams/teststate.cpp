/*
 * Holds the program's one current test in the AppContext, together with the copies kept beside it.
 * The snapshot is what TestModified compares against, the undo copy holds the test from before the
 * last deletion, and the trial copies are what EndTrialEdit puts back. Every function reaches the
 * state through GetTestState, which also fills in the placeholder file name the first time it is
 * needed. BeginTrialEdit must come before EndTrialEdit; without it, EndTrialEdit does nothing.
 */
#include "exams/teststate.h"

#include "core/appcontext.h"
#include "exams/testcompare.h"
#include "exams/testoperations.h"

void InstallTestDocument(AppContext& context)
{
    // The reset runs through the context's document resets for the Test category, not straight
    // away.
    context.AddDocumentReset(Category::Test, [](AppContext& ctx) { ResetTestDocument(ctx); });
}

void ResetTestDocument(AppContext& context)
{
    TestState& state = GetTestState(context);
    ClearTest(state.current, context);
    ClearTest(state.snapshot, context);
    ClearTest(state.undo, context);
    // -1 marks both an empty undo copy and a test that is not catalogued.
    state.undoPosition = -1;
    state.catalogueIndex = -1;
    state.forceModified = false;
}

namespace {
const StateKey<TestState> kCurrentTest{"current test"};
} // namespace

TestState& GetTestState(AppContext& context)
{
    TestState& state = context.State(kCurrentTest);
    // An empty name is replaced on every call, so callers never see an empty file name.
    if (state.fileName.isEmpty())
        state.fileName = context.Paths().newTestPlaceholder;
    return state;
}

QString& CurrentTestFile(AppContext& context)
{
    return GetTestState(context).fileName;
}

testtype& CurrentTest(AppContext& context)
{
    return GetTestState(context).current;
}

void TakeSnapshot(AppContext& context)
{
    TestState& state = GetTestState(context);
    CopyTest(state.current, state.snapshot, true);
}

bool TestModified(AppContext& context)
{
    TestState& state = GetTestState(context);
    return state.forceModified || TestsDiffer(state.current, state.snapshot);
}

bool DeleteSelected(AppContext& context, bool sectionsToo)
{
    TestState& state = GetTestState(context);
    // The copy is taken first and kept only when something was deleted.
    testtype before = state.current;
    const RemovedItem removed = RemoveSelected(state.current, sectionsToo);
    if (!removed.removed)
        return false;
    state.undo = std::move(before);
    state.undoPosition = removed.position;
    return true;
}

bool HasUndo(AppContext& context)
{
    return GetTestState(context).undoPosition != -1;
}

void DiscardUndo(AppContext& context)
{
    TestState& state = GetTestState(context);
    // The undo copy is only freed when one is held.
    if (state.undoPosition != -1)
        FreeTest(state.undo);
    state.undoPosition = -1;
}

bool RestoreUndo(AppContext& context)
{
    TestState& state = GetTestState(context);
    if (state.undoPosition == -1)
        return false;
    // A whole copy: CopyTest would leave the test without its date.
    state.current = std::move(state.undo);
    // The moved-from undo is set to an empty test, so it is in a known state afterwards.
    state.undo = testtype{};
    state.undoPosition = -1;
    return true;
}

void BeginTrialEdit(AppContext& context)
{
    TestState& state = GetTestState(context);
    // This goes through CurrentTestFile, so the saved name already has the placeholder when no
    // name was set.
    state.trialFileName = CurrentTestFile(context);
    state.trialTest = state.current;
    state.trialSnapshot = state.snapshot;
    state.trialActive = true;
}

void EndTrialEdit(AppContext& context)
{
    TestState& state = GetTestState(context);
    if (!state.trialActive)
        return;
    CurrentTestFile(context) = state.trialFileName;
    state.current = std::move(state.trialTest);
    state.snapshot = std::move(state.trialSnapshot);
    // The trial copies are emptied after their contents move back.
    state.trialTest = testtype{};
    state.trialSnapshot = testtype{};
    state.trialActive = false;
}
