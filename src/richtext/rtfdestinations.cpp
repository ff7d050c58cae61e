/*
 * Collects the font table, colour table, picture data and field instructions as the reader passes
 * in words, text and bytes, and answers the document builder's lookups. A font entry is built from
 * \f, \fcharset and name text, and is added at its ';' or when its group ends. A colour entry is
 * built from components and is added at each ';', after which Begin resets the components.
 * Pictures pair hex digits into bytes. Fields are numbered in the order Start is called, and
 * Result turns a HYPERLINK instruction into a link number that Link later resolves.
 */
#include "richtext/rtfdestinations.h"

#include "richtext/rtfcodepage.h"
#include "richtext/rtftokenizer.h"

#include <QStringList>
#include <algorithm>

namespace {

// Limits that keep hostile input from costing more than its length.
constexpr int kMaxColors = 4096;
constexpr int kMaxFonts = 4096;
constexpr int kMaxFontName = 256;
constexpr int kMaxInstruction = 4096;

} // namespace

// \f resets the charset and the name, so a font without \fcharset does not keep the previous
// font's set.
bool RtfFontTable::Word(RtfWord word, int param)
{
    if (word == RtfWord::kw_f) {
        m_number = param;
        m_charset = 0;
        m_name.clear();
        return true;
    }
    if (word == RtfWord::kw_fcharset) {
        m_charset = param;
        return true;
    }
    return false;
}

void RtfFontTable::Text(const QString& text)
{
    // Name characters past kMaxFontName are dropped. A ';' adds the font only once \f has set a
    // number, and it clears the name either way: with \f1, "Arial;" adds font 1 named "Arial".
    for (QChar ch : text) {
        if (ch == u';') {
            if (m_number >= 0)
                Add();
            m_name.clear();
        } else if (m_name.size() < kMaxFontName) {
            m_name.append(ch);
        }
    }
}

void RtfFontTable::EndGroup()
{
    // After a ';' the name is already empty, so a font ended by both ';' and its group's end is
    // not added twice.
    if (m_number >= 0 && !m_name.trimmed().isEmpty()) {
        Add();
        m_name.clear();
    }
}

void RtfFontTable::Add()
{
    // Fonts past kMaxFonts are dropped; a repeated number replaces the earlier entry, as
    // QHash::insert overwrites.
    if (m_fonts.size() >= kMaxFonts)
        return;
    const QString name = m_name.trimmed();
    // Symbol fonts hold symbols whatever character set they name.
    const int codePage = name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0
                             ? 42
                             : RtfCodePage::ForCharset(m_charset);
    m_fonts.insert(m_number, Font{name, codePage});
}

int RtfFontTable::CodePage(int font, int fallback) const
{
    const auto it = m_fonts.constFind(font);
    // An unknown font, or one whose charset maps to code page 0, gives the fallback.
    return it != m_fonts.constEnd() && it->codePage != 0 ? it->codePage : fallback;
}

QString RtfFontTable::Family(int font) const
{
    const auto it = m_fonts.constFind(font);
    return it != m_fonts.constEnd() ? it->name : QString();
}

void RtfColorTable::Begin()
{
    // -1 marks a component the entry has not given.
    m_red = m_green = m_blue = -1;
}

bool RtfColorTable::Word(RtfWord word, int param)
{
    // Components are clamped, so \red300 gives 255 and a negative value gives 0.
    if (word == RtfWord::kw_red)
        m_red = std::clamp(param, 0, 255);
    else if (word == RtfWord::kw_green)
        m_green = std::clamp(param, 0, 255);
    else if (word == RtfWord::kw_blue)
        m_blue = std::clamp(param, 0, 255);
    else
        return false;
    return true;
}

void RtfColorTable::Byte(char c)
{
    if (c != ';')
        return;
    // An entry with no component given stays an invalid QColor (automatic); otherwise missing
    // components are 0, so "\red255;" gives (255,0,0). Past kMaxColors entries are dropped, but
    // the components are still reset.
    if (int(m_colors.size()) < kMaxColors)
        m_colors.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                               ? QColor()
                               : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    Begin();
}

QColor RtfColorTable::At(int index) const
{
    // Index 0 and indexes out of range always read as the automatic colour.
    return index > 0 && size_t(index) < m_colors.size() ? m_colors[index] : QColor();
}

bool RtfPicture::Word(const RtfKeyword& keyword, int param)
{
    if (keyword.kind == RtfWordKind::PictureFormat) {
        kind = keyword.value;
        return true;
    }
    switch (keyword.word) {
    case RtfWord::kw_picw:
        picw = param;
        return true;
    case RtfWord::kw_pich:
        pich = param;
        return true;
    case RtfWord::kw_picwgoal:
        goalw = param;
        return true;
    case RtfWord::kw_pichgoal:
        goalh = param;
        return true;
    case RtfWord::kw_picscalex:
        scalex = param;
        return true;
    case RtfWord::kw_picscaley:
        scaley = param;
        return true;
    default:
        return false;
    }
}

void RtfPicture::HexDigit(char c)
{
    // Characters that RtfHexValue rejects are skipped. nibble holds a pending high digit (-1 when
    // none), so "8" then "9" appends 0x89; an odd last digit is never appended.
    const int value = RtfHexValue(c);
    if (value < 0)
        return;
    if (nibble < 0) {
        nibble = value;
    } else {
        data.append(char(nibble * 16 + value));
        nibble = -1;
    }
}

int RtfFields::Start()
{
    m_instructions.emplace_back();
    return int(m_instructions.size()) - 1;
}

void RtfFields::AppendInstruction(int field, const QString& text)
{
    // Unknown field numbers are ignored. Text stops being added once the instruction reaches
    // kMaxInstruction, but a single append may pass that limit.
    if (field >= 0 && size_t(field) < m_instructions.size() && m_instructions[field].size() < kMaxInstruction)
        m_instructions[field] += text;
}

// A field shows its result; a HYPERLINK field's result links to its target.
int RtfFields::Result(int field)
{
    if (field < 0 || size_t(field) >= m_instructions.size())
        return -1;
    const QStringList words = m_instructions[field].split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return -1;
    QString target;
    bool local = false;
    // The first word that does not begin with a backslash is the target. \l makes the target a
    // place in the document, and other switches are passed over.
    for (int i = 1; i < words.size(); ++i) {
        if (words[i] == QLatin1String("\\l")) {
            local = true;
        } else if (!words[i].startsWith(u'\\')) {
            target = words[i];
            if (target.startsWith(u'"')) {
                // A quoted target may hold blanks: rejoin up to the closing quote.
                for (int j = i + 1; j < words.size() && !target.endsWith(u'"'); ++j)
                    target += u' ' + words[j];
                target.remove(u'"');
            }
            break;
        }
    }
    if (target.isEmpty())
        return -1;
    // Each successful call adds a new link: HYPERLINK \l "top" gives "#top".
    m_links.push_back(local ? u'#' + target : target);
    return int(m_links.size()) - 1;
}

QString RtfFields::Link(int link) const
{
    return link >= 0 && size_t(link) < m_links.size() ? m_links[link] : QString();
}
