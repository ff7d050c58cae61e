#pragma once

#include "core/status.h"
#include "exams/testtype.h"

#include <QString>

class AppContext;

// A test together with its file: the path it lives at, the snapshot that
// tells whether it changed, the undo copy of the last deletion and the
// copies a trial edit puts back. It reads and writes its own file.
class TestDocument
{
public:
    const QString& Path() const { return m_path; }
    void SetPath(const QString& path) { m_path = path; }

    testtype& Test() { return m_test; }
    const testtype& Test() const { return m_test; }

    // Start-up state: the new-test placeholder as path, test, snapshot and
    // undo copy cleared (TestDate today), no catalogue entry, no forced change.
    void Reset(const AppContext& context);

    // The snapshot becomes a copy of the test.
    void TakeSnapshot();
    // True while the forced-change flag is up, or when the test differs from
    // the snapshot in anything a save keeps that the teacher edits.
    bool TestModified() const;
    // Raised by the test editor to have its save question asked even when
    // nothing changed (after randomizing before printing).
    void SetForceModified(bool force) { m_forceModified = force; }

    // Deletes the first selected question (or section, with sectionsToo),
    // keeping the test as it was in the undo copy. False when nothing was
    // selected.
    bool DeleteSelected(bool sectionsToo);
    bool HasUndo() const { return m_undoPosition != -1; }
    // The deleted question's overall number, or the number of questions
    // before the deleted section; -1 when there is nothing to undo.
    int UndoPosition() const { return m_undoPosition; }
    void DiscardUndo();
    // Puts the undo copy back over the test and discards it.
    bool RestoreUndo();

    // An empty test named by a fresh unique file name in the TEST folder.
    void New(AppContext& context);
    // Replaces the test with the content of the file, which becomes the
    // document's path. Never writes the file; a missing or damaged file is
    // reported through the prompter and read as far as it goes.
    void Load(AppContext& context, const QString& path);
    // Writes the test to `path`. A regular file becomes the document's path
    // and its snapshot, and then (only then) is catalogued; the auto-save
    // file gets AUTOSAVEOF (the document's path) and changes neither. The
    // status says why the file could not be written; when the catalogue
    // could not be written, `catalogueStatus` (when given) says why.
    Status Save(AppContext& context, const QString& path, Status* catalogueStatus = nullptr);
    // The test's position in the TEST catalogue after the last save (-1:
    // not catalogued).
    int CatalogueIndex() const { return m_catalogueIndex; }

    bool InTrialEdit() const { return m_trial.active; }

private:
    friend class TrialEdit;

    struct Trial
    {
        bool active = false;
        QString path;
        testtype test;
        testtype snapshot;
    };

    QString m_path;
    testtype m_test;
    testtype m_snapshot;
    testtype m_undo;
    int m_undoPosition = -1;
    Trial m_trial;
    bool m_forceModified = false;
    int m_catalogueIndex = -1;
};

// Lets an editor change a test for a moment (to measure the effect of a
// change on the points): while it lives the test may change freely; when it
// goes, by any way out of the scope, the test, its snapshot and its path are
// put back. A trial edit inside another one leaves the putting back to the
// outer one.
class TrialEdit
{
public:
    explicit TrialEdit(TestDocument& document);
    ~TrialEdit();
    TrialEdit(const TrialEdit&) = delete;
    TrialEdit& operator=(const TrialEdit&) = delete;

private:
    TestDocument& m_document;
    bool m_outermost;
};
