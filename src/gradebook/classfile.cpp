/*
 * Converts a class between classtype and the key store (TMemIniFile2), and between the class and
 * its text form. On the writing side, WriteKeys emits every key in the order of the file grammar
 * to a KeySink: StoreSink fills a store and TextSink builds the text form. On the reading side,
 * LoadClass clears the class, reads the header and field names and stops there for a brief load.
 * Otherwise it gives an ID-less class a new ID, reads the body with every count bounded by a class
 * limit and by Room, and runs Normalise. Normalise also finishes NewClass, and ClassTextToStore
 * merges the text form's repeated sections into one store.
 */
#include "gradebook/classfile.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"
#include "gradebook/textformwriter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <climits>

namespace {

// The header keys live in ClassH, the field names and the student count in ClassHeaderFields, and
// each student in its own section named kStud plus its 1-based number, e.g. "STUD3".
const QString kClassH = QStringLiteral("ClassH");
const QString kHeaderFields = QStringLiteral("ClassHeaderFields");
const QString kStud = QStringLiteral("STUD");
// With 120 days a student gets three keys, PSDIN_1 to PSDIN_3, holding 50, 50 and 20 letters.
constexpr int kChunk = 50; // attendance letters per PSDIN key

QString Num(int n)
{
    return QString::number(n);
}

// Key("NE", 3) gives "NE3": the number has no zero padding, which NumberedKey relies on when it
// reads the key back.
QString Key(const char* prefix, int n)
{
    return QLatin1String(prefix) + QString::number(n);
}

// Booleans are written as "1" or "0" and read back through the store's ReadFlag.
QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Gives prefix1 up to prefixcount; for a count of 0 or less the list is empty.
QStringList NumberedKeys(const char* prefix, int count)
{
    QStringList keys;
    keys.reserve(count);
    for (int i = 1; i <= count; ++i)
        keys << Key(prefix, i);
    return keys;
}

// Fifteen names, the five default fields followed by the ten optional ones. They are used when a
// file names no fields and for a new class.
QStringList StandardStudentFields()
{
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << DefaultStudentFieldName(i);
    for (int i = 1; i <= 10; ++i)
        names << OptionalStudentFieldName(i);
    return names;
}

QStringList StandardGeneralNotes()
{
    return {QStringLiteral("Need to spend more time on homework."), QStringLiteral("Has shown improvement.")};
}

// Each entry is name, colour, shown, points and messageParents, the order in which ReadBody fills
// a code. The first code is hidden and sends no message, which matches the defaults ReadBody uses
// for a missing code key.
std::vector<AttendanceCode> StandardCodes()
{
    return {{QStringLiteral("Present"), 65535, false, 0, false},
            {QStringLiteral("Absent"), 255, true, 0, true},
            {QStringLiteral("Excused"), 16711680, true, 0, true},
            {QStringLiteral("Tardy"), 32768, true, 0, true}};
}

// ---------------------------------------------------------------- writing

// Where the writer's keys go: a store or the text form.
class KeySink
{
public:
    virtual ~KeySink() = default;
    // The value arrives already converted by WriteKeys, with its line breaks replaced or escaped.
    virtual void Put(const QString& section, const QString& key, const QString& value) = 0;
};

// Fills a store. An empty store is built from one text in a single pass,
// which keeps saving a school-wide class fast; a store that already holds
// something gets its keys one by one.
class StoreSink : public KeySink
{
public:
    // The mode is chosen once, at construction: a store holding any section gets each key through
    // WriteRaw, while an empty store collects section texts for Finish.
    explicit StoreSink(TMemIniFile2& store) : m_store(store), m_direct(store.SectionCount() > 0) {}

    void Put(const QString& section, const QString& key, const QString& value) override
    {
        if (m_direct) {
            m_store.WriteRaw(section, key, value);
            return;
        }
        // Consecutive keys mostly share a section, so m_last saves a hash lookup. A section met
        // again later, as ClassHeaderFields is between ClassH keys, finds its earlier body through
        // m_index, so all its keys end up under one header.
        if (m_last < 0 || m_sections[size_t(m_last)].name != section) {
            const auto it = m_index.constFind(section);
            if (it == m_index.cend()) {
                m_sections.push_back({section, QString()});
                m_last = int(m_sections.size()) - 1;
                m_index.insert(section, m_last);
            } else {
                m_last = *it;
            }
        }
        // Each key becomes one "key=value" line ended by CRLF.
        QString& body = m_sections[size_t(m_last)].body;
        body += key;
        body += QLatin1Char('=');
        body += value;
        body += QLatin1String("\r\n");
    }

    // Must follow the last Put: until then a store that was empty at construction has received
    // nothing. In direct mode this does nothing.
    void Finish()
    {
        if (m_direct)
            return;
        // The 6 per section leaves room for the brackets and line break of each header, so the
        // text is reserved once and does not regrow.
        qsizetype total = 0;
        for (const auto& s : m_sections)
            total += s.name.size() + s.body.size() + 6;
        QString text;
        text.reserve(total);
        for (const auto& s : m_sections) {
            text += QLatin1Char('[');
            text += s.name;
            text += QLatin1String("]\r\n");
            text += s.body;
        }
        // The whole class enters the store from a single text.
        m_store.LoadFromText(text);
    }

private:
    // Sections are kept in the order of their first key, and that is the order of the built text.
    struct Section
    {
        QString name;
        QString body;
    };
    TMemIniFile2& m_store;
    bool m_direct;
    std::vector<Section> m_sections;
    QHash<QString, int> m_index;
    int m_last = -1;
};

// Hands each key to TextFormWriter, whose Text() is the class's text form; ClassToText appends the
// scales to it.
class TextSink : public KeySink
{
public:
    void Put(const QString& section, const QString& key, const QString& value) override
    {
        m_writer.Put(section, key, value);
    }
    const QString& Text() const { return m_writer.Text(); }

private:
    TextFormWriter m_writer;
};

// Every key of the class in the order of the file grammar. Verbatim values
// lose their line breaks; escaped ones keep them as the store's marker.
void WriteKeys(const classtype& doc, KeySink& sink)
{
    // put is for one-line values, whose line breaks become blanks. putEscaped serves general
    // notes, field names and student notes, which keep their breaks.
    auto put = [&](const QString& section, const QString& key, const QString& value) {
        sink.Put(section, key, ReplaceLineBreaksWithBlanks(value));
    };
    auto putEscaped = [&](const QString& section, const QString& key, const QString& value) {
        sink.Put(section, key, EscapeLineBreaks(value));
    };
    // h and hs both write to ClassH; hs takes a literal key name.
    auto h = [&](const QString& key, const QString& value) { put(kClassH, key, value); };
    auto hs = [&](const char* key, const QString& value) { put(kClassH, QLatin1String(key), value); };

    hs("SYNCHRO", Flag(doc.synchronised));
    hs("CLASSNAME", doc.className);
    hs("CLASSIDNAME", doc.courseId);
    hs("CLASSDESCR", doc.description);
    hs("FGRADMETH", doc.finalGradeMethod);
    hs("AMOVE", doc.arrowMove);
    hs("STEAM", Flag(doc.showTeamNames));
    hs("POPUPL", Flag(doc.popupLesson));
    hs("SMETHOD", Num(doc.sortMethod));
    hs("IDNOC", Num(doc.classId));
    hs("HDNOC", Num(doc.lastStudentNumber));
    hs("VOVT", Flag(doc.viewTerms));
    hs("APOSTI", Flag(doc.autoPost));

    // The count is taken once and used for the exam names, the field values and the ES keys of
    // every student.
    const int examCount = doc.ExamCount();
    hs("NE", Num(examCount));
    for (int e = 1; e <= examCount; ++e)
        h(Key("NE", e), doc.exams[size_t(e - 1)].name);
    hs("NEF", Num(doc.ExamFieldCount()));
    for (int f = 1; f <= doc.ExamFieldCount(); ++f) {
        h(Key("NEF", f), doc.examFieldNames[f - 1]);
        // Field values are keyed NEFV<field>_<exam>, so field 2 of exam 5 is NEFV2_5. An exam
        // holding fewer values than there are fields writes empty texts.
        const QString prefix = QStringLiteral("NEFV") + Num(f) + QLatin1Char('_');
        for (int e = 1; e <= examCount; ++e) {
            const QStringList& values = doc.exams[size_t(e - 1)].values;
            h(prefix + Num(e), f <= values.size() ? values[f - 1] : QString());
        }
    }

    hs("NUMSSTAT", Num(int(doc.examStatistics.size())));
    for (int i = 1; i <= doc.examStatistics.size(); ++i)
        h(Key("NUMSSTAT", i), doc.examStatistics[i - 1]);
    hs("NUMSTUDSTAT", Num(int(doc.studentStatistics.size())));
    for (int i = 1; i <= doc.studentStatistics.size(); ++i)
        h(Key("NUMSTUDSTAT", i), doc.studentStatistics[i - 1]);

    hs("GROUPNUM", Num(doc.groupSize));
    hs("ATTNDS", doc.attendanceStart);
    // ATTNDVD holds the day count, and ATTNDVD1 onward hold one marker per day.
    hs("ATTNDVD", Num(doc.DayCount()));
    for (int d = 1; d <= doc.DayCount(); ++d)
        h(Key("ATTNDVD", d), Num(doc.dayMarkers[size_t(d - 1)]));
    // ATTNDCD keys are numbered 0 to 6, unlike the 1-based keys elsewhere.
    for (int w = 0; w < 7; ++w)
        h(Key("ATTNDCD", w), Flag(doc.schoolDays[size_t(w)]));
    hs("ATTNDCN", Num(doc.CodeCount()));
    // Each code writes five keys under the same 1-based number.
    for (int c = 1; c <= doc.CodeCount(); ++c) {
        const AttendanceCode& code = doc.codes[size_t(c - 1)];
        h(Key("ATTNDCN", c), code.name);
        h(Key("ATTNDCL", c), Num(code.colour));
        h(Key("ATTNDVI", c), Flag(code.shown));
        // Points are written as general float text and read back with Reader::Float.
        h(Key("ATTNDPT", c), FloatToTextGeneral(code.points));
        h(Key("ATTNDEM", c), Flag(code.messageParents));
    }
    hs("ATTNDSVD", Flag(doc.showHolidays));
    hs("AATOG", Flag(doc.attendanceGrade));
    hs("AATOGM", Num(doc.attendanceMaxPoints));
    hs("AAEMPN", Num(int(doc.pendingMessages.size())));
    for (int m = 1; m <= int(doc.pendingMessages.size()); ++m) {
        const PendingMessage& msg = doc.pendingMessages[size_t(m - 1)];
        h(Key("AAEMPSN", m), msg.studentName);
        h(Key("AAEMPSD", m), msg.date);
        h(Key("AAEMPSNP", m), msg.parentEmail);
    }
    hs("CN", Num(doc.CategoryCount()));
    for (int k = 1; k <= doc.CategoryCount(); ++k) {
        const CategoryType& cat = doc.categories[size_t(k - 1)];
        h(Key("CNN", k), cat.name);
        h(Key("CNW", k), cat.weight);
        h(Key("CGS", k), cat.scale);
        h(Key("CND", k), Num(cat.drops));
    }
    hs("TI", Num(doc.TermCount()));
    for (int t = 1; t <= doc.TermCount(); ++t) {
        const TermType& term = doc.terms[size_t(t - 1)];
        h(Key("TIND", t), term.name);
        h(Key("TISD", t), term.start);
        h(Key("TIED", t), term.end);
    }
    hs("TEM", Num(int(doc.teamProjects.size())));
    for (int p = 1; p <= doc.teamProjects.size(); ++p)
        h(Key("TEMN", p), doc.teamProjects[p - 1]);
    hs("NGENN", Num(int(doc.generalNotes.size())));
    for (int g = 1; g <= doc.generalNotes.size(); ++g)
        putEscaped(kClassH, Key("NGENN", g), doc.generalNotes[g - 1]);

    // The field names go before NF in ClassHeaderFields. StoreSink still keeps them in one section
    // with NUMST, which is written after the ClassH chart keys.
    for (int f = 1; f <= doc.FieldCount(); ++f)
        putEscaped(kHeaderFields, Key("F", f), doc.fieldNames[f - 1]);
    put(kHeaderFields, QStringLiteral("NF"), Num(doc.FieldCount()));

    // Charts are numbered from 0, seats from 1 and places from 0, so SCHART0_2_sn1 is the second
    // place of seat 2 in the first chart.
    hs("NUMSCHA", Num(int(doc.charts.size())));
    for (int c = 0; c < int(doc.charts.size()); ++c) {
        const SChartType& chart = doc.charts[size_t(c)];
        const QString p = QStringLiteral("SCHART") + Num(c) + QLatin1Char('_');
        h(p + QLatin1Char('N'), chart.name);
        h(p + QStringLiteral("TL"), Flag(chart.teamProject));
        h(p + QStringLiteral("NS"), Num(int(chart.seats.size())));
        h(p + QStringLiteral("NPS"), Num(chart.studentsPerSeat));
        for (int s = 1; s <= int(chart.seats.size()); ++s) {
            const Seats& seat = chart.seats[size_t(s - 1)];
            const QString sp = p + Num(s) + QLatin1Char('_');
            h(sp + QLatin1Char('x'), Num(seat.x));
            h(sp + QLatin1Char('y'), Num(seat.y));
            h(sp + QLatin1Char('w'), Num(seat.width));
            h(sp + QLatin1Char('h'), Num(seat.height));
            // Exactly studentsPerSeat places are written per seat: missing entries become 0, and
            // entries past that count are not written.
            for (int place = 0; place < chart.studentsPerSeat; ++place)
                h(sp + QStringLiteral("sn") + Num(place),
                  Num(size_t(place) < seat.students.size() ? seat.students[size_t(place)] : 0));
        }
    }
    put(kHeaderFields, QStringLiteral("NUMST"), Num(doc.StudentCount()));

    // Key names shared by every student are made once.
    int maxFields = 0, maxNotes = 0;
    for (const studenttype& s : doc.students) {
        maxFields = std::max(maxFields, std::max(s.FieldCount(), doc.FieldCount()));
        maxNotes = std::max(maxNotes, s.NoteCount());
    }
    const QStringList nfKeys = NumberedKeys("NF", maxFields);
    const QStringList noteKeys = NumberedKeys("NNOT", maxNotes);
    const QStringList esKeys = NumberedKeys("ES", examCount);
    // A ceiling division: 0 days give 0 chunks, 50 days give 1 and 101 days give 3.
    const int chunks = (doc.DayCount() + kChunk - 1) / kChunk;
    const QStringList dayKeys = NumberedKeys("PSDIN_", chunks);
    const QString keyNf = QStringLiteral("NF"), keyNnot = QStringLiteral("NNOT");

    // One buffer is reused for every student; it is resized to the day count each time.
    QString letters;
    for (int n = 1; n <= doc.StudentCount(); ++n) {
        const studenttype& s = doc.students[size_t(n - 1)];
        const QString sec = kStud + Num(n);
        // A student writes as many fields as the class has or as the student holds, whichever is
        // more.
        const int fields = std::max(s.FieldCount(), doc.FieldCount());
        put(sec, keyNf, Num(fields));
        for (int f = 1; f <= fields; ++f)
            put(sec, nfKeys[f - 1], s.Field(f));
        put(sec, keyNnot, Num(s.NoteCount()));
        for (int k = 1; k <= s.NoteCount(); ++k)
            putEscaped(sec, noteKeys[k - 1], s.notes[k - 1]);
        for (int e = 1; e <= examCount; ++e)
            put(sec, esKeys[e - 1], s.Score(e));
        letters.resize(doc.DayCount());
        for (int d = 1; d <= doc.DayCount(); ++d)
            letters[d - 1] = QChar(ushort(65 + s.Day(d)));
        for (int c = 0; c < chunks; ++c)
            put(sec, dayKeys[c], letters.mid(qsizetype(c) * kChunk, kChunk));
        put(sec, QStringLiteral("STWP"), s.studentPassword);
        put(sec, QStringLiteral("STWPB"), Num(s.studentPasswordState));
        put(sec, QStringLiteral("PRWP"), s.parentPassword);
        put(sec, QStringLiteral("PRWPB"), Num(s.parentPasswordState));
        put(sec, QStringLiteral("SQURL"), s.studentId);
    }
}

// ---------------------------------------------------------------- reading

class Reader
{
public:
    // Reads every key from the one section it was given.
    Reader(const TMemIniFile2& store, const QString& section) : m_store(store), m_section(section) {}
    QString Raw(const QString& key, const QString& def = QString()) const
    {
        return m_store.ReadRaw(m_section, key, def);
    }
    QString Raw(const char* key, const QString& def = QString()) const
    {
        return Raw(QLatin1String(key), def);
    }
    // The default goes in as text, so a missing key parses back to def; a present key is parsed
    // loosely.
    int Int(const QString& key, int def) const { return ToIntLoose(Raw(key, QString::number(def))); }
    int Int(const char* key, int def) const { return Int(QLatin1String(key), def); }
    // A count: negative reads as 0, and never more than `limit`.
    int Count(const char* key, int def, qint64 limit) const
    {
        // With NE=-5 this gives 0, and with NE=1000000 and a limit of 300 it gives 300. A negative
        // limit acts as 0.
        return int(std::clamp<qint64>(Int(key, def), 0, std::max<qint64>(limit, 0)));
    }
    double Float(const QString& key, double def) const
    {
        return ToFloatLoose(Raw(key, FloatToTextGeneral(def)));
    }
    bool Flag(const QString& key, bool def) const { return m_store.ReadFlag(m_section, key, def); }
    bool Flag(const char* key, bool def) const { return Flag(QLatin1String(key), def); }
    // Reverses the escaping that putEscaped applied when writing.
    QString Escaped(const QString& key, const QString& def = QString()) const
    {
        return ReadEscaped(m_store, m_section, key, def);
    }
    // Tells whether the key is present at all, which a read with a default cannot show.
    bool Has(const char* key) const { return m_store.KeyExists(m_section, QLatin1String(key)); }

private:
    const TMemIniFile2& m_store;
    QString m_section;
};

// Every counted item writes at least one key into its section, so a count
// larger than the section's entries (with room for a hand-written file that
// leaves keys out) is damage, and reading it would only fill defaults.
qint64 Room(qint64 entries)
{
    // Even a section of 12 entries allows counts up to 100; one of 5000 entries allows up to 5000.
    return std::max<qint64>(entries, 100);
}

// A stored date, or the default when the text is no date.
QString DateOr(const QString& text, const QString& def)
{
    // A date that parses is kept exactly as stored, not reformatted.
    return ParseClassDate(text).isValid() ? text : def;
}

// "ES12" -> 12 when the key is prefix + a decimal number without leading
// zeros, compared ignoring case as the store compares keys; else 0.
int NumberedKey(QStringView key, QLatin1String prefix, int limit)
{
    // At most nine digits, so the number stays below INT_MAX; a bare prefix such as "NF" returns
    // 0.
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 9)
        return 0;
    if (key.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) != 0)
        return 0;
    const QStringView digits = key.mid(prefix.size());
    // "ES01" and "ES0" are rejected, so only the spelling that Key writes maps to a number.
    if (digits.front() == QLatin1Char('0'))
        return 0;
    int n = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        n = n * 10 + (c.unicode() - '0');
    }
    // A number above the limit counts as "not numbered", so the key falls through to the later
    // branches. With 5 exams, for example, "ES7" matches nothing and is ignored.
    return n <= limit ? n : 0;
}

// One student section read in a single pass over its lines: a school-wide
// class has hundreds of keys per student. The first of equal keys wins, as
// in the store.
void ReadStudent(const QStringList& lines, studenttype& s, int examCount, int dayCount, int classFields)
{
    using namespace ClassLimits;
    // Numbered values are collected here first; how many are kept is decided only after all lines
    // are seen.
    std::vector<QString> fieldValues, notes;
    std::vector<bool> fieldSeen, noteSeen;
    std::vector<bool> scoreSeen(size_t(examCount), false);
    const int chunks = (dayCount + kChunk - 1) / kChunk;
    std::vector<QString> chunkText(static_cast<size_t>(chunks));
    std::vector<bool> chunkSeen(size_t(chunks), false);
    // An exam with no ES key keeps the score "0.0".
    const QString defaultScore = QStringLiteral("0.0");
    s.scores = QStringList(examCount, defaultScore);

    QString nf, nnot, stwp, stwpb, prwp, prwpb, squrl;
    bool nfSeen = false, nnotSeen = false, stwpSeen = false, stwpbSeen = false, prwpSeen = false,
         prwpbSeen = false, squrlSeen = false;
    // Matches a whole key, ignoring case, only on its first occurrence. Returning true ends the
    // chain, so "STWP" never takes "STWPB".
    auto single = [](QStringView key, const char* name, bool& seen, QString& value, const QString& line,
                     qsizetype eq) {
        if (seen || key.compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            return false;
        seen = true;
        value = line.mid(eq + 1);
        return true;
    };
    // Grows both vectors to n as needed; a later line with the same number is ignored.
    auto numbered = [](std::vector<QString>& values, std::vector<bool>& seen, int n, const QString& line,
                       qsizetype eq) {
        if (size_t(n) > values.size()) {
            values.resize(size_t(n));
            seen.resize(size_t(n), false);
        }
        if (!seen[size_t(n - 1)]) {
            seen[size_t(n - 1)] = true;
            values[size_t(n - 1)] = line.mid(eq + 1);
        }
    };

    // A line with no '=', or starting with one, has no key and is skipped.
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QStringView key = QStringView(line).left(eq);
        int n = 0;
        // Count keys such as "NF" and "NNOT" carry no digits, so NumberedKey returns 0 for them
        // and they reach the single branch at the end.
        if ((n = NumberedKey(key, QLatin1String("ES"), examCount)) > 0) {
            if (!scoreSeen[size_t(n - 1)]) {
                scoreSeen[size_t(n - 1)] = true;
                s.scores[n - 1] = line.mid(eq + 1);
            }
        } else if ((n = NumberedKey(key, QLatin1String("NF"), kStudentFields)) > 0) {
            numbered(fieldValues, fieldSeen, n, line, eq);
        } else if ((n = NumberedKey(key, QLatin1String("PSDIN_"), chunks)) > 0) {
            if (!chunkSeen[size_t(n - 1)]) {
                chunkSeen[size_t(n - 1)] = true;
                chunkText[size_t(n - 1)] = line.mid(eq + 1);
            }
        } else if ((n = NumberedKey(key, QLatin1String("NNOT"), kStudentNotes)) > 0) {
            numbered(notes, noteSeen, n, line, eq);
        } else {
            single(key, "NF", nfSeen, nf, line, eq) || single(key, "NNOT", nnotSeen, nnot, line, eq) ||
                single(key, "STWP", stwpSeen, stwp, line, eq) ||
                single(key, "STWPB", stwpbSeen, stwpb, line, eq) ||
                single(key, "PRWP", prwpSeen, prwp, line, eq) ||
                single(key, "PRWPB", prwpbSeen, prwpb, line, eq) ||
                single(key, "SQURL", squrlSeen, squrl, line, eq);
        }
    }

    // The limit comes from this section's line count, as in Room.
    const int room = int(Room(lines.size()));
    // The file's NF is clamped and then raised to the class's field count, so every student has at
    // least the class's fields; fields with no key are empty.
    const int fieldCount =
        std::max(std::clamp(ToIntLoose(nf), 0, std::min(kStudentFields, room)), classFields);
    s.fields.clear();
    s.fields.reserve(fieldCount);
    for (int f = 1; f <= fieldCount; ++f)
        s.fields << (size_t(f) <= fieldValues.size() ? fieldValues[size_t(f - 1)] : QString());
    const int noteCount = std::clamp(ToIntLoose(nnot), 0, std::min(kStudentNotes, room));
    s.notes.clear();
    for (int k = 1; k <= noteCount; ++k)
        s.notes << UnescapeLineBreaks(
            UnescapeLineBreaks(size_t(k) <= notes.size() ? notes[size_t(k - 1)] : QString()));

    // Days past a short or missing chunk stay at code 0.
    s.attendance.assign(size_t(dayCount), 0);
    for (int c = 0; c < chunks; ++c) {
        const QString& text = chunkText[size_t(c)];
        for (int i = 0; i < kChunk && i < text.size(); ++i) {
            const int day = c * kChunk + i;
            if (day >= dayCount)
                break;
            // A letter outside "A" .. "A" + 255 is no code at all.
            const int code = text.at(i).unicode() - 65;
            // Both a character below "A" and one past the code limit read as code 0.
            s.attendance[size_t(day)] = quint8(code >= 0 && code < kCodes ? code : 0);
        }
    }
    s.studentPassword = stwp;
    s.studentPasswordState = ToIntLoose(stwpb);
    s.parentPassword = prwp;
    s.parentPasswordState = ToIntLoose(prwpb);
    s.studentId = squrl;
}

void ReadHeader(classtype& doc, const TMemIniFile2& store, const ScaleSet& scales)
{
    // This is also all a brief load reads, besides the field names.
    const Reader h(store, kClassH);
    doc.synchronised = h.Flag("SYNCHRO", false);
    doc.className = h.Raw("CLASSNAME", QStringLiteral("Put Class Name Here"));
    doc.courseId = h.Raw("CLASSIDNAME");
    doc.description = h.Raw("CLASSDESCR");
    doc.finalGradeMethod = h.Raw("FGRADMETH", scales.FirstScaleName());
    doc.arrowMove = h.Raw("AMOVE", QStringLiteral("Down"));
    doc.showTeamNames = true;
    doc.popupLesson = h.Flag("POPUPL", true);
    // Strict decimal; anything else is "no sort" rather than a failed load.
    bool ok = false;
    // " 3 " reads as 3, while "3x" or an empty value gives -1.
    doc.sortMethod = h.Raw("SMETHOD", QStringLiteral("-1")).trimmed().toInt(&ok, 10);
    if (!ok)
        doc.sortMethod = -1;
    // A missing IDNOC stays -1 here; only a full load in LoadClass replaces it with a new ID.
    doc.classId = h.Int("IDNOC", -1);
    doc.lastStudentNumber = h.Int("HDNOC", 0);
}

void ReadFieldNames(classtype& doc, const TMemIniFile2& store)
{
    const Reader f(store, kHeaderFields);
    // The NF count is bounded by the field limit and by the size of ClassHeaderFields.
    const int count =
        f.Count("NF", 0,
                std::min<qint64>(ClassLimits::kStudentFields, Room(store.ListEntries(kHeaderFields).size())));
    doc.fieldNames.clear();
    // Without a positive NF the class gets the standard fields, even when F keys are present.
    if (count == 0) {
        doc.fieldNames = StandardStudentFields();
        return;
    }
    for (int i = 1; i <= count; ++i)
        doc.fieldNames << f.Escaped(Key("F", i));
}

void ReadBody(classtype& doc, const TMemIniFile2& store, AppContext& context)
{
    using namespace ClassLimits;
    const ScaleSet& scales = GradeScales(context);
    const Reader h(store, kClassH);
    // One limit, taken from the size of ClassH, bounds every header count below.
    const qint64 room = Room(store.ListEntries(kClassH).size());
    doc.viewTerms = h.Flag("VOVT", false);
    doc.autoPost = h.Flag("APOSTI", false);

    // Exams come first because the exam field bound and the student limit both divide by their
    // count.
    const int examCount = h.Count("NE", 0, std::min<qint64>(kExams, room));
    doc.exams.assign(size_t(examCount), ExamType{});
    for (int e = 1; e <= examCount; ++e)
        doc.exams[size_t(e - 1)].name = h.Raw(Key("NE", e));
    // This keeps exams times fields within kExamFieldValues and within the room. With 40 exams and
    // a room of 2000, for example, at most 51 fields are read.
    const int fieldCount = h.Count("NEF", 0,
                                   std::min<qint64>({kExamFields, kExamFieldValues / std::max(examCount, 1),
                                                     room / std::max(examCount, 1) + 1}));
    doc.examFieldNames.clear();
    // Every exam is given exactly fieldCount empty values before any are read.
    for (ExamType& exam : doc.exams)
        exam.values = QStringList(fieldCount, QString());
    for (int f = 1; f <= fieldCount; ++f) {
        doc.examFieldNames << h.Raw(Key("NEF", f));
        const QString prefix = QStringLiteral("NEFV") + Num(f) + QLatin1Char('_');
        for (int e = 1; e <= examCount; ++e)
            doc.exams[size_t(e - 1)].values[f - 1] = h.Raw(prefix + Num(e));
    }

    doc.examStatistics.clear();
    const int examStats = h.Count("NUMSSTAT", 0, std::min<qint64>(kStatistics, room));
    for (int i = 1; i <= examStats; ++i)
        doc.examStatistics << h.Raw(Key("NUMSSTAT", i));
    doc.studentStatistics.clear();
    const int studentStats = h.Count("NUMSTUDSTAT", 0, std::min<qint64>(kStatistics, room));
    for (int i = 1; i <= studentStats; ++i)
        doc.studentStatistics << h.Raw(Key("NUMSTUDSTAT", i));
    if (doc.studentStatistics.isEmpty())
        doc.studentStatistics << QStringLiteral("Raw Score");

    doc.groupSize = h.Int("GROUPNUM", 0);
    // Only sizes from 0 to 8 are kept; anything else becomes 0.
    if (doc.groupSize < 0 || doc.groupSize > 8)
        doc.groupSize = 0;
    const QString today = TodayStamp(context);
    // A missing or unparsable start both become today.
    doc.attendanceStart = DateOr(h.Raw("ATTNDS", today), today);
    const int days = h.Count("ATTNDVD", 0, std::min<qint64>(kDays, room));
    doc.dayMarkers.assign(size_t(days), 0);
    for (int d = 1; d <= days; ++d)
        doc.dayMarkers[size_t(d - 1)] = quint8(h.Int(Key("ATTNDVD", d), 0) != 0 ? 1 : 0);
    for (int w = 0; w < 7; ++w)
        doc.schoolDays[size_t(w)] = h.Flag(Key("ATTNDCD", w), w != 0 && w != 6);

    // -1 marks a missing ATTNDCN: the class then gets the standard codes and no pending messages
    // are read. A present 0 leaves the codes empty, and Normalise refills them.
    const int codes = h.Int("ATTNDCN", -1);
    doc.codes.clear();
    doc.pendingMessages.clear();
    if (codes == -1) {
        doc.codes = StandardCodes();
    } else {
        static const int colours[] = {65535, 255, 16711680, 32768};
        const int bounded = int(std::clamp<qint64>(codes, 0, std::min<qint64>(kCodes, room)));
        for (int c = 1; c <= bounded; ++c) {
            AttendanceCode code;
            code.name = h.Raw(Key("ATTNDCN", c));
            // The first four codes default to the colours of StandardCodes; later codes default to
            // 0.
            code.colour = h.Int(Key("ATTNDCL", c), c <= 4 ? colours[c - 1] : 0);
            code.shown = h.Flag(Key("ATTNDVI", c), c != 1);
            code.points = h.Float(Key("ATTNDPT", c), 0);
            code.messageParents = h.Flag(Key("ATTNDEM", c), c != 1);
            doc.codes.push_back(std::move(code));
        }
    }
    doc.showHolidays = h.Flag("ATTNDSVD", true);
    doc.attendanceGrade = h.Flag("AATOG", false);
    doc.attendanceMaxPoints = h.Int("AATOGM", 1);
    // Pending messages are read only when the file stored its own code count.
    if (codes != -1) {
        const int messages = h.Count("AAEMPN", 0, std::min<qint64>(kPendingMessages, room));
        for (int m = 1; m <= messages; ++m) {
            PendingMessage msg;
            msg.studentName = h.Raw(Key("AAEMPSN", m));
            msg.parentEmail = h.Raw(Key("AAEMPSNP", m));
            // A message date that does not parse becomes empty.
            msg.date = DateOr(h.Raw(Key("AAEMPSD", m)), QString());
            doc.pendingMessages.push_back(std::move(msg));
        }
    }

    doc.categories.clear();
    const int categories = h.Count("CN", 0, std::min<qint64>(kCategories, room));
    for (int k = 1; k <= categories; ++k) {
        CategoryType cat;
        cat.name = h.Raw(Key("CNN", k));
        cat.weight = h.Raw(Key("CNW", k));
        cat.scale = h.Raw(Key("CGS", k), scales.FirstScaleName());
        cat.drops = h.Int(Key("CND", k), 0);
        doc.categories.push_back(std::move(cat));
    }
    // A class without categories gets one "Default" category, weighted "100", on the first scale.
    if (categories == 0)
        doc.categories.push_back(
            {QStringLiteral("Default"), QStringLiteral("100"), scales.FirstScaleName(), 0});

    doc.terms.clear();
    // TI defaults to 1, so a file without it still reads one term. When its keys are missing the
    // dates are empty and the name is empty too.
    const int terms = h.Count("TI", 1, std::min<qint64>(kTerms, room));
    for (int t = 1; t <= terms; ++t) {
        TermType term;
        term.start = DateOr(h.Raw(Key("TISD", t)), QString());
        // The name falls back to the start date, which is why the start is read first.
        term.name = h.Raw(Key("TIND", t), term.start);
        term.end = DateOr(h.Raw(Key("TIED", t)), QString());
        doc.terms.push_back(std::move(term));
    }

    doc.teamProjects.clear();
    const int projects = h.Count("TEM", 0, std::min<qint64>(kTeamProjects, room));
    for (int p = 1; p <= projects; ++p)
        doc.teamProjects << h.Raw(Key("TEMN", p), QStringLiteral("Team ") + Num(p));

    doc.generalNotes.clear();
    // -1 marks a missing NGENN and brings in the standard notes; the loop then reads nothing. A
    // present 0 leaves no notes.
    const int notes = h.Int("NGENN", -1);
    if (notes < 0)
        doc.generalNotes = StandardGeneralNotes();
    for (int g = 1; g <= int(std::min<qint64>(notes, std::min<qint64>(kGeneralNotes, room))); ++g)
        doc.generalNotes << h.Escaped(Key("NGENN", g));

    doc.charts.clear();
    const int chartCount = h.Count("NUMSCHA", 0, std::min<qint64>(kCharts, room));
    // For example, with a budget of 500, a chart of 40 seats at 4 per seat uses 160. A following
    // chart at 2 per seat can then read at most 170 seats. A chart with 0 per seat is counted as 1
    // per seat.
    qint64 placesLeft = std::min<qint64>(kSeatPlaces, room);
    for (int c = 0; c < chartCount; ++c) {
        const QString p = QStringLiteral("SCHART") + Num(c) + QLatin1Char('_');
        SChartType chart;
        chart.name = h.Raw(p + QLatin1Char('N'), QStringLiteral("Seating Chart"));
        chart.teamProject = h.Flag(p + QStringLiteral("TL"), false);
        // Both the seat count and the places per seat are clamped to the class limits before the
        // budget applies.
        const int seats = std::clamp(h.Int(p + QStringLiteral("NS"), 0), 0, kSeats);
        chart.studentsPerSeat = std::clamp(h.Int(p + QStringLiteral("NPS"), 0), 0, kStudentsPerSeat);
        // Every chart shares one budget of places, so many large charts
        // cannot multiply into an endless read.
        const int readable = int(std::min<qint64>(seats, placesLeft / std::max(chart.studentsPerSeat, 1)));
        placesLeft -= qint64(readable) * std::max(chart.studentsPerSeat, 1);
        for (int s = 1; s <= readable; ++s) {
            const QString sp = p + Num(s) + QLatin1Char('_');
            Seats seat;
            seat.x = h.Int(sp + QLatin1Char('x'), 0);
            seat.y = h.Int(sp + QLatin1Char('y'), 0);
            seat.width = h.Int(sp + QLatin1Char('w'), 0);
            seat.height = h.Int(sp + QLatin1Char('h'), 0);
            for (int place = 0; place < chart.studentsPerSeat; ++place)
                seat.students.push_back(h.Int(sp + QStringLiteral("sn") + Num(place), 0));
            chart.seats.push_back(std::move(seat));
        }
        doc.charts.push_back(std::move(chart));
    }

    const Reader f(store, kHeaderFields);
    // These bounds keep students times exams and students times days within their cell limits, and
    // allow for the store's section count.
    const qint64 studentLimit =
        std::min<qint64>({kStudents, kScoreCells / std::max(examCount, 1),
                          kAttendanceCells / std::max(days, 1), Room(store.SectionCount())});
    const int studentCount = f.Count("NUMST", 0, studentLimit);
    doc.students.assign(size_t(studentCount), studenttype{});
    for (int n = 1; n <= studentCount; ++n)
        ReadStudent(store.ListEntries(kStud + Num(n)), doc.students[size_t(n - 1)], examCount, days,
                    doc.FieldCount());
}

// What every load (and a new class) puts right, in order.
void Normalise(classtype& doc, AppContext& context)
{
    const ScaleSet& scales = GradeScales(context);
    const QString firstScale = scales.FirstScaleName();
    // Only a replaced scale marks the class as modified; none of the other repairs below does.
    bool scaleReplaced = false;

    // 1. Categories name existing scales.
    if (scales.ScaleCount() > 0)
        for (CategoryType& cat : doc.categories)
            if (!scales.NameExists(cat.scale)) {
                cat.scale = firstScale;
                scaleReplaced = true;
            }

    // 2. The seven exam fields, and a value of each for every exam.
    for (const QString& name : RequiredExamFields())
        if (!doc.examFieldNames.contains(name))
            doc.examFieldNames << name;
    for (ExamType& exam : doc.exams)
        while (exam.values.size() < doc.ExamFieldCount())
            exam.values << QString();

    // 3. At least one student; 4. attendance codes.
    if (doc.StudentCount() == 0)
        AddStudent(doc, context);
    if (doc.codes.empty())
        doc.codes = StandardCodes();

    // 5. Terms and test styles.
    if (doc.ExamFieldIndex(kExamTerm) >= 1) {
        QSet<QString> starts;
        for (const TermType& term : doc.terms)
            starts.insert(term.start);
        const QStringList styles = StandardTestStyles();
        for (int e = 1; e <= doc.ExamCount(); ++e) {
            if (!doc.terms.empty() && !starts.contains(doc.ExamFieldValue(e, kExamTerm)))
                doc.SetExamFieldValue(e, kExamTerm, doc.terms.front().start);
            const QString style = doc.ExamFieldValue(e, kExamTestStyle);
            // A style that is neither standard nor a team project becomes "Normal".
            if (!styles.contains(style) && !doc.IsTeamProject(style))
                doc.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
        }
    }

    // 6. Categories of exams.
    if (doc.ExamFieldIndex(kExamCategory) >= 1 && !doc.categories.empty()) {
        QSet<QString> names;
        for (const CategoryType& cat : doc.categories)
            names.insert(cat.name);
        for (int e = 1; e <= doc.ExamCount(); ++e)
            if (!names.contains(doc.ExamFieldValue(e, kExamCategory)))
                doc.SetExamFieldValue(e, kExamCategory, doc.categories.front().name);
    }

    // 7. Maximum points, and class scales the class may use.
    for (int e = 1; e <= doc.ExamCount(); ++e) {
        // Trailing spaces are trimmed, and an empty maximum becomes "100".
        QString points = TrimTrailingSpaces(doc.ExamFieldValue(e, kExamMaxPoints));
        if (points.isEmpty())
            points = QStringLiteral("100");
        doc.SetExamFieldValue(e, kExamMaxPoints, points);
        const QString method = doc.ExamFieldValue(e, kExamGradeMethod);
        // A method beginning with '~' is kept only when a scale of exactly that name belongs to
        // this class or has a negative owner; otherwise it is cleared.
        if (method.startsWith(QLatin1Char('~'))) {
            const bool usable =
                std::any_of(scales.Scales().begin(), scales.Scales().end(), [&](const ScaleType& s) {
                    return s.name == method && (s.owner == doc.classId || s.owner < 0);
                });
            if (!usable)
                doc.SetExamFieldValue(e, kExamGradeMethod, QString());
        }
    }

    // 8. The final grade's scale.
    const int finalScale = scales.FindScale(doc.finalGradeMethod, doc.classId);
    // A result below 1 resets the final grade to the first scale.
    if (finalScale < 1)
        doc.finalGradeMethod = firstScale;

    // 9.
    doc.AlignAttendanceStart();
    RecomputeClass(doc, context);
    doc.RecomputeHighestTeam();
    doc.EnsureGeneralNotesField();

    // 10.
    doc.modified = scaleReplaced;
}

} // namespace

void LoadClass(classtype& doc, const TMemIniFile2& store, bool brief, AppContext& context)
{
    // The reset ensures nothing from the class's earlier contents survives into the loaded one.
    doc = classtype{};
    ReadHeader(doc, store, GradeScales(context));
    ReadFieldNames(doc, store);
    // A brief load assigns no ID and skips Normalise, so classId can remain -1.
    if (brief)
        return;
    // The ID is set before ReadBody and Normalise because steps 7 and 8 compare scale owners with
    // classId.
    if (doc.classId < 0)
        doc.classId = NewClassId(context);
    ReadBody(doc, store, context);
    Normalise(doc, context);
}

void NewClass(classtype& doc, AppContext& context)
{
    // The first scale and today's stamp are taken before the reset and filled in afterwards.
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
    // A single term, starting and ending today and named by today's date.
    doc.terms.push_back({today, today, today});
    doc.categories.push_back({QStringLiteral("Default"), QStringLiteral("100"), firstScale, 0});
    doc.generalNotes = StandardGeneralNotes();
    doc.studentStatistics << QStringLiteral("Raw Score");
    Normalise(doc, context);
    // A new class counts as unchanged even if Normalise replaced a scale.
    doc.modified = false;
}

void WriteClass(const classtype& doc, TMemIniFile2& store)
{
    // Whether the store is empty at this point decides the StoreSink mode.
    StoreSink sink(store);
    WriteKeys(doc, sink);
    sink.Finish();
}

// Fills the store in memory, then saves the settings; the result reflects only the settings save.
bool SaveClass(const classtype& doc, TMemIniFile2& store, AppContext& context)
{
    WriteClass(doc, store);
    return SaveSettings(context).Ok();
}

QString ClassToText(const classtype& doc, AppContext& context)
{
    TextSink sink;
    WriteKeys(doc, sink);
    // The text form is the class's keys followed by the text of the scales.
    return sink.Text() + GradeScales(context).ScalesToText();
}

// Section names are matched ignoring case, and the first spelling and first order are kept. Lines
// before any section header, empty lines and lines starting with ';' are dropped.
TMemIniFile2 ClassTextToStore(const QString& text)
{
    // The text form repeats ClassH and ClassHeaderFields; a store looks up
    // only the first section of a name, so the repeats are merged into it.
    QStringList order;
    QHash<QString, QString> bodies; // folded section name -> its lines
    QString current;
    bool inSection = false;
    // CRLF, CR and LF all count as line breaks.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Any line wrapped in brackets starts a section, even when it repeats an earlier name.
        if (line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            current = name.toCaseFolded();
            if (!bodies.contains(current)) {
                order << name;
                bodies.insert(current, QString());
            }
            inSection = true;
            continue;
        }
        if (inSection) {
            QString& body = bodies[current];
            body += line;
            body += QLatin1String("\r\n");
        }
    }
    QString out;
    for (const QString& name : order)
        out += QLatin1Char('[') + name + QLatin1String("]\r\n") + bodies.value(name.toCaseFolded());
    TMemIniFile2 store;
    store.LoadFromText(out);
    return store;
}

// Without a GSH section this returns false and leaves the scales as they were.
bool AdoptScalesFromClassStore(const TMemIniFile2& store, AppContext& context)
{
    if (!store.SectionExists(QStringLiteral("GSH")))
        return false;
    ScaleSet retrieved;
    // The retrieved set reads its time from the context's clock.
    retrieved.SetClock([&context] { return context.Now(); });
    retrieved.LoadScales(store);
    GradeScales(context).AdoptRetrieved(std::move(retrieved));
    return true;
}

// The counter is raised unless it is already at INT_MAX, and the settings are saved whether or not
// that succeeds. Counters up to 100 are returned as they are. Past 100, the first ID from 10 to 90
// that no existing gradebook file in the catalogue uses is returned, or the counter when all of
// those are taken.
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
        // A file without IDNOC reads as -1.
        const TMemIniFile2 store(file, TMemIniFile2::OpenOptions{context.DataFolder(), false});
        used.insert(ToIntLoose(store.ReadRaw(kClassH, QStringLiteral("IDNOC"), QStringLiteral("-1"))));
    }
    for (int id = 10; id <= 90; ++id)
        if (!used.contains(id))
            return id;
    return counter;
}
