#pragma once

#include "exams/testtype.h"

class AppContext;
class TMemIniFile2;

// The test file (*.TST). Section s of a test is stored in the store section
// "Section" + s, question q of section s in s + "Quest" + q, the header in
// "Main". Counts read from a file are bounded so that a damaged file cannot
// exhaust memory; these are the bounds.
namespace TestFileLimits {
constexpr int kMaxSections = 1000;
constexpr int kMaxQuestionsPerSection = 5000;
constexpr int kMaxQuestions = 10000; // in the whole test
constexpr int kMaxInputRequests = 1000;
constexpr int kMaxVariables = 1000;
constexpr int kMaxGeneratedValues = 5000; // variables x versions of one question
// Choice entries (choices x (1 + versions)) over the whole test; a question
// past it is read without its choices and versions, and the user is told.
constexpr int kMaxChoiceEntries = 200000;
} // namespace TestFileLimits

// Shown once when a file asks for more than the limits allow.
QString TestFileDamagedMessage(const QString& path);

// Fills `test` from an open document (the test is cleared first, TestDate
// defaults to today). False when a limit cut something off.
bool ReadTestDocument(AppContext& context, const TMemIniFile2& document, testtype& test);
// Writes every key of the test into the document; keys it does not write
// keep their values. The auto-save copy names the file it belongs to
// (autoSaveOf); a regular file never carries that key.
void WriteTestDocument(TMemIniFile2& document, const testtype& test, const QString* autoSaveOf = nullptr);

// The functions below work on the program's current test (teststate.h).

// An empty current test named by a fresh unique file name in the TEST folder.
void NewTest(AppContext& context);
// Replaces the current test with the content of the file at `path`, which
// becomes its path. With askToSaveFirst the test editor's save question
// (kTestSaveQuestion) is asked first; false when the user cancelled and
// nothing was loaded. Never writes the file.
bool LoadTestFile(AppContext& context, const QString& path, bool askToSaveFirst);
// Writes the current test to `path`: see TestDocument::Save. A failure is
// told to the user; false when the file could not be written (the test then
// still counts as modified and nothing is catalogued).
bool SaveTestFile(AppContext& context, const QString& path);
// The same, to the current test's own path.
bool SaveTestFile(AppContext& context);
// Writes the current test to the auto-save file, naming its own path in
// AUTOSAVEOF; the test keeps its path and snapshot.
bool AutoSaveTest(AppContext& context);
void DeleteAutoSaveTest(AppContext& context);
// True when the path names the auto-save file of the data folder.
bool IsAutoSaveTestFile(const AppContext& context, const QString& path);
