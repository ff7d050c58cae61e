/*
 * Reads and writes a report through an in-memory INI store, using one table of keys for both
 * directions. ReadReport resets the report and reads the head section's count, page loop and term.
 * It then calls ReadObject for section 0, the page, and for each numbered object section;
 * WriteReport mirrors this with WriteObject. Each Key carries a name, the object kind it applies
 * to, a storage form, a default and one member pointer naming the field of ReportObject or its
 * font that takes the value. The table's order matters: keys are written in it, the kind key must
 * come first, and the font face must precede the other font keys.
 */
#include "reports/reportfile.h"

#include "core/inidocument.h"
#include "core/textutil.h"

#include <algorithm>
#include <variant>

namespace {

// Name of the head section and also the prefix of every object section, so the head is "RHEAD" and
// object sections are "RHEAD0", "RHEAD1" and so on.
const QString kHead = QStringLiteral("RHEAD");

// How a value is stored: text with line breaks escaped or raw, an integer
// escaped or raw, a strict integer, a flag, a numbered list, or a count of
// column widths.
enum class Form { Escaped, Raw, Int, RawInt, StrictInt, Flag, EscapedList, RawList, WidthCount };

// Which object kinds a key belongs to; -1 for every kind.
struct Key
{
    const char* name;
    // Both ReadObject and WriteObject compare this with the object's kind, so a kind-specific key
    // is neither read nor written for an object of another kind.
    int kind;
    Form form;
    // Used when the key is missing from the section; nullptr makes ReadObject use the caller's
    // today string instead, and for flags the default is true only when it is "1".
    const char* defaultValue;
    // Exactly one of these points at the object's field.
    QString ReportObject::*text = nullptr;
    int ReportObject::*number = nullptr;
    bool ReportObject::*flag = nullptr;
    QStringList ReportObject::*list = nullptr;
    // The font keys live in the object's font.
    QString ReportFont::*fontText = nullptr;
    int ReportFont::*fontNumber = nullptr;
    bool ReportFont::*fontFlag = nullptr;
};

constexpr int kAll = -1;
// Kind numbers that the kind-specific keys are matched against in ReadObject and WriteObject.
constexpr int kGrid = int(ReportKind::Grid);
constexpr int kAttendance = int(ReportKind::Attendance);
constexpr int kScale = int(ReportKind::GradeScale);
constexpr int kChart = int(ReportKind::Chart);

// In the order the keys stand in a section.
const std::vector<Key>& Keys()
{
    // Built once, on the first call, by a static local initializer; each helper lambda sets
    // exactly one member pointer and appends the key.
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
        auto text = [&](const char* n, int kind, Form f, const char* d, QString ReportObject::*m) {
            Key key{n, kind, f, d};
            key.text = m;
            k.push_back(key);
        };
        auto number = [&](const char* n, int kind, Form f, const char* d, int ReportObject::*m) {
            Key key{n, kind, f, d};
            key.number = m;
            k.push_back(key);
        };
        auto flag = [&](const char* n, int kind, const char* d, bool ReportObject::*m) {
            Key key{n, kind, Form::Flag, d};
            key.flag = m;
            k.push_back(key);
        };
        auto list = [&](const char* n, int kind, Form f, QStringList ReportObject::*m) {
            Key key{n, kind, f, "0"};
            key.list = m;
            k.push_back(key);
        };
        auto font = [&](Key key) { k.push_back(key); };

        // ROT comes first so that o.kind is already set from the file before any key with a
        // specific kind is tested against it.
        number("ROT", kAll, Form::Int, "0", &ReportObject::kind);
        text("ROC", kAll, Form::Escaped, "", &ReportObject::text);
        flag("CEN", kAll, "0", &ReportObject::center);
        text("LSN_F", kAll, Form::Escaped, "", &ReportObject::lessonPlan);
        // The two lesson days have a nullptr default, so a missing day reads as the today string
        // passed to ReadReport.
        text("LSN_DS", kAll, Form::Escaped, nullptr, &ReportObject::startDay);
        text("LSN_DE", kAll, Form::Escaped, nullptr, &ReportObject::endDay);
        text("RNONC", kAll, Form::Escaped, "", &ReportObject::noneCaption);
        flag("ROB", kAll, "0", &ReportObject::box);
        text("ROBC", kAll, Form::Escaped, "", &ReportObject::boxCaption);
        // FN must precede the size, colour and style keys, because ReadObject reads those only
        // when the face it got is not empty.
        Key face{"FN", kAll, Form::Escaped, ""};
        face.fontText = &ReportFont::face;
        font(face);
        Key size{"FS", kAll, Form::Int, "8"};
        size.fontNumber = &ReportFont::size;
        font(size);
        Key colour{"FC", kAll, Form::Int, "0"};
        colour.fontNumber = &ReportFont::colour;
        font(colour);
        const std::pair<const char*, bool ReportFont::*> styles[] = {{"FNBON", &ReportFont::bold},
                                                                     {"FNION", &ReportFont::italic},
                                                                     {"FNUON", &ReportFont::underline},
                                                                     {"FNSON", &ReportFont::strikeOut}};
        for (const auto& [name, member] : styles) {
            Key style{name, kAll, Form::Flag, "0"};
            style.fontFlag = member;
            font(style);
        }
        number("GLM", kGrid, Form::Int, "0", &ReportObject::rowSource);
        list("GCH", kGrid, Form::EscapedList, &ReportObject::headings);
        list("GCV", kGrid, Form::EscapedList, &ReportObject::fields);
        // GCW has no member pointer; both readers and writers handle it directly through
        // columnWidths and headings.
        k.push_back(Key{"GCW", kGrid, Form::WidthCount, "0"});
        flag("STT", kGrid, "0", &ReportObject::termTotals);
        flag("SCTT", kGrid, "0", &ReportObject::categoryTotals);
        number("GATTNDM", kGrid, Form::RawInt, "0", &ReportObject::attendanceDays);
        flag("GATTNDAADC", kGrid, "0", &ReportObject::addAttendanceCodes);
        flag("SFTT", kGrid, "0", &ReportObject::finalTotals);
        number("GLINEM", kGrid, Form::RawInt, "", &ReportObject::gridLines);
        flag("ISGRBK", kAll, "0", &ReportObject::gradebookGrid);
        list("NUMAC", kAttendance, Form::RawList, &ReportObject::attendanceCodes);
        text("O5GS", kScale, Form::Raw, "", &ReportObject::gradeScale);
        flag("O5SE", kScale, "0", &ReportObject::showPercent);
        flag("O5SP", kScale, "0", &ReportObject::showPoints);
        text("VERTDATA", kChart, Form::Raw, "", &ReportObject::verticalData);
        text("HORZDATA", kChart, Form::Raw, "", &ReportObject::horizontalData);
        flag("SMARKS", kChart, "1", &ReportObject::marks);
        // R7_G is the only strict integer and so the only key whose bad value makes ReadObject
        // report a failure.
        number("R7_G", kChart, Form::StrictInt, "0", &ReportObject::chartType);
        flag("R7_3D", kChart, "1", &ReportObject::threeD);
        flag("R7_LN", kChart, "0", &ReportObject::names);
        return k;
    }();
    return keys;
}

// Section(0) gives "RHEAD0", the page object, and Section(3) gives "RHEAD3".
QString Section(int n)
{
    return kHead + QString::number(n);
}

// Reads a count raw and clamps it to 0..limit, so "-3" gives 0 and, with kColumns, "5000" gives
// 1000. This caps how many list items or width slots a file can make the reader create.
int BoundedCount(const TMemIniFile2& store, const QString& section, const QString& key, int limit)
{
    return std::clamp(ToIntLoose(store.ReadRaw(section, key, QStringLiteral("0"))), 0, limit);
}

QString ReadText(const TMemIniFile2& store, const QString& section, const QString& key, bool escaped,
                 const QString& defaultValue)
{
    return escaped ? ReadEscaped(store, section, key, defaultValue)
                   : store.ReadRaw(section, key, defaultValue);
}

// Fills o key by key from one section. It returns Success unless the strict integer fails to
// parse; in that case the remaining keys are still read and the failure is returned.
Status ReadObject(const TMemIniFile2& store, const QString& section, const QString& today, ReportObject& o)
{
    Status status = Status::Success();
    // Starting from the surface font lets an object with a missing or empty face keep that font
    // whole, size, colour and styles included.
    o.font = SurfaceFont();
    bool readFont = true;
    for (const Key& key : Keys()) {
        if (key.kind != kAll && key.kind != o.kind)
            continue;
        const QString name = QString::fromLatin1(key.name);
        const QString def = key.defaultValue ? QString::fromLatin1(key.defaultValue) : today;
        if (key.fontText) {
            const QString face = ReadEscaped(store, section, name, def);
            // Without a face the object keeps the drawing surface's font.
            readFont = !face.isEmpty();
            if (readFont)
                o.font.face = face;
            continue;
        }
        // Size and colour are stored escaped like text and then converted with ToIntLoose; when
        // the face was empty they are skipped and keep the surface values.
        if (key.fontNumber) {
            if (readFont)
                o.font.*key.fontNumber = ToIntLoose(ReadEscaped(store, section, name, def));
            continue;
        }
        if (key.fontFlag) {
            if (readFont)
                o.font.*key.fontFlag = store.ReadFlag(section, name, def == QLatin1String("1"));
            continue;
        }
        switch (key.form) {
        case Form::Escaped:
        case Form::Raw:
            o.*key.text = ReadText(store, section, name, key.form == Form::Escaped, def);
            break;
        case Form::Int:
        case Form::RawInt:
            // Int is stored escaped and RawInt raw; both are converted by ToIntLoose, and neither
            // changes the returned status.
            o.*key.number = ToIntLoose(ReadText(store, section, name, key.form == Form::Int, def));
            break;
        case Form::StrictInt: {
            // The value is trimmed before QString::toInt, so " 3 " gives 3, while "3x" stores 0
            // and sets the failure status.
            const QString value = store.ReadRaw(section, name, def).trimmed();
            bool ok = false;
            o.*key.number = value.toInt(&ok);
            if (!ok) {
                o.*key.number = 0;
                status = Status::Failure(QStringLiteral("'%1' is not a valid integer value").arg(value));
            }
            break;
        }
        case Form::Flag:
            o.*key.flag = store.ReadFlag(section, name, def == QLatin1String("1"));
            break;
        case Form::EscapedList:
        case Form::RawList: {
            // The count is clamped to kCodes for attendance codes and to kColumns for grid lists.
            // Items are keyed by name plus a 1-based index, for example GCH1 and GCH2.
            const int count =
                BoundedCount(store, section, name,
                             key.form == Form::RawList ? ReportLimits::kCodes : ReportLimits::kColumns);
            QStringList& list = o.*key.list;
            // Cleared first so an object being reused does not keep items from an earlier read.
            list.clear();
            for (int i = 1; i <= count; ++i)
                list << ReadText(store, section, name + QString::number(i), key.form == Form::EscapedList,
                                 {});
            break;
        }
        case Form::WidthCount:
            // The widths are measured at the next drawing, never read.
            o.columnWidths.assign(size_t(BoundedCount(store, section, name, ReportLimits::kColumns)), -1);
            break;
        }
    }
    return status;
}

// Walks the same table with the same kind filter as ReadObject, so every key written here is one
// that ReadObject reads back with the matching escaping.
void WriteObject(const ReportObject& o, TMemIniFile2& store, const QString& section)
{
    for (const Key& key : Keys()) {
        if (key.kind != kAll && key.kind != o.kind)
            continue;
        const QString name = QString::fromLatin1(key.name);
        if (key.fontText) {
            // Font keys are written even when the face is empty; on reading, that empty face makes
            // ReadObject ignore the size, colour and style values.
            WriteEscaped(store, section, name, o.font.*key.fontText);
            continue;
        }
        if (key.fontNumber) {
            WriteEscaped(store, section, name, QString::number(o.font.*key.fontNumber));
            continue;
        }
        if (key.fontFlag) {
            store.WriteFlag(section, name, o.font.*key.fontFlag);
            continue;
        }
        switch (key.form) {
        case Form::Escaped:
            WriteEscaped(store, section, name, o.*key.text);
            break;
        case Form::Raw:
            store.WriteRaw(section, name, o.*key.text);
            break;
        case Form::Int:
            WriteEscaped(store, section, name, QString::number(o.*key.number));
            break;
        case Form::RawInt:
        // StrictInt is written raw, matching ReadObject's raw read and trim.
        case Form::StrictInt:
            store.WriteRaw(section, name, QString::number(o.*key.number));
            break;
        case Form::Flag:
            store.WriteFlag(section, name, o.*key.flag);
            break;
        case Form::EscapedList:
        case Form::RawList: {
            const QStringList& list = o.*key.list;
            // The count is written raw, followed by items 1..n, which is the layout ReadObject's
            // list case expects; a three-item list writes GCH=3, GCH1, GCH2 and GCH3.
            store.WriteRaw(section, name, QString::number(list.size()));
            for (int i = 1; i <= list.size(); ++i) {
                const QString item = name + QString::number(i);
                if (key.form == Form::EscapedList)
                    WriteEscaped(store, section, item, list[i - 1]);
                else
                    store.WriteRaw(section, item, list[i - 1]);
            }
            break;
        }
        case Form::WidthCount:
            // As many widths as headings, each measured again when read.
            store.WriteRaw(section, name, QString::number(o.headings.size()));
            break;
        }
    }
}

} // namespace

// The returned status is the page's failure if it had one, otherwise the first failing object's,
// otherwise Success.
Status ReadReport(const TMemIniFile2& store, const QString& today, ReportType& report)
{
    // Resetting first means no object or head value from an earlier report survives into this one.
    report = ReportType();
    const int count = BoundedCount(store, kHead, QStringLiteral("NumO"), ReportLimits::kObjects);
    report.pageLoop = ToIntLoose(ReadEscaped(store, kHead, QStringLiteral("LMode"), QStringLiteral("1")));
    // The term is floored at 0, so a negative stored term reads as 0.
    report.reportTerm =
        std::max(0, ToIntLoose(ReadEscaped(store, kHead, QStringLiteral("STerm"), QStringLiteral("0"))));
    Status status = ReadObject(store, Section(0), today, report.page);
    // The reservation is capped at the file's section count, so a large NumO cannot reserve far
    // more objects than can actually be read.
    report.objects.reserve(size_t(std::min(count, store.SectionCount())));
    for (int n = 1; n <= count; ++n) {
        // A count beyond the sections the file holds is damage, not objects.
        if (!store.SectionExists(Section(n)))
            break;
        ReportObject o;
        // Each object is read into a fresh ReportObject, so no field carries over from the
        // previous one.
        const Status s = ReadObject(store, Section(n), today, o);
        if (!s && status)
            status = s;
        report.objects.push_back(std::move(o));
    }
    return status;
}

// Object i of the vector goes to Section(i + 1), so NumO matches the sections that ReadReport will
// look for.
void WriteReport(const ReportType& report, TMemIniFile2& store)
{
    WriteEscaped(store, kHead, QStringLiteral("NumO"), QString::number(report.objects.size()));
    WriteEscaped(store, kHead, QStringLiteral("LMode"), QString::number(report.pageLoop));
    WriteEscaped(store, kHead, QStringLiteral("STerm"), QString::number(report.reportTerm));
    WriteObject(report.page, store, Section(0));
    for (size_t i = 0; i < report.objects.size(); ++i)
        WriteObject(report.objects[i], store, Section(int(i + 1)));
}
