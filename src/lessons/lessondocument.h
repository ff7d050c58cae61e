#pragma once

#include "core/status.h"
#include "lessons/lessontypes.h"

#include <QString>
#include <vector>

class AppContext;

// The path a plan has until its first save names a file.
inline const QString kNewLessonPlaceholder = QStringLiteral("LESSONNONAME");
// The lesson forms shared by every plan, in the data folder.
inline const QString kLessonFormsFile = QStringLiteral("FDATA.TST");

// A lesson plan together with its file, the lesson forms and the snapshots
// that tell whether either changed. It reads and writes its own files.
class LessonDocument
{
public:
    const QString& Path() const { return m_path; }
    int CatalogueIndex() const { return m_catalogueIndex; }

    LessonPlan& Plan() { return m_plan; }
    const LessonPlan& Plan() const { return m_plan; }
    // Form 0 is the built-in form; the forms editor changes the others.
    std::vector<FieldData>& Forms() { return m_forms; }
    const std::vector<FieldData>& Forms() const { return m_forms; }
    // Why the forms file could not be read (success when it was, or when
    // there is none yet).
    const Status& FormsStatus() const { return m_formsStatus; }

    // An empty plan under the placeholder path, not catalogued, with the
    // forms read afresh.
    void New(AppContext& context);
    // Reads the forms and then the plan at `path`, which becomes the
    // document's path; the events are put in time order. A missing file
    // fails with the message the teacher sees and leaves the document new.
    Status Load(AppContext& context, const QString& path);

    bool IsModified() const { return PlanModified() || FormsModified(); }
    bool PlanModified() const { return m_plan != m_planSnapshot; }
    bool FormsModified() const { return m_forms != m_formsSnapshot; }

    // Writes the forms file when the forms changed, then the lesson file
    // (a new plan first gets a free file name in the LESSONS folder), and
    // then catalogues the plan under its name. On failure the status says
    // why and the document stays changed; when only the catalogue could not
    // be written, `catalogueStatus` (when given) says why.
    Status Save(AppContext& context, Status* catalogueStatus = nullptr);

private:
    void ReadForms(AppContext& context);
    void TakeSnapshot();

    QString m_path = kNewLessonPlaceholder;
    int m_catalogueIndex = -1;
    LessonPlan m_plan;
    LessonPlan m_planSnapshot;
    std::vector<FieldData> m_forms{DefaultLessonForm()};
    std::vector<FieldData> m_formsSnapshot{DefaultLessonForm()};
    Status m_formsStatus;
};
