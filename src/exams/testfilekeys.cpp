/*
 * Recognises the key names of one store section against a table of key shapes and gathers the
 * section's values by key id. KeyTable turns each KeyEntry (head, optional first number, middle,
 * optional second number, tail) into an upper-case pattern with "#" for each number and puts the
 * patterns in a power-of-two open-addressed hash table. Recognise upper-cases a key, tries it
 * whole, and then tries it with its last one or two runs of digits replaced by "#", returning the
 * id and the numbers. SectionValues remembers the results per key text, Gather files every entry
 * of a section under its id and numbers, and Text, Int, Real and Flag convert the gathered views
 * and fall back to defaults.
 */
#include "exams/testfilekeys.h"

#include "core/inidocument.h"
#include "core/textutil.h"
#include "exams/numbertext.h"

#include <climits>
#include <cmath>

namespace {

// Longer keys are never recognised; the bound also sizes the stack buffers in Recognise.
constexpr size_t kLongestKey = 48;

// ASCII only; the table's patterns are built this way and compared with keys upper-cased the same
// way.
std::string Upper(const char* text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return out;
}

// A run of digits as a number 1..max; 0 when it is not one the writer
// spells (leading zeros, too long) or past the bound.
int NumberOf(const char* text, size_t from, size_t to, int max)
{
    // More than 9 digits is rejected so that the int cannot overflow. Leading zeros or values
    // above `max` give 0: "07" gives 0, and "12" with max 10 gives 0.
    if (to - from > 9 || text[from] == '0')
        return 0;
    int value = 0;
    for (size_t i = from; i < to; ++i)
        value = value * 10 + (text[i] - '0');
    return value <= max ? value : 0;
}

// 32-bit FNV-1a over the bytes.
size_t Hash(std::string_view text)
{
    quint32 h = 2166136261u;
    for (const char c : text)
        h = (h ^ quint32(quint8(c))) * 16777619u;
    return h;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The plain forms the writer produces, read without the lenient readers'
// copying; anything else goes through them.
bool AllDigits(QStringView text, qsizetype maxLength)
{
    if (text.isEmpty() || text.size() > maxLength)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool PlainDecimal(QStringView text)
{
    qsizetype digits = 0;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else if (!(c == QLatin1Char('-') && i == 0))
            return false;
    }
    return digits > 0;
}

} // namespace

// Ids need not be contiguous; a gap is filled with KeyEntry{-1, ""} so that m_keys, m_patterns and
// the id numbering stay aligned.
KeyTable::KeyTable(const std::vector<KeyEntry>& keys)
{
    // Placed by id, so that the order they are listed in does not matter.
    for (const KeyEntry& k : keys) {
        if (size_t(k.id) >= m_keys.size())
            m_keys.resize(size_t(k.id) + 1, KeyEntry{-1, ""});
        m_keys[size_t(k.id)] = k;
    }
    m_patterns.reserve(m_keys.size());
    for (const KeyEntry& k : m_keys) {
        std::string pattern = Upper(k.head);
        if (k.maxFirst > 0)
            pattern += '#';
        pattern += Upper(k.middle);
        if (k.maxSecond > 0)
            pattern += '#';
        pattern += Upper(k.tail);
        m_patterns.push_back(std::move(pattern));
    }
    // Capacity is a power of two at least four times the pattern count, and at least 16 (40
    // patterns give 256). The mask then replaces a modulo, and the table never fills, so probing
    // always reaches an empty slot.
    size_t capacity = 16;
    while (capacity < m_patterns.size() * 4)
        capacity <<= 1;
    m_slots.assign(capacity, 0);
    for (size_t id = 0; id < m_patterns.size(); ++id) {
        size_t slot = Hash(m_patterns[id]) & (capacity - 1);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & (capacity - 1);
        // A slot stores id+1, so 0 can mean empty.
        m_slots[slot] = int(id) + 1;
    }
}

// Builds the key name from its parts: with head "QC", a first number, no middle and tail "TA",
// Name(id, 3) gives "QC3TA".
QString KeyTable::Name(int id, int first, int second) const
{
    const KeyEntry& k = m_keys[size_t(id)];
    QString name = QLatin1String(k.head);
    if (k.maxFirst > 0)
        name += QString::number(first);
    name += QLatin1String(k.middle);
    if (k.maxSecond > 0)
        name += QString::number(second);
    name += QLatin1String(k.tail);
    return name;
}

// Linear probing from the hashed slot; it stops at the first empty slot, which the quarter load
// guarantees exists.
int KeyTable::Find(std::string_view pattern) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = Hash(pattern) & mask;; slot = (slot + 1) & mask) {
        const int taken = m_slots[slot];
        if (taken == 0)
            return -1;
        if (m_patterns[size_t(taken - 1)] == pattern)
            return taken - 1;
    }
}

KeyTable::Match KeyTable::Recognise(QStringView key) const
{
    const size_t n = size_t(key.size());
    if (n == 0 || n > kLongestKey)
        return {};
    char text[kLongestKey];
    for (size_t i = 0; i < n; ++i) {
        char32_t u = key[qsizetype(i)].unicode();
        // The store compares keys by their case-folded characters.
        if (u >= 0x80)
            u = QChar::toCaseFolded(u);
        if (u >= 0x80 || u == '#')
            return {};
        if (u >= 'a' && u <= 'z')
            u -= 32;
        text[i] = char(u);
    }
    // A whole-key match counts only for an entry without numbers; an entry with numbers matched
    // literally is refused.
    if (const int id = Find(std::string_view(text, n)); id >= 0)
        return m_keys[size_t(id)].maxFirst == 0 ? Match{id} : Match{};

    // The last two runs of digits, last first.
    size_t runStart[2] = {};
    size_t runEnd[2] = {};
    int runs = 0;
    // Scans backwards: in "MRA2_QC5TA" run 0 is "5" and run 1 is "2".
    for (size_t end = n; end > 0 && runs < 2;) {
        if (!IsDigit(text[end - 1])) {
            --end;
            continue;
        }
        size_t start = end;
        while (start > 0 && IsDigit(text[start - 1]))
            --start;
        runStart[runs] = start;
        runEnd[runs] = end;
        ++runs;
        end = start;
    }
    // Tries the last run alone first ("MRA2_QC#TA") and then the last two ("MRA#_QC#TA"). A
    // pattern found with the wrong number of "#" moves on to the next try.
    for (int numbers = 1; numbers <= runs; ++numbers) {
        // The key with its last `numbers` runs of digits as "#".
        char pattern[kLongestKey];
        size_t length = 0;
        size_t from = 0;
        for (int r = numbers - 1; r >= 0; --r) {
            for (size_t i = from; i < runStart[r]; ++i)
                pattern[length++] = text[i];
            pattern[length++] = '#';
            from = runEnd[r];
        }
        for (size_t i = from; i < n; ++i)
            pattern[length++] = text[i];
        const int id = Find(std::string_view(pattern, length));
        if (id < 0)
            continue;
        const KeyEntry& k = m_keys[size_t(id)];
        if (numbers == 1 && k.maxFirst > 0 && k.maxSecond == 0) {
            // Numbers are checked against the entry's maxima, so "QC0TA" or a choice past maxFirst
            // is not recognised.
            const int first = NumberOf(text, runStart[0], runEnd[0], k.maxFirst);
            return first > 0 ? Match{id, first} : Match{};
        }
        if (numbers == 2 && k.maxSecond > 0) {
            const int first = NumberOf(text, runStart[1], runEnd[1], k.maxFirst);
            const int second = NumberOf(text, runStart[0], runEnd[0], k.maxSecond);
            return first > 0 && second > 0 ? Match{id, first, second} : Match{};
        }
    }
    return {};
}

// The remembered table has twice kRemembered slots and holds at most kRemembered keys, so a probe
// always ends on an empty slot; m_values holds one list per table id.
SectionValues::SectionValues(const KeyTable& table)
    : m_table(table), m_rememberedSlots(kRemembered * 2, 0), m_values(size_t(table.Size()))
{
    m_remembered.reserve(kRemembered);
}

// On a miss, `slot` is the empty slot where the probe stopped, and a new key is stored there. Once
// kRemembered keys are remembered, later keys are recognised afresh on each call.
KeyTable::Match SectionValues::Recognise(QStringView key)
{
    quint32 h = 2166136261u;
    for (const QChar c : key)
        h = (h ^ c.unicode()) * 16777619u;
    const size_t mask = m_rememberedSlots.size() - 1;
    size_t slot = h & mask;
    for (;; slot = (slot + 1) & mask) {
        const int taken = m_rememberedSlots[slot];
        if (taken == 0)
            break;
        const Remembered& r = m_remembered[size_t(taken - 1)];
        if (r.key == key)
            return r.match;
    }
    const KeyTable::Match match = m_table.Recognise(key);
    if (m_remembered.size() < kRemembered) {
        m_remembered.push_back({key.toString(), match});
        m_rememberedSlots[slot] = int(m_remembered.size());
    }
    return match;
}

// The value lists are cleared, not freed, between sections.
void SectionValues::Gather(const TMemIniFile2& doc, const QString& section)
{
    for (auto& values : m_values)
        values.clear();
    doc.ForEachEntry(section, [this](QStringView key, QStringView value) {
        const KeyTable::Match m = Recognise(key);
        if (m.id < 0)
            return;
        const KeyEntry& k = m_table.Entry(m.id);
        // Two-number values are laid out row by row: with maxSecond 50, first 2 and second 3 give
        // slot 1*50 + 2 = 52.
        const size_t slot = k.maxFirst == 0 ? 0
                            : k.maxSecond == 0
                                ? size_t(m.first - 1)
                                : size_t(m.first - 1) * size_t(k.maxSecond) + size_t(m.second - 1);
        std::vector<QStringView>& values = m_values[size_t(m.id)];
        if (slot >= values.size())
            values.resize(slot + 1);
        // A view of a stored value is never null, so null marks "absent".
        if (values[slot].isNull())
            values[slot] = value.isNull() ? QStringView(u"") : value;
    });
}

// An out-of-range number or a value never gathered gives a null view, which every converter below
// treats as absent.
QStringView SectionValues::Get(int id, int first, int second) const
{
    const KeyEntry& k = m_table.Entry(id);
    size_t slot = 0;
    if (k.maxFirst > 0) {
        if (first < 1 || first > k.maxFirst)
            return {};
        slot = size_t(first - 1);
        if (k.maxSecond > 0) {
            if (second < 1 || second > k.maxSecond)
                return {};
            slot = slot * size_t(k.maxSecond) + size_t(second - 1);
        }
    }
    const std::vector<QStringView>& values = m_values[size_t(id)];
    return slot < values.size() ? values[slot] : QStringView();
}

QString SectionValues::Text(int id, const QString& def, int first, int second) const
{
    const QStringView value = Get(id, first, second);
    // A value equal to the default shares its text ("0", the default font).
    if (value.isNull() || value == def)
        return UnescapeLineBreaks(def);
    return UnescapeLineBreaks(value.toString());
}

// Up to 9 plain digits are converted directly, since 999999999 fits in an int; anything else goes
// through ToIntLoose, as the default does.
int SectionValues::Int(int id, int def, int first, int second) const
{
    const QStringView value = Get(id, first, second);
    if (value.isNull())
        return ToIntLoose(QString::number(def));
    if (AllDigits(value, 9)) {
        int n = 0;
        for (const QChar c : value)
            n = n * 10 + (c.unicode() - '0');
        return n;
    }
    return ToIntLoose(value.toString());
}

// A plain decimal that fails to parse or is not finite gives 0.0; "-" or "." alone has no digits
// and goes to ToFloatLoose.
double SectionValues::Real(int id, double def, int first, int second) const
{
    const QStringView value = Get(id, first, second);
    if (value.isNull())
        return ToFloatLoose(GeneralDecimalText(def));
    if (PlainDecimal(value)) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    }
    return ToFloatLoose(value.toString());
}

// "0" and "1" are decided at once. Other values are tried as a trimmed decimal and then through
// ToIntOr with an INT_MIN sentinel that selects the default; absent values take the same path.
bool SectionValues::Flag(int id, bool def, int first, int second) const
{
    const QStringView value = Get(id, first, second);
    if (value.size() == 1 && (value[0] == QLatin1Char('0') || value[0] == QLatin1Char('1')))
        return value[0] == QLatin1Char('1');
    // The store's flag reader: a decimal or 0x-hex number, else the default.
    const QString raw = value.toString();
    bool ok = false;
    const int n = raw.trimmed().toInt(&ok);
    if (ok)
        return n != 0;
    const int hex = ToIntOr(raw, INT_MIN);
    return hex == INT_MIN ? def : hex != 0;
}
