/*
 * Reads a lesson file into a LessonPlanExtract for a report's Lesson Plan object, and turns a
 * stored reference into the file to read. ReadPlan loads the events from the lesson file and pairs
 * them with the list ReadForms builds from FDATA.TST in the data folder, which starts with the
 * built-in default form at index 0. The reference helpers split a reference at "|||" into a plan
 * name and a path, and LessonFileFromReference keeps only the path's bare name under the LESSONS
 * folder. LessonPlanCache::Get holds one parsed plan and reads the file again when its path,
 * modification time or size differs.
 */
#include "reports/lessonextract.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/inidocument.h"
#include "core/textutil.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kSeparator = QStringLiteral("|||");
// Upper bounds for counts read from a file, so a damaged count cannot make the readers loop or
// allocate without limit.
constexpr int kMaxEvents = 100000;
constexpr int kMaxForms = 1000;
constexpr int kMaxCaptions = 200;

LessonForm DefaultForm()
{
    return {QStringLiteral("Default Lesson Form"),
            {QStringLiteral("Lesson Overview:"), QStringLiteral("What is it that the students will learn?"),
             QStringLiteral("Students will use the following skills:"), QStringLiteral("Learning Goals:"),
             QStringLiteral("Subject Areas Addressed:"), QStringLiteral("Useful Internet Locations:"),
             QStringLiteral("Resources For The Teacher:"), QStringLiteral("Resources For The Student:"),
             QStringLiteral("Preparation Needed Prior To The Lesson:"),
             QStringLiteral("Teaching The Lesson:"), QStringLiteral("Evaluation Methods:")}};
}

// A missing key reads as "0" and the value is clamped into 0..limit; for example, NumF=5000 with
// limit 1000 gives 1000, and -3 gives 0.
int Bounded(const TMemIniFile2& store, const QString& section, const QString& key, int limit)
{
    return std::clamp(ToIntLoose(store.ReadRaw(section, key, QStringLiteral("0"))), 0, limit);
}

// The vector index is the form number an event's FRECN refers to: index 0 is the default form, and
// sections Forms2..FormsN become indices 1..N-1. Without the file, only the default form is
// returned.
std::vector<LessonForm> ReadForms(const AppContext& context)
{
    std::vector<LessonForm> forms{DefaultForm()};
    const QString path = context.DataFolder() + QStringLiteral("FDATA.TST");
    if (!QFileInfo::exists(path))
        return forms;
    const TMemIniFile2 store(path, TMemIniFile2::OpenOptions{.createIfMissing = false});
    const int count = Bounded(store, QStringLiteral("Forms"), QStringLiteral("NumF"), kMaxForms);
    // Section 1 holds the built-in form, which is never read back.
    for (int k = 2; k <= count; ++k) {
        const QString section = QStringLiteral("Forms%1").arg(k);
        LessonForm form;
        form.name = store.ReadRaw(section, QStringLiteral("FNAME"), QStringLiteral("No Name"));
        const int captions = Bounded(store, section, QStringLiteral("NITEMS"), kMaxCaptions);
        for (int j = 1; j <= captions; ++j)
            form.captions << store.ReadRaw(section, QStringLiteral("CAP%1").arg(j), QString());
        forms.push_back(form);
    }
    return forms;
}

bool ReadPlan(const AppContext& context, const QString& path, LessonPlanExtract& plan)
{
    const TMemIniFile2 store(path, TMemIniFile2::OpenOptions{.createIfMissing = false});
    // A file that cannot be opened leaves `plan` untouched and returns false.
    if (!store.OpenStatus())
        return false;
    // Reset first, so nothing from a plan read earlier into the same object (the cache reuses one)
    // survives into this one.
    plan = LessonPlanExtract();
    plan.forms = ReadForms(context);
    plan.name =
        store.ReadRaw(QStringLiteral("Lesson"), QStringLiteral("LNAME"), QStringLiteral("LESSONNONAME"));
    // The event count is also capped by the number of sections in the store, so a large NumL in a
    // short file yields no long run of empty events.
    const int count = std::min(Bounded(store, QStringLiteral("Lesson"), QStringLiteral("NumL"), kMaxEvents),
                               store.SectionCount());
    for (int i = 1; i <= count; ++i) {
        const QString section = QStringLiteral("Lesson%1").arg(i);
        LessonEvent e;
        e.date = ParseStoredDate(store.ReadRaw(section, QStringLiteral("Date"), QString()));
        e.title = store.ReadRaw(section, QStringLiteral("Desc"), QString());
        e.hasTime = store.ReadFlag(section, QStringLiteral("HasT"), false);
        e.hour = ToIntLoose(store.ReadRaw(section, QStringLiteral("HasTH"), QStringLiteral("0")));
        e.minute = ToIntLoose(store.ReadRaw(section, QStringLiteral("HasTM"), QStringLiteral("0")));
        e.hasDuration = store.ReadFlag(section, QStringLiteral("HasD"), false);
        e.duration = ToIntLoose(store.ReadRaw(section, QStringLiteral("HasDM"), QStringLiteral("0")));
        e.form = ToIntLoose(store.ReadRaw(section, QStringLiteral("FRECN"), QStringLiteral("0")));
        // An event whose form number lies outside the forms read gets no values; otherwise it
        // reads one FREC value per caption of its form, e.g. form 1 with three captions reads
        // FREC1..FREC3.
        const int captions = e.form >= 0 && size_t(e.form) < plan.forms.size()
                                 ? int(plan.forms[size_t(e.form)].captions.size())
                                 : 0;
        for (int j = 1; j <= captions; ++j)
            e.values << ReadEscaped(store, section, QStringLiteral("FREC%1").arg(j), QString());
        plan.events.push_back(std::move(e));
    }
    return true;
}

} // namespace

QString LessonTimeText(const LessonEvent& event)
{
    if (!event.hasTime)
        return QString();
    // Hour and minute are clamped so a stored value out of range still gives a valid time: hour
    // 10, minute 30 and duration 45 give "10:30 AM (45 min)", and hour 25 is shown as 11 PM.
    const QTime time(std::clamp(event.hour, 0, 23), std::clamp(event.minute, 0, 59));
    QString text = time.toString(QStringLiteral("h:mm AP"));
    if (event.hasDuration && event.duration > 0)
        text += QStringLiteral(" (%1 min)").arg(event.duration);
    return text;
}

QString LessonPathFromReference(const QString& reference)
{
    const qsizetype at = reference.indexOf(kSeparator);
    // Everything after the first "|||", trimmed; empty when the reference has no separator.
    return at < 0 ? QString() : reference.mid(at + kSeparator.size()).trimmed();
}

QString LessonPlanNameFromReference(const QString& reference)
{
    const qsizetype at = reference.indexOf(kSeparator);
    // Everything before the first "|||" without trailing blanks, or the whole reference when there
    // is no separator.
    return TrimTrailingSpaces(at < 0 ? reference : reference.left(at));
}

QString LessonFileFromReference(const AppContext& context, const QString& reference)
{
    QString stored = LessonPathFromReference(reference);
    // Backslashes become slashes so a Windows-style stored path also reduces to its last part:
    // "C:\Plans\week1.LSN" becomes "week1.LSN" inside DataFolder()/LESSONS. An empty name, "." and
    // ".." give no file.
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString bare = stored.mid(stored.lastIndexOf(QLatin1Char('/')) + 1);
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
        return QString();
    return context.DataFolder() + QStringLiteral("LESSONS/") + bare;
}

// A missing file returns null and leaves the cache as it was. After a failed read, m_valid is
// false, so the next call reads the file again even if it has not changed.
const LessonPlanExtract* LessonPlanCache::Get(const AppContext& context, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return nullptr;
    if (m_valid && path == m_path && info.lastModified() == m_modified && info.size() == m_size)
        return &m_plan;
    m_valid = ReadPlan(context, path, m_plan);
    m_path = path;
    m_modified = info.lastModified();
    m_size = info.size();
    return m_valid ? &m_plan : nullptr;
}
