#include "gradebook/classfile.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classdefaults.h"
#include "gradebook/classkeyio.h"
#include "gradebook/classkeys.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"

#include <QFileInfo>
#include <QSet>
#include <climits>

namespace {

QString ResolvedPath(const QString& path, const AppContext& context)
{
    return IsBareName(path) && !context.DataFolder().isEmpty() ? JoinPath(context.DataFolder(), path) : path;
}

// The one place a class file reaches the disk.
// A class gets its ID when it is first saved, never while it is read.
void GiveClassId(classtype& doc, AppContext& context)
{
    if (doc.classId >= 0)
        return;
    doc.classId = NewClassId(context);
    // Students added while the class had no ID still lack theirs.
    for (int n = 1; n <= doc.StudentCount(); ++n)
        if (doc.students[size_t(n - 1)].studentId.isEmpty())
            MakeWebPasswords(doc, n);
}

} // namespace

void LoadClass(classtype& doc, const TMemIniFile2& store, bool brief, AppContext& context)
{
    doc = classtype{};
    ReadClassKeys(doc, store, brief, {GradeScales(context).FirstScaleName(), TodayStamp(context)});
    if (!brief)
        NormaliseClass(doc, context);
}

Status LoadClass(classtype& doc, const QString& path, bool brief, AppContext& context)
{
    const QString file = ResolvedPath(path, context);
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return Status::Failure(QStringLiteral("Could not access file: [") + file + QLatin1Char(']'));
    const TMemIniFile2 store(file, TMemIniFile2::OpenOptions{context.DataFolder(), false});
    LoadClass(doc, store, brief, context);
    return Status::Success();
}

void NewClass(classtype& doc, AppContext& context)
{
    const QString firstScale = GradeScales(context).FirstScaleName();
    const QString today = TodayStamp(context);
    doc = classtype{};
    doc.className = QStringLiteral("Put Class Name Here");
    doc.finalGradeMethod = firstScale;
    doc.arrowMove = QStringLiteral("Down");
    doc.showTeamNames = true;
    doc.popupLesson = true;
    doc.sortMethod = -1;
    doc.autoPost = true;
    doc.classId = NewClassId(context);
    doc.examFieldNames = RequiredExamFields();
    doc.attendanceStart = today;
    doc.fieldNames = StandardStudentFields();
    doc.schoolDays = {false, true, true, true, true, true, false};
    doc.dayMarkers.assign(1, 0);
    doc.showHolidays = true;
    doc.attendanceMaxPoints = 1;
    doc.terms.push_back({today, today, today});
    doc.categories.push_back({QStringLiteral("Default"), QStringLiteral("100"), firstScale, 0});
    doc.generalNotes = StandardGeneralNotes();
    doc.studentStatistics << QStringLiteral("Raw Score");
    NormaliseClass(doc, context);
    doc.modified = false;
}

void WriteClass(const classtype& doc, TMemIniFile2& store)
{
    StoreSink sink(store);
    WriteClassKeys(doc, sink);
    sink.Finish();
}

Status SaveClass(classtype& doc, TMemIniFile2& store, AppContext& context)
{
    GiveClassId(doc, context);
    WriteClass(doc, store);
    return SaveSettings(context);
}

Status SaveClass(classtype& doc, const QString& path, AppContext& context)
{
    GiveClassId(doc, context);
    TMemIniFile2 store;
    store.SetFileName(ResolvedPath(path, context));
    WriteClass(doc, store);
    if (Status written = store.WriteToFile(); !written)
        return written;
    return SaveSettings(context);
}

int NewClassId(AppContext& context)
{
    globalsetuptype& settings = context.Settings();
    if (settings.gradebookCounter < INT_MAX)
        ++settings.gradebookCounter;
    static_cast<void>(SaveSettings(context));
    const int counter = settings.gradebookCounter;
    if (counter <= 100)
        return counter;
    QSet<int> used;
    FileIoObj& catalogue = context.Catalogue(Category::Gbooks);
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const QString file = catalogue.GetEntry(i).fileName;
        if (file.isEmpty() || !FileExists(file))
            continue;
        const TMemIniFile2 store(file, TMemIniFile2::OpenOptions{context.DataFolder(), false});
        used.insert(ToIntLoose(
            store.ReadRaw(QStringLiteral("ClassH"), QStringLiteral("IDNOC"), QStringLiteral("-1"))));
    }
    for (int id = 10; id <= 90; ++id)
        if (!used.contains(id))
            return id;
    return counter;
}
