/*
 * TMemIniFile2 parses a whole file into one text buffer and keeps each section as a list of line
 * spans into that buffer. A line rewritten later moves to a separate string pool, and the sign of
 * its span's start tells which store holds it. Sections, and on demand the keys of a section, are
 * found through open-addressing tables keyed by a case-folded FNV-1a hash and probed linearly.
 * Each table is at least twice the size of what it holds and is dropped and rebuilt lazily once
 * positions shift. ToText and ToBytes write the document back in CR LF form, and small helpers
 * keep multi-line text in one value.
 */
#include "core/inidocument.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/safefile.h"
#include "core/textcodec.h"
#include "core/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A line break inside a value would end the line on reload, so EscapeLineBreaks and
// UnescapeLineBreaks swap each break for this marker.
const QString kLineBreakMarker = QStringLiteral("~!~@!a1~");

// A hash that ignores case the way the key comparison does.
quint32 FoldedHash(QStringView text)
{
    // FNV-1a over UTF-16 units, using the 32-bit offset basis here and the 32-bit prime below.
    // ASCII letters are lowered directly and other units are case-folded, so a lookup reaches a
    // key whatever its case.
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u + 32);
        } else {
            u = QChar::toCaseFolded(u);
        }
        h = (h ^ u) * 16777619u;
    }
    return h;
}

// The first CR or LF at or after p, or end.
const char16_t* FindLineEnd(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    // Eight UTF-16 units are tested per step, and each match sets two mask bits, so the lowest set
    // bit divided by two is the unit's index. A CR at unit 3 sets bits 6 and 7, giving 6 / 2 = 3.
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    while (end - p >= 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf)));
        if (mask != 0)
            return p + (__builtin_ctz(unsigned(mask)) / 2);
        p += 8;
    }
#endif
    // Fewer than eight units are left here, or no block scan ran, and these are checked one at a
    // time.
    while (p < end && *p != u'\r' && *p != u'\n')
        ++p;
    return p;
}

bool SameKey(QStringView a, QStringView b)
{
    // Strings of different lengths never match, so the loop below can read both at the same index.
    if (a.size() != b.size())
        return false;
    // Keys and section names are nearly always ASCII: compare those
    // directly and leave anything else to the full case-insensitive rule.
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        char16_t c = x[i];
        char16_t d = y[i];
        if (c == d)
            continue;
        // A pair already equal is skipped even when it is non-ASCII; only a differing pair with a
        // non-ASCII unit needs the full comparison.
        if ((c | d) >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (c >= 'A' && c <= 'Z')
            c = char16_t(c + 32);
        if (d >= 'A' && d <= 'Z')
            d = char16_t(d + 32);
        if (c != d)
            return false;
    }
    return true;
}

} // namespace

TMemIniFile2::TMemIniFile2(const QString& fileName, const OpenOptions& options)
{
    QString resolved = fileName;
    // Only a name with no separator is joined to the data folder; a path with a folder part is
    // used as given.
    if (IsBareName(fileName) && !options.dataFolder.isEmpty())
        resolved = JoinPath(options.dataFolder, fileName);
    m_fileName = resolved;

    QFileInfo info(resolved);
    // An empty name never creates a file; it fails at the open below instead.
    if (!info.exists() && options.createIfMissing && !resolved.isEmpty()) {
        QFile create(resolved);
        if (create.open(QIODevice::WriteOnly))
            create.close();
    }
    QFile file(resolved);
    // On failure the document stays empty and the reason waits in OpenStatus; nothing is reported
    // here.
    if (!file.open(QIODevice::ReadOnly)) {
        m_openStatus = Status::Failure(file.errorString());
        return;
    }
    LoadFromBytes(file.readAll());
}

TMemIniFile2::TMemIniFile2(AppContext& context, const QString& fileName)
    : TMemIniFile2(fileName, OpenOptions{context.DataFolder(), true})
{
}

void TMemIniFile2::LoadFromBytes(const QByteArray& bytes)
{
    LoadFromText(TextCodec::DecodeDocument(bytes));
}

void TMemIniFile2::LoadFromText(const QString& text)
{
    // Clear also drops the section table and the string pool, so every Line from before becomes
    // meaningless.
    Clear();
    m_text = text;
    const QChar* data = m_text.constData();
    const qsizetype size = m_text.size();
    Section* current = nullptr;
    qsizetype pos = 0;
    while (pos < size) {
        const char16_t* base = reinterpret_cast<const char16_t*>(data);
        // end is the index of the CR or LF, or size for a last line with no break.
        const qsizetype end = FindLineEnd(base + pos, base + size) - base;
        const qsizetype len = end - pos;
        // A zero length is an empty line, two breaks in a row, and is skipped.
        if (len > 0) {
            const QChar first = data[pos];
            if (first == QLatin1Char(';')) {
                // comment: not kept
            } else if (first == QLatin1Char('[') && data[end - 1] == QLatin1Char(']') && len >= 2) {
                // A header needs "[" first and "]" last. "[]" gives a section with an empty name,
                // and any other line starting with "[" is kept as an entry.
                current = &AddSection(QString(data + pos + 1, len - 2));
            } else if (current) {
                // Lines before the first header have no section and are dropped. An entry keeps
                // only its offset and length into m_text.
                current->lines.push_back(Line{pos, len});
            }
        }
        // CR LF advances past both units, so it counts as one break; a lone CR or LF advances by
        // one.
        if (end < size && data[end] == QLatin1Char('\r') && end + 1 < size &&
            data[end + 1] == QLatin1Char('\n'))
            pos = end + 2;
        else
            pos = end + 1;
    }
    // This is set false last because Clear set it true, so a freshly loaded document counts as
    // unchanged.
    m_modified = false;
}

QStringView TMemIniFile2::LineView(const Line& line) const
{
    if (line.start >= 0)
        return QStringView(m_text).mid(line.start, line.length);
    // A negative start -n names pool slot n-1, so the first pooled line has start -1 and lives in
    // slot 0.
    return QStringView(m_owned[size_t(-line.start - 1)]);
}

QStringView TMemIniFile2::KeyView(const Line& line) const
{
    const QStringView view = LineView(line);
    const qsizetype eq = view.indexOf(QLatin1Char('='));
    // A line without "=" has a null key and is skipped by every key lookup and key listing.
    return eq < 0 ? QStringView() : view.left(eq);
}

TMemIniFile2::Line TMemIniFile2::NewLine(const QString& text)
{
    m_owned.push_back(text);
    // The pool has just grown by one, so its new size n gives start -n, which LineView maps back
    // to slot n-1.
    return Line{-qsizetype(m_owned.size()), text.size()};
}

void TMemIniFile2::SetLine(Line& line, const QString& text)
{
    // A line written before keeps its slot, so rewriting a value does not grow
    // the document.
    if (line.start < 0) {
        m_owned[size_t(-line.start - 1)] = text;
        line.length = text.size();
    } else {
        // A loaded line is a span of m_text and cannot be edited in place. It moves to a new pool
        // slot, and m_text keeps the old text unused.
        line = NewLine(text);
    }
}

qsizetype TMemIniFile2::TextLength() const
{
    // "[name]" CR LF, each line and CR LF, then an empty line.
    qsizetype total = 0;
    for (const Section& s : m_sections) {
        // For example, a section "A" with one line "k=v" counts 1 + 6 = 7 for "[A]", its CR LF and
        // the blank line, plus 3 + 2 = 5 for the entry, 12 in all.
        total += s.name.size() + 6;
        for (const Line& line : s.lines)
            total += line.length + 2;
    }
    return total;
}

QString TMemIniFile2::ToText() const
{
    const qsizetype total = TextLength();
    QString out;
    // Reserving the exact length lets the appends below run without reallocating.
    out.reserve(total);
    const QLatin1String crlf("\r\n");
    for (const Section& s : m_sections) {
        out += QLatin1Char('[');
        out += s.name;
        out += QLatin1Char(']');
        out += crlf;
        for (const Line& line : s.lines) {
            out += LineView(line);
            out += crlf;
        }
        out += crlf;
    }
    return out;
}

QByteArray TMemIniFile2::ToBytes() const
{
    // Straight to single bytes when every character has one, without the
    // whole text in between; otherwise the UTF-8 form of the text.
    const qsizetype total = TextLength();
    // The buffer is exactly TextLength bytes, which holds only while each unit written by put
    // takes one byte.
    QByteArray out(total, Qt::Uninitialized);
    char* dst = out.data();
    auto put = [&dst](QStringView text) {
        const char16_t* src = text.utf16();
        for (qsizetype i = 0, n = text.size(); i < n; ++i) {
            const char16_t c = src[i];
            if (c < 0x80) {
                *dst++ = char(c);
                continue;
            }
            // Units from 0x80 up go through TextCodec::Cp1252Byte; a negative result means no
            // single byte holds that unit.
            const int b = TextCodec::Cp1252Byte(c);
            if (b < 0)
                return false;
            *dst++ = char(b);
        }
        return true;
    };
    for (const Section& s : m_sections) {
        *dst++ = '[';
        // One unmappable unit abandons the partly filled buffer, and the whole text is encoded
        // again by the other route.
        if (!put(s.name))
            return TextCodec::EncodeDocument(ToText());
        *dst++ = ']';
        *dst++ = '\r';
        *dst++ = '\n';
        for (const Line& line : s.lines) {
            if (!put(LineView(line)))
                return TextCodec::EncodeDocument(ToText());
            *dst++ = '\r';
            *dst++ = '\n';
        }
        *dst++ = '\r';
        *dst++ = '\n';
    }
    return out;
}

void TMemIniFile2::Clear()
{
    // Clear counts as a change, so a cleared document reads as modified until it is written or
    // reloaded.
    m_modified = true;
    m_sections.clear();
    m_sectionTable.clear();
    m_sectionsIndexed = false;
    m_text.clear();
    m_owned.clear();
}

TMemIniFile2::Section& TMemIniFile2::AddSection(const QString& name)
{
    // push_back can move every Section, so a Section pointer taken before this call must not be
    // used after it.
    m_sections.push_back(Section{name, {}, {}, false});
    m_sections.back().lines.reserve(4); // most sections are small: one allocation
    if (m_sectionsIndexed) {
        // This keeps each table at most half full, so probing always meets an empty slot. For
        // example, with 16 slots the ninth section makes 18 > 16, and the table is dropped to be
        // rebuilt.
        if (m_sections.size() * 2 > m_sectionTable.size())
            m_sectionsIndexed = false; // rebuilt larger on the next lookup
        else
            InsertSection(qsizetype(m_sections.size()) - 1);
    }
    return m_sections.back();
}

void TMemIniFile2::InsertSection(qsizetype position) const
{
    const QStringView name = m_sections[size_t(position)].name;
    const size_t mask = m_sectionTable.size() - 1;
    size_t slot = FoldedHash(name) & mask;
    while (true) {
        const qint32 taken = m_sectionTable[slot];
        // Slots hold position + 1 so that 0 can mean empty.
        if (taken == 0) {
            m_sectionTable[slot] = qint32(position + 1);
            return;
        }
        if (SameKey(m_sections[size_t(taken - 1)].name, name))
            return; // the first section of a name is the one found
        // Linear probing: the capacity is a power of two, so the mask wraps the slot index.
        slot = (slot + 1) & mask;
    }
}

void TMemIniFile2::IndexSections() const
{
    if (m_sectionsIndexed)
        return;
    size_t capacity = 16;
    // For example, 20 sections need at least 40 slots, so the capacity doubles from 16 to 32 to
    // 64.
    while (capacity < m_sections.size() * 2)
        capacity <<= 1;
    m_sectionTable.assign(capacity, 0);
    for (qsizetype i = 0; i < qsizetype(m_sections.size()); ++i)
        InsertSection(i);
    m_sectionsIndexed = true;
}

const TMemIniFile2::Section* TMemIniFile2::FindSection(QStringView name) const
{
    IndexSections();
    const size_t mask = m_sectionTable.size() - 1;
    size_t slot = FoldedHash(name) & mask;
    // An empty slot ends the probe, meaning the name is absent; the half-full rule guarantees one
    // exists.
    while (true) {
        const qint32 taken = m_sectionTable[slot];
        if (taken == 0)
            return nullptr;
        if (SameKey(m_sections[size_t(taken - 1)].name, name))
            return &m_sections[size_t(taken - 1)];
        slot = (slot + 1) & mask;
    }
}

TMemIniFile2::Section* TMemIniFile2::FindSection(QStringView name)
{
    // This reuses the const lookup; casting the constness away is valid because the object itself
    // is non-const here.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

void TMemIniFile2::IndexSection(const Section& section) const
{
    if (section.indexed)
        return;
    size_t capacity = 16;
    while (capacity < section.lines.size() * 2)
        capacity <<= 1;
    // The table is built only on demand; table and indexed are mutable so that const lookups can
    // build it.
    section.table.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < section.lines.size(); ++i) {
        // Lines without "=" take no slot, but the table is still sized for all the lines.
        const QStringView key = KeyView(section.lines[i]);
        if (key.isNull())
            continue;
        size_t slot = FoldedHash(key) & mask;
        while (true) {
            const qint32 taken = section.table[slot];
            if (taken == 0) {
                section.table[slot] = qint32(i + 1);
                break;
            }
            // A later line with the same key stays out of the table, so lookups always return the
            // first one.
            if (SameKey(KeyView(section.lines[size_t(taken - 1)]), key))
                break; // the first line with this key wins
            slot = (slot + 1) & mask;
        }
    }
    section.indexed = true;
}

qsizetype TMemIniFile2::FindLine(const Section& section, QStringView key) const
{
    // Small sections are searched directly; a table costs more there.
    if (!section.indexed && section.lines.size() < 16) {
        for (size_t i = 0; i < section.lines.size(); ++i) {
            const QStringView k = KeyView(section.lines[i]);
            if (!k.isNull() && SameKey(k, key))
                return qsizetype(i);
        }
        return -1;
    }
    IndexSection(section);
    const size_t mask = section.table.size() - 1;
    size_t slot = FoldedHash(key) & mask;
    while (true) {
        const qint32 taken = section.table[slot];
        if (taken == 0)
            return -1;
        if (SameKey(KeyView(section.lines[size_t(taken - 1)]), key))
            return taken - 1;
        slot = (slot + 1) & mask;
    }
}

QString TMemIniFile2::ReadRaw(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = FindSection(section);
    if (!s)
        return defaultValue;
    const qsizetype i = FindLine(*s, key);
    if (i < 0)
        return defaultValue;
    const QStringView line = LineView(s->lines[size_t(i)]);
    // The line was found by its key, so it holds an "="; everything after the first "=" is the
    // value, including any further "=".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).toString();
}

void TMemIniFile2::WriteRaw(const QString& section, const QString& key, const QString& value)
{
    const QString safeKey = ReplaceLineBreaksWithBlanks(key);
    Section* s = FindSection(section);
    // A missing section is added at the end of the document, with the line breaks in its name
    // blanked.
    if (!s)
        s = &AddSection(ReplaceLineBreaksWithBlanks(section));
    m_modified = true;
    const QString text = safeKey + QLatin1Char('=') + ReplaceLineBreaksWithBlanks(value);
    const qsizetype i = FindLine(*s, safeKey);
    // An existing key, the first of any duplicates, is rewritten in place and keeps its position
    // in the section.
    if (i >= 0) {
        SetLine(s->lines[size_t(i)], text);
        return;
    }
    s->lines.push_back(NewLine(text));
    if (s->indexed) {
        // Grow the table when it is half full; otherwise add the new key.
        if (s->lines.size() * 2 > s->table.size()) {
            s->indexed = false;
        } else {
            const size_t mask = s->table.size() - 1;
            size_t slot = FoldedHash(safeKey) & mask;
            while (s->table[slot] != 0)
                slot = (slot + 1) & mask;
            // lines.size() is the new line's position + 1, the form the table stores.
            s->table[slot] = qint32(s->lines.size());
        }
    }
}

bool TMemIniFile2::ReadFlag(const QString& section, const QString& key, bool defaultValue) const
{
    const QString raw = ReadRaw(section, key, QString());
    bool ok = false;
    // Decimal text is read after trimming, so " 1 " counts as true and any nonzero number is true.
    const int value = raw.trimmed().toInt(&ok);
    if (!ok) {
        const int hex = ToIntOr(raw, INT_MIN);
        // INT_MIN marks that ToIntOr could not read the text either, and the default then applies.
        if (hex == INT_MIN)
            return defaultValue;
        return hex != 0;
    }
    return value != 0;
}

void TMemIniFile2::WriteFlag(const QString& section, const QString& key, bool value)
{
    WriteRaw(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

int TMemIniFile2::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    return ToIntOr(ReadRaw(section, key, QString()), defaultValue);
}

bool TMemIniFile2::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile2::KeyExists(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    return s && FindLine(*s, key) >= 0;
}

QStringList TMemIniFile2::ListKeys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section)) {
        keys.reserve(qsizetype(s->lines.size()));
        for (const Line& line : s->lines) {
            const QStringView k = KeyView(line);
            if (!k.isNull())
                keys.append(k.toString());
        }
    }
    return keys;
}

QStringList TMemIniFile2::ListSections() const
{
    QStringList names;
    names.reserve(qsizetype(m_sections.size()));
    for (const Section& s : m_sections)
        names.append(s.name);
    return names;
}

QStringList TMemIniFile2::ListEntries(const QString& section) const
{
    QStringList entries;
    if (const Section* s = FindSection(section)) {
        entries.reserve(qsizetype(s->lines.size()));
        for (const Line& line : s->lines)
            entries.append(LineView(line).toString());
    }
    return entries;
}

void TMemIniFile2::ForEachEntry(const QString& section,
                                const std::function<void(QStringView key, QStringView value)>& visit) const
{
    const Section* s = FindSection(section);
    if (!s)
        return;
    for (const Line& line : s->lines) {
        const QStringView view = LineView(line);
        const qsizetype eq = view.indexOf(QLatin1Char('='));
        // Lines without "=" are passed over here, as in ListKeys; only ListEntries returns them.
        if (eq >= 0)
            visit(view.left(eq), view.mid(eq + 1));
    }
}

void TMemIniFile2::RemoveSection(const QString& section)
{
    const Section* found = FindSection(section);
    if (!found)
        return;
    // Only the first section of that name goes; later duplicates stay, and the next lookup finds
    // them.
    m_sections.erase(m_sections.begin() + (found - m_sections.data()));
    // Positions after the removed section shift down, so the table is rebuilt at the next lookup.
    m_sectionsIndexed = false;
    m_modified = true;
}

void TMemIniFile2::RemoveKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return;
    const qsizetype i = FindLine(*s, key);
    if (i < 0)
        return;
    // Only the first line with the key is removed; a duplicate after it becomes the one found.
    s->lines.erase(s->lines.begin() + i);
    s->indexed = false;
    m_modified = true;
}

Status TMemIniFile2::WriteToFile()
{
    if (m_fileName.isEmpty())
        return Status::Failure(QStringLiteral("the document has no file name"));
    // The modified flag clears only on success, so after a failed write the document still reads
    // as unsaved.
    Status status = SafeFile::WriteAtomically(m_fileName, ToBytes(), m_ownerOnly);
    if (status)
        m_modified = false;
    return status;
}

Status TMemIniFile2::SaveAndFree()
{
    Status status = WriteToFile();
    // Clear keeps the file name, so the same object can be loaded or written again.
    if (status)
        Clear();
    return status;
}

QString EscapeLineBreaks(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += kLineBreakMarker;
            // Skipping the LF turns CR LF into one marker, not two. For example, "a\r\nb\nc"
            // becomes a, marker, b, marker, c.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kLineBreakMarker;
        } else {
            out += c;
        }
    }
    return out;
}

QString UnescapeLineBreaks(const QString& text)
{
    // The cheap check for "~" skips the substring search for most values.
    if (text.isEmpty() || !text.contains(QLatin1Char('~')) || !text.contains(kLineBreakMarker))
        return text;
    QString out = text;
    out.replace(kLineBreakMarker, QStringLiteral("\r\n"));
    return out;
}

QString ReadEscaped(const TMemIniFile2& doc, const QString& section, const QString& key,
                    const QString& defaultValue)
{
    // The default also passes through the unescaping, so a default that holds the marker comes
    // back with CR LF.
    return UnescapeLineBreaks(doc.ReadRaw(section, key, defaultValue));
}

void WriteEscaped(TMemIniFile2& doc, const QString& section, const QString& key, const QString& text)
{
    // The escaped text has no CR or LF left, so the blanking in WriteRaw changes nothing.
    doc.WriteRaw(section, key, EscapeLineBreaks(text));
}
