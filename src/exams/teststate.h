#pragma once

#include "exams/testtype.h"

#include <QString>
#include <functional>

class AppContext;

// The one current test of the program and its companions, kept once per
// program in the AppContext (GetTestState).
struct TestState
{
    // The file the current test is read from and saved to.
    QString fileName;
    testtype current;
    // Taken at every load and regular save; TestModified compares with it.
    testtype snapshot;
    // The test as it was before the last deletion, and where the deleted item
    // was (-1: there is nothing to undo).
    testtype undo;
    int undoPosition = -1;
    // Put back by EndTrialEdit.
    testtype trialTest;
    testtype trialSnapshot;
    QString trialFileName;
    bool trialActive = false;
    // Raised by the test editor to have its save question asked even when
    // nothing changed (after randomizing before printing).
    bool forceModified = false;
    // The current test's position in the TEST catalogue after the last save
    // (-1: not catalogued).
    int catalogueIndex = -1;
    // The regular file an auto-save copy belongs to (AUTOSAVEOF).
    QString autoSaveOf;
    // The test editor's "save changes?" question, asked by LoadTestFile when
    // told to; false when the user cancelled.
    std::function<bool(AppContext&)> askToSave;
};

// Registers how start-up clears the current test. Call once from the
// program entry before RunStartup.
void InstallTestDocument(AppContext& context);
// Clears the current test, its snapshot and undo copy (start-up state).
void ResetTestDocument(AppContext& context);

TestState& GetTestState(AppContext& context);
testtype& CurrentTest(AppContext& context);
// The current test's file (the placeholder until a name is chosen).
QString& CurrentTestFile(AppContext& context);

// The snapshot becomes a copy of the current test.
void TakeSnapshot(AppContext& context);
// True while the forced-change flag is up, or when the current test differs
// from the snapshot.
bool TestModified(AppContext& context);

// Deletes the first selected question (or section, with sectionsToo) of the
// current test, keeping the test as it was in the undo copy. False when
// nothing was selected.
bool DeleteSelected(AppContext& context, bool sectionsToo);
bool HasUndo(AppContext& context);
// Releases the undo copy; the position becomes -1.
void DiscardUndo(AppContext& context);
// Puts the undo copy back over the current test and discards it.
bool RestoreUndo(AppContext& context);

// Keeps the current test, its snapshot and the current file name, so that an
// editor can change the test for a moment; EndTrialEdit puts all three back.
void BeginTrialEdit(AppContext& context);
void EndTrialEdit(AppContext& context);
