/*
 * Keeps one lesson plan and the shared lesson forms beside snapshots from their last read or
 * write, and compares the two to tell what changed. Load runs New first, so the forms are reread
 * before the plan, and every failure leaves a blank document. Save writes the forms file, then the
 * plan file, then the catalogue, whose outcome is reported apart from Save's own result.
 */
#include "lessons/lessondocument.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/inidocument.h"
#include "lessons/eventorder.h"
#include "lessons/lessonfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString FormsPath(const AppContext& context)
{
    return QDir(context.DataFolder()).filePath(kLessonFormsFile);
}

} // namespace

void LessonDocument::ReadForms(AppContext& context)
{
    const QString path = FormsPath(context);
    // Defaults are set first. With no file they are the result, and when the file fails to open
    // only the status changes while the built-in form stays alone.
    m_formsStatus = Status::Success();
    m_forms = {DefaultLessonForm()};
    if (QFileInfo::exists(path)) {
        TMemIniFile2 store(
            path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder(), .createIfMissing = false});
        m_formsStatus = store.OpenStatus();
        if (m_formsStatus)
            m_forms = ReadLessonForms(store);
    }
    // Written again only when the forms editor changes them: a file that
    // could not be read is never replaced by the built-in form alone.
    m_formsSnapshot = m_forms;
}

void LessonDocument::TakeSnapshot()
{
    m_planSnapshot = m_plan;
    m_formsSnapshot = m_forms;
}

void LessonDocument::New(AppContext& context)
{
    m_path = kNewLessonPlaceholder;
    m_catalogueIndex = -1;
    m_plan = LessonPlan{};
    ReadForms(context);
    TakeSnapshot();
}

Status LessonDocument::Load(AppContext& context, const QString& path)
{
    New(context);
    if (!QFileInfo(path).isFile())
        return Status::Failure(QStringLiteral("Could not find file on disk [") + path + QLatin1Char(']'));
    TMemIniFile2 store(
        path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder(), .createIfMissing = false});
    if (!store.OpenStatus())
        return store.OpenStatus();
    ReadLessonPlan(m_plan, store, m_forms);
    // Sorted before the snapshot is taken, so the reordering does not count as a change.
    SortEventsByTime(m_plan.events);
    m_path = store.FileName();
    m_catalogueIndex = context.Catalogue(Category::Lessons).FindByFile(m_path);
    TakeSnapshot();
    return Status::Success();
}

Status LessonDocument::Save(AppContext& context, Status* catalogueStatus)
{
    if (FormsModified()) {
        TMemIniFile2 forms;
        WriteLessonForms(m_forms, forms);
        forms.SetFileName(FormsPath(context));
        // A failed forms write returns before the plan file is touched, and both snapshots stay
        // unchanged.
        if (const Status status = forms.WriteToFile(); !status)
            return status;
        m_formsSnapshot = m_forms;
    }

    FileIoObj& catalogue = context.Catalogue(Category::Lessons);
    catalogue.Open(); // makes the LESSONS folder when it is missing
    // Worked on a copy, so m_path takes the new name only after the write succeeds.
    QString path = m_path;
    catalogue.MakeUniqueFileName(path, m_plan.name, kNewLessonPlaceholder,
                                 CategoryExtension(Category::Lessons));
    TMemIniFile2 store;
    WriteLessonPlan(m_plan, store);
    store.SetFileName(path);
    if (const Status status = store.WriteToFile(); !status)
        return status;
    m_path = path;
    m_planSnapshot = m_plan;

    // Catalogued only once the file is whole on disk.
    int index = catalogue.FindByFile(m_path);
    CatalogueTransaction transaction(context, Category::Lessons);
    if (index < 0) {
        index = transaction.Add(CatalogueEntry{m_path, m_plan.name, {}});
    } else {
        CatalogueEntry entry = catalogue.GetEntry(index);
        entry.name = m_plan.name;
        transaction.Set(index, entry);
    }
    m_catalogueIndex = index;
    // The commit's result never changes the return value, because the plan file is already
    // written.
    const Status committed = transaction.Commit();
    if (catalogueStatus)
        *catalogueStatus = committed;
    return Status::Success();
}
