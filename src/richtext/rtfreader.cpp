/*
 * Reads RTF bytes, starting at the first "{\rtf", into a QTextDocument. RtfTokenizer cuts the
 * bytes into tokens, and RtfParser::Run sends each token to a handler. Opening a group pushes a
 * copy of the current GroupState and closing one pops it, so formats and the destination fall back
 * to the outer group's. Text bytes wait in m_bytes and are decoded together with the current
 * font's code page. EmitText then sends the decoded text to the builder, a field instruction, a
 * footnote or the font table. The QString overload first turns its text back into bytes.
 */
#include "richtext/rtfreader.h"

#include "richtext/rtfcodepage.h"
#include "richtext/rtfdestinations.h"
#include "richtext/rtfdocumentbuilder.h"
#include "richtext/rtfkeywords.h"
#include "richtext/rtftokenizer.h"

#include "core/textcodec.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

// Limits that keep hostile input from costing more than its length.
constexpr int kMaxDepth = 256;
constexpr int kMaxUnicodeSkip = 16;

// Where the text and words of a group go; Skip drops them.
enum class Dest : quint8 { Text, Skip, FontTable, ColorTable, Picture, FieldInst, Footnote };

// Copied whole when a group opens, so a subgroup inherits every property and closing it restores
// the outer values.
struct GroupState
{
    Dest dest = Dest::Text;
    RtfCharProps chr;
    RtfParaProps para;
    int uc = 1;
    // Index from m_fields.Start() for the enclosing field, -1 outside a field; \fldinst and
    // \fldrslt subgroups inherit it.
    int field = -1;
};

// Follows the groups and destinations of the input and hands each piece to
// the part it belongs to: body text and its formats to the document
// builder, everything else to the destination that collects it.
class RtfParser
{
public:
    RtfParser(const QByteArray& data, qsizetype start, QTextDocument& document)
        : m_tokens(data, start), m_builder(document, m_fonts, m_colors, m_fields)
    {
    }
    void Run();

private:
    GroupState& State() { return m_stack.back(); }
    // The code page of the current font from the font table, with the \ansicpg value as the
    // fallback.
    int CodePage() { return m_fonts.CodePage(State().chr.font, m_ansiCodePage); }

    void OpenGroup();
    void CloseGroup();
    void ControlWord(const RtfKeyword& keyword, bool hasParam, int param);
    bool DestinationWord(RtfWord word, GroupState& state);
    bool DestinationProperty(const RtfKeyword& keyword, int param, bool star, GroupState& state);
    void DocumentWord(RtfWord word, int param, GroupState& state);
    void BreakWord(RtfWord word, GroupState& state);
    void TableWord(RtfWord word, int param, GroupState& state);
    void ParagraphWord(RtfWord word, int param, GroupState& state);
    void FormatWord(RtfWord word, bool hasParam, int param, GroupState& state);
    void ControlSymbol(char c);
    void HexByte(int value);
    void TextByte(char c);
    void Binary(QByteArrayView bytes);

    void FlushBytes();
    void EndPendingSurrogate();
    void EmitText(const QString& text);
    void EmitUnicode(int code);
    void FlushRun() { m_builder.FlushRun(State().para); }

    void StartPicture();
    void FinishPicture();
    void Finish();

    RtfTokenizer m_tokens;
    RtfFontTable m_fonts;
    RtfColorTable m_colors;
    RtfFields m_fields;
    RtfPicture m_picture;
    RtfDocumentBuilder m_builder;

    std::vector<GroupState> m_stack;
    // Groups opened beyond kMaxDepth. Their closing braces only count this down and pop nothing.
    // For example, at depth 256 "{{}}" raises it to 2 and lowers it back to 0, leaving the stack
    // unchanged.
    int m_overflow = 0;
    // Set by \* and consumed by the next control word only; group braces, \bin and every control
    // word clear it.
    bool m_star = false;
    int m_ucSkip = 0;
    // A high surrogate waiting for its low half; 0 when none is waiting.
    int m_highSurrogate = 0;
    int m_ansiCodePage = 1252;
    // The \deff font, restored by \plain.
    int m_defaultFont = -1;
    // Text and \'hh bytes not yet decoded. They are decoded together, so a multibyte sequence
    // split between the two forms still decodes as one character.
    QByteArray m_bytes;
    // Text of the footnote being read; m_footnotes collects the finished notes for the builder.
    QString m_footnote;
    QStringList m_footnotes;
};

void RtfParser::Run()
{
    m_stack.reserve(64);
    // The base state stays at the bottom: CloseGroup never pops it, so State() always has an
    // element.
    m_stack.push_back(GroupState());
    // The tokenizer returns End at the end of the input and after a trailing backslash.
    for (RtfToken token = m_tokens.Next(); token.type != RtfToken::Type::End; token = m_tokens.Next()) {
        switch (token.type) {
        case RtfToken::Type::GroupStart:
            OpenGroup();
            break;
        case RtfToken::Type::GroupEnd:
            CloseGroup();
            break;
        case RtfToken::Type::Word:
            ControlWord(*token.keyword, token.hasParam, token.param);
            break;
        case RtfToken::Type::Symbol:
            ControlSymbol(token.symbol);
            break;
        case RtfToken::Type::Hex:
            HexByte(token.hex);
            break;
        case RtfToken::Type::Text:
            for (char c : token.bytes)
                TextByte(c);
            break;
        case RtfToken::Type::Binary:
            Binary(token.bytes);
            break;
        case RtfToken::Type::End:
            break;
        }
    }
    Finish();
}

void RtfParser::OpenGroup()
{
    FlushBytes();
    m_ucSkip = 0;
    m_star = false;
    if (m_stack.size() >= size_t(kMaxDepth)) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void RtfParser::CloseGroup()
{
    // Text and the current run are flushed while the closing group's formats are still on top.
    FlushBytes();
    FlushRun();
    m_ucSkip = 0;
    m_star = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.size() <= 1)
        return; // a stray closing brace: keep reading with the outer state
    const GroupState closing = m_stack.back();
    if (closing.dest == Dest::FontTable)
        m_fonts.EndGroup();
    // A stack of two means the outermost {\rtf group is closing, so the body ends with that
    // group's paragraph properties.
    if (m_stack.size() == 2 && closing.dest == Dest::Text)
        m_builder.EndBody(closing.para);
    m_stack.pop_back();
    // The picture depth is the stack size minus one when \pict was read. For example, \pict at
    // size 3 gives depth 2, and popping that group back to size 2 finishes the picture, judged by
    // the outer group's destination.
    if (m_picture.active && m_stack.size() <= m_picture.depth)
        FinishPicture();
    // A footnote ends only when the outer group is not itself a footnote, so subgroups inside a
    // note do not split it.
    if (closing.dest == Dest::Footnote && State().dest != Dest::Footnote) {
        const QString note = RtfShownText(m_footnote).trimmed();
        if (!note.isEmpty())
            m_footnotes.append(note);
        m_footnote.clear();
    }
}

void RtfParser::Binary(QByteArrayView bytes)
{
    m_star = false;
    FlushBytes();
    // \bin data is kept only as picture data; elsewhere it is dropped.
    if (m_picture.active && State().dest == Dest::Picture)
        m_picture.data.append(bytes);
}

void RtfParser::TextByte(char c)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (State().dest) {
    case Dest::Text:
    case Dest::FieldInst:
    case Dest::Footnote:
    case Dest::FontTable:
        m_bytes.append(c);
        break;
    case Dest::ColorTable:
        m_colors.Byte(c);
        break;
    case Dest::Picture:
        m_picture.HexDigit(c);
        break;
    case Dest::Skip:
        break;
    }
}

void RtfParser::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // The code page is taken when the bytes are flushed. ControlWord flushes before it handles any
    // word, so an \f change applies only to later bytes.
    const QString text = RtfCodePage::Decode(m_bytes, CodePage());
    m_bytes.clear();
    EmitText(text);
}

// A high surrogate that no low one follows shows as a replacement character.
void RtfParser::EndPendingSurrogate()
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        EmitText(QString(QChar::ReplacementCharacter));
    }
}

void RtfParser::EmitText(const QString& text)
{
    EndPendingSurrogate();
    GroupState& state = State();
    switch (state.dest) {
    case Dest::Text:
        if (!state.chr.hidden)
            m_builder.AppendText(text, state.chr, state.para);
        break;
    case Dest::FieldInst:
        m_fields.AppendInstruction(state.field, text);
        break;
    case Dest::Footnote:
        if (!state.chr.hidden)
            m_footnote += text;
        break;
    case Dest::FontTable:
        m_fonts.Text(text);
        break;
    default:
        break;
    }
}

// \uN gives one UTF-16 code unit (negative N as in a signed 16-bit
// number); a high surrogate waits for the low one that follows.
void RtfParser::EmitUnicode(int code)
{
    FlushBytes();
    if (code < 0)
        code += 65536;
    // Parameters below -65536 or above 65535 stay out of range and become U+FFFD.
    if (code < 0 || code > 0xFFFF) {
        EmitText(QString(QChar::ReplacementCharacter));
        return;
    }
    const QChar ch{char16_t(code)};
    if (ch.isHighSurrogate()) {
        // A second high surrogate in a row turns the first into U+FFFD and waits in its place.
        EndPendingSurrogate();
        m_highSurrogate = code;
        return;
    }
    if (ch.isLowSurrogate()) {
        if (!m_highSurrogate) {
            EmitText(QString(QChar::ReplacementCharacter));
            return;
        }
        QString pair;
        pair.append(QChar(char16_t(m_highSurrogate)));
        pair.append(ch);
        // Cleared before EmitText, because EmitText would otherwise emit U+FFFD for the surrogate
        // it is writing.
        m_highSurrogate = 0;
        EmitText(pair);
        return;
    }
    // EmitText first writes U+FFFD for any high surrogate still waiting, so a lone high surrogate
    // followed by an ordinary character gives U+FFFD and then that character.
    EmitText(QString(ch));
}

void RtfParser::StartPicture()
{
    // A \pict inside a picture that is still open is skipped, so only one picture is collected at
    // a time.
    if (m_picture.active) {
        State().dest = Dest::Skip;
        return;
    }
    // Closes the text run before the picture so the run keeps its place ahead of it.
    FlushRun();
    m_picture = RtfPicture();
    m_picture.active = true;
    m_picture.depth = m_stack.size() - 1;
    State().dest = Dest::Picture;
}

void RtfParser::FinishPicture()
{
    // Moving out and resetting clears active even when the picture is discarded below.
    RtfPicture picture = std::move(m_picture);
    m_picture = RtfPicture();
    if (State().dest != Dest::Text)
        return; // a picture inside a skipped or captured destination
    m_builder.Picture(std::move(picture), State().para);
}

void RtfParser::HexByte(int value)
{
    // \'hh: one byte in the current code page.
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    // A value of -1 (\' without two hex digits) is dropped. In a picture, data arrives as hex text
    // digits, so \'hh is ignored there.
    if (value >= 0 && State().dest != Dest::Picture)
        TextByte(char(value));
}

void RtfParser::ControlSymbol(char c)
{
    if (c == '*') {
        // \* does not use up a fallback token; it only marks the next control word.
        m_star = true;
        return;
    }
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes are literal text bytes.
        TextByte(c);
        break;
    case '\n':
    case '\r':
        // A backslash before a line end is a paragraph break in body text.
        if (State().dest == Dest::Text) {
            FlushBytes();
            m_builder.ParagraphBreak(State().para);
        }
        break;
    case '~':
        FlushBytes();
        EmitText(QString(QChar(0x00A0)));
        break;
    case '_':
        FlushBytes();
        EmitText(QString(QChar(0x2011)));
        break;
    case '\t':
        FlushBytes();
        EmitText(QStringLiteral("\t"));
        break;
    default:
        break; // \- (optional hyphen), \| and \: carry nothing to show
    }
}

void RtfParser::ControlWord(const RtfKeyword& keyword, bool hasParam, int param)
{
    // The star is read and cleared first, so it applies to this word alone.
    const bool star = m_star;
    m_star = false;
    GroupState& state = State();
    if (state.dest == Dest::Skip)
        return;
    // A \u is never a fallback character: a surrogate pair is written as
    // two \u in a row, each with its own fallback.
    if (keyword.word == RtfWord::kw_u)
        m_ucSkip = 0;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    FlushBytes();

    if (keyword.kind == RtfWordKind::Skip) {
        state.dest = Dest::Skip;
        return;
    }
    // Every branch of DestinationWord returns true, so a Destination word is always consumed here.
    if (keyword.kind == RtfWordKind::Destination && DestinationWord(keyword.word, state))
        return;
    // Inside the font table, colour table or a picture, every word goes to that destination and no
    // further.
    if (DestinationProperty(keyword, param, star, state))
        return;
    if (star) {
        state.dest = Dest::Skip; // an optional destination this reader does not know
        return;
    }

    // Toggles turn on with no parameter or a nonzero one: \b turns bold on and \b0 turns it off.
    const bool on = !hasParam || param != 0;
    switch (keyword.kind) {
    case RtfWordKind::CodePage:
        // A nonzero value in the keyword entry is the code page itself; otherwise the parameter
        // is, as in \ansicpgN.
        m_ansiCodePage = keyword.value != 0 ? keyword.value : param;
        break;
    case RtfWordKind::Document:
        DocumentWord(keyword.word, param, state);
        break;
    case RtfWordKind::Character:
        EmitText(QString(QChar(char16_t(keyword.value))));
        break;
    case RtfWordKind::Break:
        BreakWord(keyword.word, state);
        break;
    case RtfWordKind::Table:
        TableWord(keyword.word, param, state);
        break;
    case RtfWordKind::Paragraph:
        ParagraphWord(keyword.word, param, state);
        break;
    case RtfWordKind::Align:
        // The buffered run is flushed with the old alignment before the new one applies; \pard and
        // \intbl do the same.
        FlushRun();
        state.para.align = quint8(keyword.value);
        break;
    case RtfWordKind::Format:
        FormatWord(keyword.word, hasParam, param, state);
        break;
    case RtfWordKind::Underline:
        state.chr.underline = on ? quint8(keyword.value) : 0;
        break;
    case RtfWordKind::Vertical:
        state.chr.vertical = quint8(keyword.value);
        break;
    case RtfWordKind::Caps:
        state.chr.caps = on ? quint8(keyword.value) : 0;
        break;
    default:
        break;
    }
}

// The destinations the reader reads; true when the word was one.
bool RtfParser::DestinationWord(RtfWord word, GroupState& state)
{
    switch (word) {
    case RtfWord::kw_fonttbl:
        state.dest = Dest::FontTable;
        return true;
    case RtfWord::kw_colortbl:
        state.dest = Dest::ColorTable;
        m_colors.Begin();
        return true;
    case RtfWord::kw_pict:
        if (state.dest == Dest::Text)
            StartPicture();
        else
            state.dest = Dest::Skip;
        return true;
    case RtfWord::kw_fldinst:
        // Instructions are read only for a field in body text; elsewhere the group is skipped.
        state.dest = state.dest == Dest::Text ? Dest::FieldInst : Dest::Skip;
        return true;
    case RtfWord::kw_fldrslt:
        if (state.dest == Dest::Text || state.dest == Dest::FieldInst) {
            // A field shows its result.
            state.dest = Dest::Text;
            // The field's result text takes the link index that m_fields gives, when there is one.
            const int link = m_fields.Result(state.field);
            if (link >= 0)
                state.chr.link = link;
        }
        return true;
    case RtfWord::kw_footnote:
        FlushRun();
        state.dest = state.dest == Dest::Text ? Dest::Footnote : Dest::Skip;
        return true;
    case RtfWord::kw_field:
        if (state.dest == Dest::Text) {
            FlushRun();
            // The field index lives in the group state, so the field's subgroups see it.
            state.field = m_fields.Start();
        }
        return true;
    default:
        // Groups read as body text: list labels, the picture of a shape,
        // Unicode alternatives of a text.
        return true;
    }
}

// Words inside the font table, the colour table and a picture; true when
// the destination took the word (the others there carry nothing).
bool RtfParser::DestinationProperty(const RtfKeyword& keyword, int param, bool star, GroupState& state)
{
    bool known = false;
    switch (state.dest) {
    case Dest::FontTable:
        known = m_fonts.Word(keyword.word, param);
        break;
    case Dest::ColorTable:
        known = m_colors.Word(keyword.word, param);
        break;
    case Dest::Picture:
        known = m_picture.Word(keyword, param);
        break;
    default:
        return false;
    }
    if (!known && star)
        state.dest = Dest::Skip;
    return true;
}

void RtfParser::DocumentWord(RtfWord word, int param, GroupState& state)
{
    switch (word) {
    case RtfWord::kw_deff:
        m_defaultFont = param;
        // While the stack holds only the base or the {\rtf group, \deff also sets the base state's
        // font, so text after the outer group closes uses it too.
        if (m_stack.size() <= 2)
            m_stack.front().chr.font = state.chr.font = param;
        break;
    case RtfWord::kw_uc:
        state.uc = std::clamp(param, 0, kMaxUnicodeSkip);
        break;
    case RtfWord::kw_u:
        EmitUnicode(param);
        // Set after EmitUnicode, because EmitUnicode's flush must not use up fallback tokens.
        m_ucSkip = state.uc;
        break;
    default:
        break;
    }
}

void RtfParser::BreakWord(RtfWord word, GroupState& state)
{
    const bool text = state.dest == Dest::Text;
    switch (word) {
    case RtfWord::kw_par:
    case RtfWord::kw_sect:
        // Outside body text, such as in a footnote or field instruction, a paragraph or section
        // break becomes a space.
        if (text)
            m_builder.ParagraphBreak(state.para);
        else
            EmitText(QStringLiteral(" "));
        break;
    case RtfWord::kw_line:
        EmitText(text ? QString(QChar(QChar::LineSeparator)) : QStringLiteral(" "));
        break;
    case RtfWord::kw_page:
        if (text)
            m_builder.PageBreak(state.para);
        break;
    case RtfWord::kw_nestrow:
        if (text)
            m_builder.ParagraphBreak(state.para);
        break;
    default:
        break;
    }
}

void RtfParser::TableWord(RtfWord word, int param, GroupState& state)
{
    const bool text = state.dest == Dest::Text;
    switch (word) {
    case RtfWord::kw_trowd:
        // Row and cell definitions go to the builder whatever the destination.
        m_builder.RowDefinition();
        break;
    case RtfWord::kw_cellx:
        m_builder.CellDefinition();
        break;
    case RtfWord::kw_intbl:
        FlushRun();
        state.para.inTable = true;
        break;
    case RtfWord::kw_itap:
        FlushRun();
        // \itap0 leaves the table and any positive level enters it.
        state.para.inTable = param > 0;
        break;
    case RtfWord::kw_cell:
        if (text) {
            state.para.inTable = true;
            m_builder.CellEnd(state.para);
        }
        break;
    case RtfWord::kw_row:
        if (text)
            m_builder.RowEnd(state.para);
        break;
    default:
        break;
    }
}

void RtfParser::ParagraphWord(RtfWord word, int param, GroupState& state)
{
    switch (word) {
    case RtfWord::kw_pard:
        FlushRun();
        // Flushed before the reset so the buffered run keeps its paragraph properties.
        state.para = RtfParaProps();
        break;
    case RtfWord::kw_li:
    case RtfWord::kw_lin:
        state.para.li = param;
        break;
    case RtfWord::kw_ri:
    case RtfWord::kw_rin:
        state.para.ri = param;
        break;
    case RtfWord::kw_fi:
        state.para.fi = param;
        break;
    case RtfWord::kw_sb:
        state.para.sb = param;
        break;
    case RtfWord::kw_sa:
        state.para.sa = param;
        break;
    default:
        break;
    }
}

void RtfParser::FormatWord(RtfWord word, bool hasParam, int param, GroupState& state)
{
    const bool on = !hasParam || param != 0;
    RtfCharProps& chr = state.chr;
    switch (word) {
    case RtfWord::kw_plain: {
        // \plain keeps the link, so formatting inside a field result stays linked, and returns to
        // the \deff font.
        const int link = chr.link;
        chr = RtfCharProps();
        chr.font = m_defaultFont;
        chr.link = link;
        break;
    }
    case RtfWord::kw_b:
        chr.bold = on;
        break;
    case RtfWord::kw_i:
        chr.italic = on;
        break;
    case RtfWord::kw_strike:
    case RtfWord::kw_striked:
        chr.strike = on;
        break;
    case RtfWord::kw_f:
        chr.font = param;
        break;
    case RtfWord::kw_fs:
        // Half points clamped to 2..3276; a bare \fs gives 24, which is 12 points.
        chr.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case RtfWord::kw_cf:
        // Negative colour indexes become 0.
        chr.fg = std::max(param, 0);
        break;
    case RtfWord::kw_cb:
    case RtfWord::kw_highlight:
    case RtfWord::kw_chcbpat:
        chr.bg = std::max(param, 0);
        break;
    case RtfWord::kw_up:
        chr.vertical = param > 0 ? 1 : 0;
        break;
    case RtfWord::kw_dn:
        chr.vertical = param > 0 ? 2 : 0;
        break;
    case RtfWord::kw_v:
        chr.hidden = on;
        break;
    default:
        break;
    }
}

void RtfParser::Finish()
{
    FlushBytes();
    // A high surrogate still waiting at the end becomes U+FFFD in the body, whatever the
    // destination.
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        m_builder.AppendText(QString(QChar::ReplacementCharacter), State().chr, State().para);
    }
    // Whatever group was left open ends here.
    if (m_picture.active) {
        // An unclosed picture pops the stack down to the group that holds \pict's group, then
        // finishes the picture. For example, depth 2 and stack size 5 pop to 3 and then to 2. With
        // depth 0, the base state itself is popped and a fresh one is pushed.
        while (m_stack.size() > m_picture.depth + 1)
            m_stack.pop_back();
        m_stack.pop_back();
        if (m_stack.empty())
            m_stack.push_back(GroupState());
        FinishPicture();
    }
    // The builder ends with the paragraph properties on top and the collected footnotes.
    m_builder.Finish(State().para, m_footnotes);
}

} // namespace

bool RtfReader::Read(const QByteArray& rtf, QTextDocument& document)
{
    // Undo is off during the load so the load is no undo step; the old setting is restored and the
    // document is marked unmodified.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // Bytes before "{\rtf" are ignored; tokens start there.
    const qsizetype start = rtf.indexOf("{\\rtf");
    if (start >= 0) {
        // One edit block: the document lays out once at the end instead of
        // after every insertion (which costs the square of a paragraph's length).
        QTextCursor edit(&document);
        edit.beginEditBlock();
        RtfParser parser(rtf, start, document);
        parser.Run();
        edit.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return start >= 0;
}

bool RtfReader::Read(const QString& rtf, QTextDocument& document)
{
    // Stored texts were decoded as Windows-1252; a character that has no
    // byte there is kept as a Unicode escape.
    QByteArray bytes;
    bytes.reserve(rtf.size());
    for (QChar ch : rtf) {
        QByteArray one;
        if (ch.unicode() < 0x80)
            bytes.append(char(ch.unicode()));
        else if (TextCodec::EncodeCp1252(QString(ch), one))
            bytes.append(one);
        else
            bytes.append("{\\uc0\\u" + QByteArray::number(qint16(ch.unicode())) + "}");
    }
    return Read(bytes, document);
}
