/*
 * Holds the class that a gradebook editor has open and turns edits into signals and timed
 * automatic saves. Replace swaps in another document, resets the view, the current student and the
 * save clock, then emits every signal so the pages reload. BeginEdit compares the seconds of the
 * day with the save clock and calls AutoSave when a modified class has gone unsaved for long
 * enough. MarkModified, Recompute and RecomputeStudent mark the class modified and emit changed,
 * and ChangedStudent is nonzero only while RecomputeStudent is emitting.
 */
#include "ui/classsession/classeditsession.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "gradebook/classdocument.h"
#include "gradebook/classfile.h"
#include "gradebook/gradecomputation.h"

namespace {

// An automatic save follows an edit made more than this long after the last.
constexpr int kAutoSaveSeconds = 180;

} // namespace

ClassEditSession::ClassEditSession(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_document(std::make_unique<ClassDocument>(UnnamedFileName()))
{
    // The clock starts at construction, so no edit within the first 180 seconds triggers an
    // automatic save.
    ResetAutoSaveClock();
}

ClassEditSession::~ClassEditSession() = default;

classtype& ClassEditSession::Class() const
{
    return m_document->Class();
}

QString ClassEditSession::FileName() const
{
    return m_document->Path();
}

void ClassEditSession::Replace(std::unique_ptr<ClassDocument> document, int catalogueIndex)
{
    m_document = std::move(document);
    m_catalogueIndex = catalogueIndex;
    m_originalName = m_document->Class().className;
    m_view = SheetView{};
    // A class with students starts on the first one; an empty class starts with none (0).
    m_currentStudent = m_document->Class().StudentCount() > 0 ? 1 : 0;
    m_autoSaveFailureTold = false;
    ResetAutoSaveClock();
    emit replaced();
    emit viewChanged();
    emit currentStudentChanged(m_currentStudent);
    emit changed();
}

void ClassEditSession::SetView(const SheetView& view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

void ClassEditSession::SetCurrentStudent(int student)
{
    const int count = Class().StudentCount();
    // Anything outside 0..count, such as -1 or count+1, falls back to the first student, or to 0
    // in an empty class; 0 itself is in range and means none.
    if (student < 0 || student > count)
        student = count > 0 ? 1 : 0;
    if (student == m_currentStudent)
        return;
    m_currentStudent = student;
    emit currentStudentChanged(student);
}

int ClassEditSession::SecondsOfDay() const
{
    const QTime now = m_context.Now().time();
    // For example, 14:05:30 gives 50730; the value starts again from 0 at midnight, which
    // BeginEdit handles.
    return now.hour() * 3600 + now.minute() * 60 + now.second();
}

void ClassEditSession::ResetAutoSaveClock()
{
    m_autoSaveClock = SecondsOfDay();
}

void ClassEditSession::BeginEdit()
{
    const int now = SecondsOfDay();
    if (now <= m_autoSaveClock) {
        // The day has turned (or the clock went back): start counting again.
        m_autoSaveClock = now;
        return;
    }
    // With the clock at 50000, an edit at 50180 is not yet due, while one at 50181 moves the clock
    // and may save.
    if (now - m_autoSaveClock <= kAutoSaveSeconds)
        return;
    // The clock moves on even when the class is unmodified, so the next check counts from this
    // edit.
    m_autoSaveClock = now;
    if (Class().modified)
        AutoSave();
}

void ClassEditSession::AutoSave()
{
    classtype& doc = Class();
    doc.FillBlankNames();
    // The automatic save file is a copy: the class keeps its own file and
    // stays modified, and nothing is catalogued.
    const bool wasModified = doc.modified;
    const QString path = m_context.Paths().autoSaveGradebook;
    const Status status = SaveClass(doc, path, m_context);
    // The flag is restored whatever SaveClass did to it, so the class's own file still counts as
    // needing a save.
    doc.modified = wasModified;
    if (status) {
        m_autoSaveFailureTold = false;
        return;
    }
    // Only the first failure since the last successful automatic save (or since Replace) is
    // reported, so a disk that keeps failing does not raise a message on every edit.
    if (m_autoSaveFailureTold)
        return;
    m_autoSaveFailureTold = true;
    m_context.GetPrompter().Inform(CouldNotWriteMessage(path, status) +
                                   QStringLiteral("\n\nThe automatic save of your gradebook failed; your "
                                                  "changes are still open in the gradebook."));
}

void ClassEditSession::MarkModified()
{
    Class().MarkModified();
    emit changed();
}

void ClassEditSession::Recompute()
{
    RecomputeClass(Class(), m_context);
    Class().MarkModified();
    emit changed();
}

void ClassEditSession::RecomputeStudent(int student)
{
    RecomputeStudents(Class(), m_context, student);
    Class().MarkModified();
    // Set only for the duration of the emit so slots can read ChangedStudent; it is cleared
    // afterwards so any later changed() means anything may have changed.
    m_changedStudent = student;
    emit changed();
    m_changedStudent = 0;
}
