/*
 * Holds the test being edited, a snapshot of it as last loaded or saved, a one-step undo copy and
 * a trial copy. TestModified compares the test with the snapshot, which is why Load and a
 * non-autosave Save retake the snapshot at their end. DeleteSelected keeps the whole prior test
 * for RestoreUndo. TrialEdit saves the path, test and snapshot when constructed and puts them back
 * when destroyed; nested TrialEdits leave that to the outermost.
 */
#include "exams/testdocument.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "exams/testcompare.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"

void TestDocument::Reset(const AppContext& context)
{
    m_path = context.Paths().newTestPlaceholder;
    ClearTest(m_test, context);
    ClearTest(m_snapshot, context);
    ClearTest(m_undo, context);
    // -1 means no undo is held; DiscardUndo and RestoreUndo test for it.
    m_undoPosition = -1;
    m_catalogueIndex = -1;
    m_forceModified = false;
}

void TestDocument::TakeSnapshot()
{
    CopyTest(m_test, m_snapshot, true);
}

bool TestDocument::TestModified() const
{
    return m_forceModified || TestsDiffer(m_test, m_snapshot);
}

bool TestDocument::DeleteSelected(bool sectionsToo)
{
    // The copy is taken first and kept only when something was deleted.
    testtype before = m_test;
    const RemovedItem removed = RemoveSelected(m_test, sectionsToo);
    if (!removed.removed)
        return false;
    m_undo = std::move(before);
    m_undoPosition = removed.position;
    return true;
}

void TestDocument::DiscardUndo()
{
    if (m_undoPosition != -1)
        FreeTest(m_undo);
    m_undoPosition = -1;
}

bool TestDocument::RestoreUndo()
{
    if (m_undoPosition == -1)
        return false;
    // A whole copy: CopyTest would leave the test without its date.
    m_test = std::move(m_undo);
    // The moved-from undo is reset to an empty test so that nothing stale stays in it.
    m_undo = testtype{};
    m_undoPosition = -1;
    return true;
}

void TestDocument::New(AppContext& context)
{
    DiscardUndo();
    const QString placeholder = context.Paths().newTestPlaceholder;
    m_path = placeholder;
    ClearTest(m_test, context);
    context.Catalogue(Category::Test)
        .MakeUniqueFileName(m_path, BareFileName(placeholder), placeholder,
                            CategoryExtension(Category::Test));
}

void TestDocument::Load(AppContext& context, const QString& path)
{
    DiscardUndo();
    context.Catalogue(Category::Test).Open();
    bool complete = true;
    {
        // Opened without creating: reading a test never writes its file.
        const TMemIniFile2 doc(
            path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder(), .createIfMissing = false});
        // A failure to open is only reported and reading still goes on. A damaged read is reported
        // separately, after the file has been closed.
        if (!doc.OpenStatus())
            context.GetPrompter().Inform(CouldNotAccessMessage(doc.FileName()));
        complete = ReadTestDocument(context, doc, m_test);
    }
    if (!complete)
        context.GetPrompter().Inform(TestFileDamagedMessage(path));
    m_path = path;
    // The snapshot is taken last, after selection is cleared, so it matches the test as loaded.
    ClearSelection(m_test, false, false);
    TakeSnapshot();
}

Status TestDocument::Save(AppContext& context, const QString& path, Status* catalogueStatus)
{
    const bool autoSave = IsAutoSaveTestFile(context, path);
    context.Catalogue(Category::Test).Open(); // makes the TEST folder when it is missing
    QString written;
    {
        TMemIniFile2 doc(path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder()});
        WriteTestDocument(doc, m_test, autoSave ? &m_path : nullptr);
        // A failed write returns before the path, snapshot or catalogue change.
        if (const Status status = doc.SaveAndFree(); !status)
            return status;
        written = doc.FileName();
    }
    // An autosave changes neither the path, the snapshot nor the catalogue, so unsaved edits still
    // show as modified.
    if (autoSave)
        return Status::Success();
    m_path = path;
    TakeSnapshot();

    // Catalogued only once the file is whole on disk.
    const CatalogueEntry entry{written, m_test.TestName, m_test.TestCategory};
    // An existing catalogue entry for the written file is updated in place; otherwise a new entry
    // is added. Either way its index is remembered.
    int index = context.Catalogue(Category::Test).FindByFile(written);
    CatalogueTransaction transaction(context, Category::Test);
    if (index < 0)
        index = transaction.Add(entry);
    else
        transaction.Set(index, entry);
    m_catalogueIndex = index;
    const Status committed = transaction.Commit();
    // A failed catalogue commit does not fail the save, since the file is already whole on disk.
    // It is only handed back when the caller passes catalogueStatus.
    if (catalogueStatus)
        *catalogueStatus = committed;
    return Status::Success();
}

// Only the outermost TrialEdit, made while no trial is active, copies the path, test and snapshot;
// nested ones do nothing.
TrialEdit::TrialEdit(TestDocument& document) : m_document(document), m_outermost(!document.m_trial.active)
{
    if (!m_outermost)
        return;
    TestDocument::Trial& trial = m_document.m_trial;
    trial.path = m_document.m_path;
    trial.test = m_document.m_test;
    trial.snapshot = m_document.m_snapshot;
    trial.active = true;
}

TrialEdit::~TrialEdit()
{
    if (!m_outermost)
        return;
    TestDocument::Trial& trial = m_document.m_trial;
    // Moving the saved state back discards every change made during the trial, and resetting trial
    // marks it inactive again.
    m_document.m_path = std::move(trial.path);
    m_document.m_test = std::move(trial.test);
    m_document.m_snapshot = std::move(trial.snapshot);
    trial = TestDocument::Trial{};
}
