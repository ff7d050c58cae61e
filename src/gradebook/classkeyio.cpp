/*
 * Turns class keys (a stem plus an optional decimal index) into lines when writing, and finds them
 * again when reading. ClassKeyWriter formats each value and passes it to a KeySink. A StoreSink on
 * a store that already has sections writes each key straight in; on an empty store it buffers
 * section bodies until Finish loads them in one pass, so nothing reaches that store before Finish
 * is called. ClassKeyReader gathers a section's entries once into a SectionEntries, which files
 * values by case-insensitive stem and index so each lookup avoids rescanning the store. It keeps
 * every ordinary section it has loaded, but reloads one shared SectionEntries for each student
 * section.
 */
#include "gradebook/classkeyio.h"

#include "core/inidocument.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/textformwriter.h"

#include <algorithm>

namespace {

// 120 days make three keys holding 50, 50 and 20 letters; writer and reader share this value, or
// days would shift between keys.
constexpr int kChunk = 50; // attendance letters per key

// Digits appended in place: a school-wide class writes a million keys.
void AppendKey(QString& out, ClassKey key)
{
    out += key.stem;
    if (key.index < 0)
        return;
    // Digits are collected least significant first and then appended in reverse: index 12 yields
    // '2','1', giving "ES12". Ten slots hold the largest int.
    char16_t digits[10];
    int n = 0;
    // The `n == 0` test makes index 0 write "0" rather than nothing.
    for (unsigned v = unsigned(key.index); n == 0 || v > 0; v /= 10)
        digits[n++] = char16_t(u'0' + v % 10);
    while (n > 0)
        out += QChar(digits[--n]);
}

QString KeyText(ClassKey key)
{
    QString text;
    AppendKey(text, key);
    return text;
}

QString Bit(bool value)
{
    // Flags are always written as "1" or "0"; the reader accepts more forms.
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// "ES12" -> ("ES", 12); a key without trailing digits, or whose digits have a
// leading zero or do not fit, is a stem alone.
std::pair<QStringView, int> SplitKey(QStringView key)
{
    qsizetype start = key.size();
    // Only ASCII digits count, because isDigit also accepts other Unicode digits that the loop
    // below could not convert.
    while (start > 0 && key[start - 1].isDigit() && key[start - 1].unicode() < 128)
        --start;
    const qsizetype digits = key.size() - start;
    // At most nine digits always fit in an int. "ES" and "ES01" stay stems alone, while "ES0"
    // splits into ("ES", 0).
    if (digits == 0 || digits > 9 || (digits > 1 && key[start] == QLatin1Char('0')))
        return {key, -1};
    int n = 0;
    for (qsizetype i = start; i < key.size(); ++i)
        n = n * 10 + (key[i].unicode() - '0');
    return {key.left(start), n};
}

// A stem compared as the store compares keys.
bool SameStem(QStringView a, QStringView b)
{
    // The sizes are checked first and the exact comparison is tried before the case-insensitive
    // one, which is slower.
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

} // namespace

// ---------------------------------------------------------------- sinks

StoreSink::StoreSink(TMemIniFile2& store) : m_store(store), m_direct(store.SectionCount() > 0) {}

void StoreSink::Put(const QString& section, ClassKey key, const QString& value)
{
    // A store that already had sections gets each key through WriteRaw immediately.
    if (m_direct) {
        m_store.WriteRaw(section, KeyText(key), value);
        return;
    }
    // Keys usually arrive in runs of one section, so m_last skips the hash lookup. A section that
    // is visited again later (the class visit returns to ClassH and ClassHeaderFields) is found
    // through m_index and appended to its first body, so each section appears once in the text.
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
    QString& body = m_sections[size_t(m_last)].body;
    AppendKey(body, key);
    // Each key becomes a "key=value" line ending in CRLF. The writer has already removed or
    // escaped line breaks in the value, so a value cannot start a new key.
    body += QLatin1Char('=');
    body += value;
    body += QLatin1String("\r\n");
}

void StoreSink::Finish()
{
    if (m_direct)
        return;
    // Reserves an upper estimate of the brackets, CRLF and both texts, so the appends below do not
    // reallocate. Sections keep the order of their first Put.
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
    // The whole buffered text is parsed into the store in a single call.
    m_store.LoadFromText(text);
}

TextSink::TextSink() : m_writer(std::make_unique<TextFormWriter>()) {}

TextSink::~TextSink() = default;

void TextSink::Put(const QString& section, ClassKey key, const QString& value)
{
    // The text form gets the key as a string; its layout is left to TextFormWriter.
    m_writer->Put(section, KeyText(key), value);
}

const QString& TextSink::Text() const
{
    return m_writer->Text();
}

// ---------------------------------------------------------------- entries

void SectionEntries::Load(const TMemIniFile2& store, const QString& section)
{
    // Stems stay from one section to the next: student sections share them.
    for (Stem& stem : m_stems) {
        // Stem objects and m_stemIndex survive between sections, so stems met in earlier student
        // sections keep their positions. Clearing the vectors keeps their capacity.
        stem.plain.clear();
        stem.hasPlain = false;
        stem.values.clear();
        stem.seen.clear();
        stem.far.clear();
    }
    // Every entry is counted, including those with an empty key. Room() and the growth bound in
    // Add read this count.
    m_entries = 0;
    store.ForEachEntry(section, [this](QStringView key, QStringView value) {
        ++m_entries;
        if (!key.isEmpty())
            Add(key, value);
    });
}

SectionEntries::Stem* SectionEntries::FindStem(QStringView name) const
{
    // Keys of one stem usually arrive together (NE1, NE2, ...), so the last stem used is checked
    // before the hash. The members are mutable so the const Find can update this cache.
    if (m_lastStem < m_stems.size() && SameStem(m_stems[m_lastStem].name, name))
        return &m_stems[m_lastStem];
    const auto it = m_stemIndex.constFind(name.toString().toCaseFolded());
    if (it == m_stemIndex.cend())
        return nullptr;
    m_lastStem = size_t(*it);
    return &m_stems[m_lastStem];
}

void SectionEntries::Add(QStringView key, QStringView value)
{
    const auto [stemName, index] = SplitKey(key);
    Stem* stem = FindStem(stemName);
    if (!stem) {
        m_stemIndex.insert(stemName.toString().toCaseFolded(), int(m_stems.size()));
        // The pointer is taken only after push_back, because growing m_stems can move its
        // elements.
        m_stems.push_back(Stem{stemName.toString(), {}, false, {}, {}, {}});
        m_lastStem = m_stems.size() - 1;
        stem = &m_stems.back();
    }
    if (index < 0) {
        // The first plain key wins; later duplicates are ignored, as the store does.
        if (!stem->hasPlain) {
            stem->hasPlain = true;
            stem->plain = Text(value);
        }
        return;
    }
    const size_t i = size_t(index);
    if (i < stem->values.size()) {
        // seen keeps the first value of a duplicate indexed key, and tells an absent key apart
        // from one that is present with an empty value.
        if (!stem->seen[i]) {
            stem->seen[i] = true;
            stem->values[i] = Text(value);
        }
        return;
    }
    // Slots grow with the section; a wild index in a damaged file goes aside.
    if (qint64(index) <= 2 * qint64(m_entries) + 64) {
        stem->values.resize(i + 1);
        stem->seen.resize(i + 1, false);
        stem->seen[i] = true;
        stem->values[i] = Text(value);
        return;
    }
    // try_emplace also keeps the first value for a duplicate far index.
    stem->far.try_emplace(index, value.toString());
}

QString SectionEntries::Text(QStringView value)
{
    constexpr size_t kSlots = 4096;
    // Only values of up to eight characters are pooled; longer ones are copied directly.
    if (value.size() > 8)
        return value.toString();
    if (m_recent.empty())
        m_recent.resize(kSlots);
    // kSlots is a power of two, so the mask picks a slot. A slot holding a different text is
    // simply overwritten by the new one, and an equal text returns the stored QString so its data
    // is shared instead of allocated again.
    QString& slot = m_recent[qHash(value) & (kSlots - 1)];
    if (slot.isNull() || slot != value)
        slot = value.toString();
    return slot;
}

const QString* SectionEntries::Find(ClassKey key) const
{
    const Stem* stem = FindStem(key.stem);
    if (!stem)
        return nullptr;
    if (key.index < 0)
        return stem->hasPlain ? &stem->plain : nullptr;
    const size_t i = size_t(key.index);
    if (i < stem->values.size())
        return stem->seen[i] ? &stem->values[i] : nullptr;
    const auto it = stem->far.find(key.index);
    return it == stem->far.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- writer

void ClassKeyWriter::Text(ClassKey key, const QString& value, const QString&)
{
    // The unused third parameter lets the writer and reader share one call shape with the visit
    // code.
    m_sink.Put(m_section, key, ReplaceLineBreaksWithBlanks(value));
}

void ClassKeyWriter::Date(ClassKey key, const QString& value, const QString&)
{
    // A date is written as text, without the validity check the reader applies.
    Text(key, value);
}

void ClassKeyWriter::Escaped(ClassKey key, const QString& value, const QString&)
{
    // Escaped values go through EscapeLineBreaks; the reader passes them through
    // UnescapeLineBreaks.
    m_sink.Put(m_section, key, EscapeLineBreaks(value));
}

void ClassKeyWriter::Flag(ClassKey key, bool value, bool)
{
    m_sink.Put(m_section, key, Bit(value));
}

void ClassKeyWriter::Int(ClassKey key, int value, int)
{
    m_sink.Put(m_section, key, QString::number(value));
}

void ClassKeyWriter::Float(ClassKey key, double value, double)
{
    m_sink.Put(m_section, key, FloatToTextGeneral(value));
}

int ClassKeyWriter::Count(ClassKey key, int value, int, qint64)
{
    // The writer imposes no limit and returns the list's own count, so the visit loops over the
    // whole list.
    Int(key, value, 0);
    return value;
}

void ClassKeyWriter::Attendance(QStringView stem, const std::vector<quint8>& days, int dayCount)
{
    // m_letters is reused for every student to avoid allocating each time. Codes 0, 2, 1 become
    // "ACB", and days past the end of `days` are written as 'A' (code 0).
    m_letters.resize(dayCount);
    for (int d = 0; d < dayCount; ++d)
        m_letters[d] = QChar(ushort(65 + (size_t(d) < days.size() ? days[size_t(d)] : 0)));
    // The count rounds up and chunk keys start at 1. Zero days write no keys, and mid cuts the
    // last chunk short.
    const int chunks = (dayCount + kChunk - 1) / kChunk;
    for (int c = 0; c < chunks; ++c)
        m_sink.Put(m_section, {stem, c + 1}, m_letters.mid(qsizetype(c) * kChunk, kChunk));
}

// ---------------------------------------------------------------- reader

void ClassKeyReader::Section(const QString& name)
{
    // A section visited before is reused rather than reloaded; ClassH and ClassHeaderFields are
    // each entered twice during a class visit.
    for (const auto& [sectionName, entries] : m_sections)
        if (sectionName == name) {
            m_current = entries.get();
            return;
        }
    // unique_ptr keeps m_current valid when m_sections grows.
    m_sections.emplace_back(name, std::make_unique<SectionEntries>());
    m_sections.back().second->Load(m_store, name);
    m_current = m_sections.back().second.get();
}

void ClassKeyReader::StudentSection(const QString& name)
{
    // One SectionEntries is reloaded for each STUD section, so memory does not grow with the
    // number of students. m_current points at it until the next Section call.
    m_student.Load(m_store, name);
    m_current = &m_student;
}

qint64 ClassKeyReader::Room() const
{
    // The floor is 100: a section with 30 entries still allows lists of up to 100, and one with
    // 5000 allows 5000.
    return std::max<qint64>(m_current ? m_current->EntryCount() : 0, 100);
}

qint64 ClassKeyReader::SectionsRoom() const
{
    return std::max<qint64>(m_store.SectionCount(), 100);
}

void ClassKeyReader::Text(ClassKey key, QString& value, const QString& def)
{
    // Section or StudentSection must have run first, because m_current is dereferenced unchecked.
    const QString* found = m_current->Find(key);
    value = found ? *found : def;
}

void ClassKeyReader::Date(ClassKey key, QString& value, const QString& def)
{
    const QString* found = m_current->Find(key);
    const QString& text = found ? *found : def;
    // An invalid stored date falls back to the default, which is itself not checked.
    value = ParseClassDate(text).isValid() ? text : def;
}

void ClassKeyReader::Escaped(ClassKey key, QString& value, const QString& def)
{
    const QString* found = m_current->Find(key);
    // A missing key unescapes the default too.
    value = UnescapeLineBreaks(found ? *found : def);
}

void ClassKeyReader::Note(ClassKey key, QString& value)
{
    const QString* found = m_current->Find(key);
    // A missing note is an empty string; there is no default parameter.
    value = found ? UnescapeLineBreaks(UnescapeLineBreaks(*found)) : QString();
}

void ClassKeyReader::Flag(ClassKey key, bool& value, bool def)
{
    const QString* found = m_current->Find(key);
    // The flag starts at the default. A trimmed decimal integer decides first, then ToIntOr, where
    // INT_MIN marks failure, so text that neither parse accepts keeps the default.
    value = def;
    if (!found)
        return;
    bool ok = false;
    const int number = found->trimmed().toInt(&ok);
    if (ok) {
        value = number != 0;
        return;
    }
    const int hex = ToIntOr(*found, INT_MIN);
    if (hex != INT_MIN)
        value = hex != 0;
}

void ClassKeyReader::Int(ClassKey key, int& value, int def)
{
    const QString* found = m_current->Find(key);
    value = found ? ToIntLoose(*found) : def;
}

void ClassKeyReader::StrictInt(ClassKey key, int& value, int def)
{
    const QString* found = m_current->Find(key);
    bool ok = false;
    // "12x" or "0x1F" fail the base-10 parse and give the default; spaces around the digits are
    // accepted.
    value = found ? found->trimmed().toInt(&ok, 10) : def;
    if (found && !ok)
        value = def;
}

void ClassKeyReader::Float(ClassKey key, double& value, double def)
{
    const QString* found = m_current->Find(key);
    value = found ? ToFloatLoose(*found) : def;
}

int ClassKeyReader::Count(ClassKey key, int, int def, qint64 limit)
{
    int read = 0;
    Int(key, read, def);
    // The value argument is unused. With a limit of 200, NE=-3 reads as 0 and NE=900 as 200; a
    // negative limit counts as 0.
    return int(std::clamp<qint64>(read, 0, std::max<qint64>(limit, 0)));
}

void ClassKeyReader::Attendance(QStringView stem, std::vector<quint8>& days, int dayCount)
{
    // Every day starts at code 0, so a missing chunk key leaves its 50 days at 0.
    days.assign(size_t(dayCount), 0);
    const int chunks = (dayCount + kChunk - 1) / kChunk;
    for (int c = 0; c < chunks; ++c) {
        const QString* text = m_current->Find({stem, c + 1});
        if (!text)
            continue;
        // Letters beyond the 50th of a chunk are ignored, and a short chunk leaves its remaining
        // days at 0.
        for (int i = 0; i < kChunk && i < text->size(); ++i) {
            const int day = c * kChunk + i;
            if (day >= dayCount)
                break;
            const int code = text->at(i).unicode() - 65;
            // A letter below 'A', or kCodes or more past it, reads as code 0.
            days[size_t(day)] = quint8(code >= 0 && code < ClassLimits::kCodes ? code : 0);
        }
    }
}
