/*
 * Holds the program's grade scales as a 1-based list. Each scale has a name, an owner class (-1
 * shared), an interpolation flag, a change stamp and its grades. LoadScales and SaveScales map the
 * list to an INI store with one numbered "GSH" section per scale and numbered "NS" keys per grade.
 * ScalesToText writes the same layout as text, leaving out the stamp and the flag. Adding or
 * copying a scale and adding or deleting a grade restamp it through the optional clock. Grades are
 * re-sorted by descending minimum after loading, before saving and after adopting a retrieved set.
 */
#include "gradebook/scaleset.h"

#include "core/inidocument.h"
#include "core/textutil.h"
#include "gradebook/textformwriter.h"

#include <algorithm>

namespace {

// The header section's name, also the prefix of each scale's section: scale 3 lives in "GSH3".
const QString kHead = QStringLiteral("GSH");

// A damaged settings file cannot ask for millions of scales or grades.
constexpr int kMaxScales = 5000;
constexpr int kMaxGrades = 1000;

QString ScaleSection(int i)
{
    return kHead + QString::number(i);
}

// GradeKey(2, "GM") gives "NS2GM", the minimum of a scale's second grade; plain "NS" holds the
// grade count.
QString GradeKey(int j, const char* suffix)
{
    return QStringLiteral("NS") + QString::number(j) + QLatin1String(suffix);
}

GradeType MakeGrade(const char* description, double minScore, double points, int special = 0)
{
    GradeType g;
    g.description = QString::fromLatin1(description);
    g.minScore = minScore;
    g.pointsForAvg = points;
    g.specialScore = special;
    return g;
}

QString TwoDecimals(double value)
{
    return FloatToTextRounded(value, 2, true);
}

} // namespace

// Date in the high 16 bits (years since 1980 in 7 bits, month 4, day 5), time in the low 16 (hour
// 5, minute 6, seconds halved 5). So 14:30:07 packs as 14<<11 | 30<<5 | 3 and unpacks as 14:30:06.
// Invalid dates and years outside 1980..2099 give 0.
qint32 ScaleSet::PackChangeTime(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    if (!d.isValid() || d.year() < 1980 || d.year() >= 2100)
        return 0;
    const quint32 date = quint32((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    const quint32 time = quint32(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return qint32(date << 16 | time);
}

QDateTime ScaleSet::UnpackChangeTime(qint32 packed)
{
    const quint32 v = quint32(packed);
    const quint32 date = v >> 16;
    const quint32 time = v & 0xFFFF;
    // A stamp of 0 decodes to month 0, day 0, an invalid date, and so yields a null QDateTime.
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31));
    const QTime t(int(time >> 11), int(time >> 5 & 63), int(time & 31) * 2);
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

qint32 ScaleSet::NowStamp() const
{
    // Without a clock the real current time is used.
    return PackChangeTime(m_now ? m_now() : QDateTime::currentDateTime());
}

// Both standard scales get the same stamp. F and Exempt share minimum 0 with F listed first, and
// LookupGrade replaces an earned grade only on a strictly higher minimum, so low scores get F.
void ScaleSet::SetStandardScales()
{
    m_scales.clear();
    ScaleType def;
    def.name = kDefaultScaleName;
    def.changeTime = NowStamp();
    def.grades = {MakeGrade("A", 90, 95), MakeGrade("B", 80, 85), MakeGrade("C", 70, 75),
                  MakeGrade("D", 60, 65), MakeGrade("F", 0, 0),   MakeGrade("Exempt", 0, 0, kSpecialExempt)};
    ScaleType pass;
    pass.name = kPassFailScaleName;
    pass.changeTime = def.changeTime;
    pass.grades = {MakeGrade("Pass", 60, 80), MakeGrade("Fail", 0, 0)};
    m_scales.push_back(std::move(def));
    m_scales.push_back(std::move(pass));
}

void ScaleSet::LoadScales(const TMemIniFile2& store)
{
    m_scales.clear();
    // A missing or non-positive count (default "-1") falls back to the two standard scales.
    const int count = ToIntLoose(store.ReadRaw(kHead, QStringLiteral("NGS"), QStringLiteral("-1")));
    if (count <= 0) {
        SetStandardScales();
        return;
    }
    // Every scale has its own section and every grade its keys: a larger
    // count is damage (with room for a hand-written file that leaves keys out).
    const int bounded =
        int(std::min<qint64>({count, kMaxScales, std::max<qint64>(store.SectionCount(), 100)}));
    // For example, NGS of 1000000 in a store of 20 sections reads min(1000000, 5000, 100) = 100
    // scales. Positions without a section read the defaults given below.
    m_scales.reserve(size_t(bounded));
    for (int i = 1; i <= bounded; ++i) {
        const QString sec = ScaleSection(i);
        ScaleType s;
        s.name = store.ReadRaw(sec, QStringLiteral("NAM"), QString());
        s.changeTime = ToIntLoose(store.ReadRaw(sec, QStringLiteral("CTIME"), QStringLiteral("0")));
        s.interpolate = store.ReadFlag(sec, QStringLiteral("GPA4S"), false);
        // A missing CUSTS makes the scale shared (-1).
        s.owner = ToIntLoose(store.ReadRaw(sec, QStringLiteral("CUSTS"), QStringLiteral("-1")));
        // The same bound for grades: at most 1000, and at most the section's entry count or 100,
        // whichever is larger.
        const qint64 room = std::max<qint64>(store.ListEntries(sec).size(), 100);
        const int grades =
            int(std::clamp<qint64>(ToIntLoose(store.ReadRaw(sec, QStringLiteral("NS"), QStringLiteral("0"))),
                                   0, std::min<qint64>(kMaxGrades, room)));
        s.grades.reserve(size_t(grades));
        for (int j = 1; j <= grades; ++j) {
            GradeType g;
            g.description = store.ReadRaw(sec, GradeKey(j, "GD"), QString());
            g.minScore = ToFloatLoose(store.ReadRaw(sec, GradeKey(j, "GM"), QStringLiteral("0")));
            g.third = ToFloatLoose(store.ReadRaw(sec, GradeKey(j, "GC"), QStringLiteral("0")));
            g.specialScore = ToIntLoose(store.ReadRaw(sec, GradeKey(j, "SPS"), QStringLiteral("0")));
            g.multiplier = store.ReadRaw(sec, GradeKey(j, "MUL"), QString());
            g.pointsForAvg = ToFloatLoose(store.ReadRaw(sec, GradeKey(j, "GTA"), QStringLiteral("0")));
            g.colour = ToIntLoose(store.ReadRaw(sec, GradeKey(j, "GCL"), QStringLiteral("0")));
            s.grades.push_back(std::move(g));
        }
        m_scales.push_back(std::move(s));
    }
    // The stable sort keeps the stored order of grades with equal minimums.
    SortGrades();
}

void ScaleSet::SaveScales(TMemIniFile2& store)
{
    // Sorting first makes the grade keys go out in descending order of minimum score.
    SortGrades();
    // Sections of an earlier, longer set (and grade keys of longer scales)
    // must not survive the write.
    const int previous = ToIntLoose(store.ReadRaw(kHead, QStringLiteral("NGS"), QStringLiteral("0")));
    // Saving 3 scales over a store that held 5 removes GSH1..GSH5 first, and the loop goes on past
    // 5 while GSH6 and later sections still exist. The inner loop repeats until no section of that
    // name remains. Rewriting each section from scratch leaves no grade keys of a longer earlier
    // scale.
    const int stale = std::max(std::clamp(previous, 0, kMaxScales), ScaleCount());
    for (int i = 1; i <= stale || store.SectionExists(ScaleSection(i)); ++i)
        while (store.SectionExists(ScaleSection(i)))
            store.RemoveSection(ScaleSection(i));

    store.WriteRaw(kHead, QStringLiteral("NGS"), QString::number(ScaleCount()));
    for (int i = 1; i <= ScaleCount(); ++i) {
        const ScaleType& s = Scale(i);
        const QString sec = ScaleSection(i);
        store.WriteRaw(sec, QStringLiteral("NAM"), s.name);
        store.WriteRaw(sec, QStringLiteral("CTIME"), QString::number(s.changeTime));
        store.WriteFlag(sec, QStringLiteral("GPA4S"), s.interpolate);
        store.WriteRaw(sec, QStringLiteral("CUSTS"), QString::number(s.owner));
        store.WriteRaw(sec, QStringLiteral("NS"), QString::number(s.GradeCount()));
        for (int j = 1; j <= s.GradeCount(); ++j) {
            const GradeType& g = s.Grade(j);
            store.WriteRaw(sec, GradeKey(j, "GD"), g.description);
            store.WriteRaw(sec, GradeKey(j, "GM"), FloatToTextGeneral(g.minScore));
            store.WriteRaw(sec, GradeKey(j, "GC"), FloatToTextGeneral(g.third));
            store.WriteRaw(sec, GradeKey(j, "SPS"), QString::number(g.specialScore));
            store.WriteRaw(sec, GradeKey(j, "MUL"), g.multiplier);
            store.WriteRaw(sec, GradeKey(j, "GTA"), FloatToTextGeneral(g.pointsForAvg));
            store.WriteRaw(sec, GradeKey(j, "GCL"), QString::number(g.colour));
        }
    }
}

// Line breaks in names, descriptions and multipliers become blanks, so each value stays on one
// line.
QString ScaleSet::ScalesToText() const
{
    TextFormWriter w;
    w.Put(kHead, QStringLiteral("NGS"), QString::number(ScaleCount()));
    for (int i = 1; i <= ScaleCount(); ++i) {
        const ScaleType& s = Scale(i);
        const QString sec = ScaleSection(i);
        w.Put(sec, QStringLiteral("NAM"), ReplaceLineBreaksWithBlanks(s.name));
        w.Put(sec, QStringLiteral("CUSTS"), QString::number(s.owner));
        w.Put(sec, QStringLiteral("NS"), QString::number(s.GradeCount()));
        for (int j = 1; j <= s.GradeCount(); ++j) {
            const GradeType& g = s.Grade(j);
            w.Put(sec, GradeKey(j, "GD"), ReplaceLineBreaksWithBlanks(g.description));
            w.Put(sec, GradeKey(j, "GM"), FloatToTextGeneral(g.minScore));
            w.Put(sec, GradeKey(j, "GC"), FloatToTextGeneral(g.third));
            w.Put(sec, GradeKey(j, "SPS"), QString::number(g.specialScore));
            w.Put(sec, GradeKey(j, "MUL"), ReplaceLineBreaksWithBlanks(g.multiplier));
            w.Put(sec, GradeKey(j, "GTA"), FloatToTextGeneral(g.pointsForAvg));
            w.Put(sec, GradeKey(j, "GCL"), QString::number(g.colour));
        }
    }
    return w.Text();
}

QString ScaleSet::FirstScaleName() const
{
    return m_scales.empty() ? QString() : m_scales.front().name;
}

int ScaleSet::FindScale(const QString& name, int classId) const
{
    // A "~" name matches only a scale owned by classId; any other name matches the first scale of
    // that name whatever its owner.
    const bool classOnly = name.startsWith(QLatin1Char('~'));
    for (int k = 1; k <= ScaleCount(); ++k) {
        const ScaleType& s = Scale(k);
        if (s.name == name && (!classOnly || s.owner == classId))
            return k;
    }
    return -1;
}

bool ScaleSet::ScaleIsAvailable(const QString& name, int classId) const
{
    return std::any_of(m_scales.begin(), m_scales.end(), [&](const ScaleType& s) {
        // classId -1 accepts any owner; otherwise only shared (negative owner) scales or the
        // class's own.
        return s.name == name && (classId == -1 || s.owner == classId || s.owner < 0);
    });
}

bool ScaleSet::NameExists(const QString& name) const
{
    return std::any_of(m_scales.begin(), m_scales.end(), [&](const ScaleType& s) { return s.name == name; });
}

int ScaleSet::AddScale(const QString& name)
{
    ScaleType s;
    s.name = name;
    s.changeTime = NowStamp();
    m_scales.push_back(std::move(s));
    // The new scale goes last with no grades, so its position equals the new count.
    return ScaleCount();
}

void ScaleSet::DeleteScale(int k)
{
    if (k >= 1 && k <= ScaleCount())
        m_scales.erase(m_scales.begin() + (k - 1));
}

int ScaleSet::CopyScale(int source, const QString& name, int owner)
{
    if (source < 1 || source > ScaleCount())
        return -1;
    ScaleType copy;
    copy.name = name;
    copy.owner = owner;
    // Only the grades are copied; the interpolation flag is not, and the copy gets a fresh stamp.
    copy.grades = Scale(source).grades;
    copy.changeTime = NowStamp();
    m_scales.push_back(std::move(copy));
    return ScaleCount();
}

void ScaleSet::AddGrade(int k, const GradeType& grade)
{
    if (k < 1 || k > ScaleCount())
        return;
    Scale(k).grades.push_back(grade);
    Touch(k);
}

void ScaleSet::DeleteGrade(int k, int g)
{
    if (k < 1 || k > ScaleCount() || g < 1 || g > Scale(k).GradeCount())
        return;
    auto& grades = Scale(k).grades;
    grades.erase(grades.begin() + (g - 1));
    Touch(k);
}

void ScaleSet::Touch(int k)
{
    if (k >= 1 && k <= ScaleCount())
        Scale(k).changeTime = NowStamp();
}

void ScaleSet::SortGrades()
{
    for (ScaleType& s : m_scales)
        std::stable_sort(s.grades.begin(), s.grades.end(),
                         [](const GradeType& a, const GradeType& b) { return a.minScore > b.minScore; });
}

// Number 4 turns pointsForAvg 95 into 3.8. scaledPoints is not written by SaveScales.
void ScaleSet::ScalePointsForAvg(double number)
{
    for (ScaleType& s : m_scales)
        for (GradeType& g : s.grades)
            g.scaledPoints = g.pointsForAvg * number / 100.0;
}

bool ScaleSet::EnsureGradePointScale()
{
    // The name has no "~", so any owner matches. Returns false when the scale is already present,
    // so the caller can skip saving.
    if (FindScale(kGpaScaleName, -1) >= 1)
        return false;
    ScaleType s;
    s.name = kGpaScaleName;
    s.interpolate = true;
    s.changeTime = NowStamp();
    // Numeric descriptions let LookupGrade interpolate: 95% lies halfway between 3.0 at 90 and 4.0
    // at 100 and gives 3.5.
    s.grades = {MakeGrade("4.0", 100, 100), MakeGrade("3.0", 90, 90),  MakeGrade("2.0", 80, 80),
                MakeGrade("1.0", 70, 70),   MakeGrade("0.01", 60, 60), MakeGrade("0.0", 0, 0)};
    m_scales.push_back(std::move(s));
    return true;
}

void ScaleSet::NormaliseDescriptions()
{
    // For example, " a " becomes "A".
    for (ScaleType& s : m_scales)
        for (GradeType& g : s.grades)
            g.description = TrimTrailingSpaces(TrimLeadingSpaces(g.description)).toUpper();
}

void ScaleSet::AdoptRetrieved(ScaleSet retrieved)
{
    // A retrieved scale whose name matches a local one takes the local interpolation flag and
    // change stamp. The retrieved list then replaces the local one, so local scales with no match
    // are dropped.
    for (ScaleType& s : retrieved.m_scales) {
        const auto local = std::find_if(m_scales.begin(), m_scales.end(),
                                        [&](const ScaleType& mine) { return mine.name == s.name; });
        if (local != m_scales.end()) {
            s.interpolate = local->interpolate;
            s.changeTime = local->changeTime;
        }
    }
    m_scales = std::move(retrieved.m_scales);
    SortGrades();
}

QString ScaleSet::LookupGrade(int scale, double points, double score) const
{
    // A position below 1 gives "N/A", and a position past the end gives an empty text.
    if (scale < 1)
        return QStringLiteral("N/A");
    // Max Points 0 counts as 100, so the score is taken as a percentage already.
    if (points == 0)
        points = 100;
    const double p = score / points * 100.0;
    if (scale > ScaleCount())
        return QString();
    const ScaleType& s = Scale(scale);
    const GradeType* earned = nullptr;
    const GradeType* next = nullptr;
    // earned is the grade with the highest minimum at or below p, and next the one with the lowest
    // minimum at or above it; on ties the first in the list wins. On the letter scale, 85% gives B
    // (80) as earned and A (90) as next.
    for (const GradeType& g : s.grades) {
        if (g.minScore <= p && (!earned || g.minScore > earned->minScore))
            earned = &g;
        if (g.minScore >= p && (!next || g.minScore < next->minScore))
            next = &g;
    }
    QString result = earned ? earned->description : QString();
    if (!s.interpolate)
        return result;
    // An interpolating scale answers its earned description reformatted to two decimals.
    result = TwoDecimals(ToFloatLoose(result));
    if (earned && next) {
        const double low = ToFloatLoose(earned->description);
        const double high = ToFloatLoose(next->description);
        // Interpolation needs a next grade with a higher minimum, p above the earned minimum, and
        // a positive value on either side. At exactly 90% the earned grade's own value stands.
        if ((low > 0 || high > 0) && next->minScore > earned->minScore && p > earned->minScore)
            result = TwoDecimals(low +
                                 (p - earned->minScore) * (high - low) / (next->minScore - earned->minScore));
    }
    return result;
}
