#include "richtext/rtfreader.h"

#include "richtext/richtextimages.h"
#include "richtext/rtfcodepage.h"

#include "core/textcodec.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Limits that keep hostile input from costing more than its length.
constexpr int kMaxDepth = 256;
constexpr int kMaxTableColumns = 63;
constexpr int kMaxTableCells = 20000;
constexpr qint64 kMaxImagePixels = 64LL * 1000 * 1000; // decoded, per document
constexpr int kMaxColors = 4096;
constexpr int kMaxFonts = 4096;
constexpr int kMaxUnicodeSkip = 16;
constexpr int kMaxPicturePx = 4000;

enum class Dest : quint8 { Text, Skip, FontTable, ColorTable, Picture, FieldInst, Footnote };

struct CharProps
{
    int font = -1;
    int halfPoints = 24;
    int fg = 0;
    int bg = 0;
    int link = -1;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    quint8 caps = 0;      // 0 as typed, 1 all capitals, 2 small capitals
    quint8 underline = 0; // 0 none, 1 single, 2 double, 3 dotted, 4 dashed, 5 wave
    quint8 vertical = 0;  // 0 normal, 1 superscript, 2 subscript
    bool operator==(const CharProps&) const = default;
};

struct ParaProps
{
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    quint8 align = 0;                           // 0 left, 1 centre, 2 right, 3 justify
    bool inTable = false;
    bool operator==(const ParaProps&) const = default;
};

struct GroupState
{
    Dest dest = Dest::Text;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    int field = -1;
};

struct FontEntry
{
    QString name;
    int codePage = 0;
};

struct Picture
{
    bool active = false;
    size_t depth = 0;
    int kind = 0; // 0 unknown, 1 PNG, 2 JPEG, 3 another kind shown as a box
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray data;
    int nibble = -1;
};

int ClampParam(qint64 value)
{
    return int(std::clamp<qint64>(value, -2147483647LL, 2147483647LL));
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

enum class W : quint16 {
    Unknown,
    kw_aftncn,
    kw_aftnsep,
    kw_aftnsepc,
    kw_annotation,
    kw_ansi,
    kw_ansicpg,
    kw_atnauthor,
    kw_atndate,
    kw_atnid,
    kw_atnref,
    kw_author,
    kw_b,
    kw_bin,
    kw_bkmkend,
    kw_bkmkstart,
    kw_blipuid,
    kw_blue,
    kw_bookmark,
    kw_bullet,
    kw_caps,
    kw_category,
    kw_cb,
    kw_cell,
    kw_cellx,
    kw_cf,
    kw_chcbpat,
    kw_colorschememapping,
    kw_colortbl,
    kw_comment,
    kw_company,
    kw_datafield,
    kw_datastore,
    kw_deff,
    kw_dibitmap,
    kw_dn,
    kw_doccomm,
    kw_docvar,
    kw_emdash,
    kw_emfblip,
    kw_emspace,
    kw_endash,
    kw_enspace,
    kw_f,
    kw_falt,
    kw_fchars,
    kw_fcharset,
    kw_fi,
    kw_field,
    kw_filetbl,
    kw_fldinst,
    kw_fldrslt,
    kw_fldtype,
    kw_fontemb,
    kw_fontfile,
    kw_fonttbl,
    kw_footer,
    kw_footerf,
    kw_footerl,
    kw_footerr,
    kw_footnote,
    kw_formfield,
    kw_fs,
    kw_ftnalt,
    kw_ftncn,
    kw_ftnsep,
    kw_ftnsepc,
    kw_generator,
    kw_green,
    kw_header,
    kw_headerf,
    kw_headerl,
    kw_headerr,
    kw_highlight,
    kw_htmltag,
    kw_i,
    kw_info,
    kw_intbl,
    kw_itap,
    kw_jpegblip,
    kw_keywords,
    kw_latentstyles,
    kw_lchars,
    kw_ldblquote,
    kw_li,
    kw_lin,
    kw_line,
    kw_listoverridetable,
    kw_listpicture,
    kw_listtable,
    kw_listtext,
    kw_lquote,
    kw_mac,
    kw_macpict,
    kw_manager,
    kw_mhtmltag,
    kw_mmathPr,
    kw_nestcell,
    kw_nestrow,
    kw_nesttableprops,
    kw_nonesttables,
    kw_nonshppict,
    kw_nosupersub,
    kw_objclass,
    kw_objdata,
    kw_oldcprops,
    kw_oldpprops,
    kw_oldsprops,
    kw_oldtprops,
    kw_operator,
    kw_page,
    kw_panose,
    kw_par,
    kw_pard,
    kw_passwordhash,
    kw_pc,
    kw_pca,
    kw_pgdsctbl,
    kw_pgptbl,
    kw_pich,
    kw_pichgoal,
    kw_picprop,
    kw_picscalex,
    kw_picscaley,
    kw_pict,
    kw_picw,
    kw_picwgoal,
    kw_plain,
    kw_pmmetafile,
    kw_pn,
    kw_pngblip,
    kw_pnseclvl,
    kw_pntext,
    kw_pntxta,
    kw_pntxtb,
    kw_private,
    kw_protusertbl,
    kw_qc,
    kw_qj,
    kw_ql,
    kw_qmspace,
    kw_qr,
    kw_rdblquote,
    kw_red,
    kw_revtbl,
    kw_ri,
    kw_rin,
    kw_row,
    kw_rquote,
    kw_rsidtbl,
    kw_sa,
    kw_sb,
    kw_scaps,
    kw_sect,
    kw_shpinst,
    kw_shppict,
    kw_shprslt,
    kw_shptxt,
    kw_sn,
    kw_sp,
    kw_strike,
    kw_striked,
    kw_stylesheet,
    kw_sub,
    kw_subject,
    kw_super,
    kw_sv,
    kw_tab,
    kw_tc,
    kw_template,
    kw_themedata,
    kw_title,
    kw_trowd,
    kw_ts,
    kw_tsrowd,
    kw_txe,
    kw_u,
    kw_uc,
    kw_ud,
    kw_ul,
    kw_uld,
    kw_uldash,
    kw_uldashd,
    kw_uldashdd,
    kw_uldb,
    kw_ulnone,
    kw_ulth,
    kw_ulw,
    kw_ulwave,
    kw_up,
    kw_upr,
    kw_userprops,
    kw_v,
    kw_wbitmap,
    kw_wgrffmtfilter,
    kw_wmetafile,
    kw_xe,
    kw_xmlnstbl,
    Count
};

constexpr std::pair<std::string_view, W> kWords[] = {
    {"aftncn", W::kw_aftncn},
    {"aftnsep", W::kw_aftnsep},
    {"aftnsepc", W::kw_aftnsepc},
    {"annotation", W::kw_annotation},
    {"ansi", W::kw_ansi},
    {"ansicpg", W::kw_ansicpg},
    {"atnauthor", W::kw_atnauthor},
    {"atndate", W::kw_atndate},
    {"atnid", W::kw_atnid},
    {"atnref", W::kw_atnref},
    {"author", W::kw_author},
    {"b", W::kw_b},
    {"bin", W::kw_bin},
    {"bkmkend", W::kw_bkmkend},
    {"bkmkstart", W::kw_bkmkstart},
    {"blipuid", W::kw_blipuid},
    {"blue", W::kw_blue},
    {"bookmark", W::kw_bookmark},
    {"bullet", W::kw_bullet},
    {"caps", W::kw_caps},
    {"category", W::kw_category},
    {"cb", W::kw_cb},
    {"cell", W::kw_cell},
    {"cellx", W::kw_cellx},
    {"cf", W::kw_cf},
    {"chcbpat", W::kw_chcbpat},
    {"colorschememapping", W::kw_colorschememapping},
    {"colortbl", W::kw_colortbl},
    {"comment", W::kw_comment},
    {"company", W::kw_company},
    {"datafield", W::kw_datafield},
    {"datastore", W::kw_datastore},
    {"deff", W::kw_deff},
    {"dibitmap", W::kw_dibitmap},
    {"dn", W::kw_dn},
    {"doccomm", W::kw_doccomm},
    {"docvar", W::kw_docvar},
    {"emdash", W::kw_emdash},
    {"emfblip", W::kw_emfblip},
    {"emspace", W::kw_emspace},
    {"endash", W::kw_endash},
    {"enspace", W::kw_enspace},
    {"f", W::kw_f},
    {"falt", W::kw_falt},
    {"fchars", W::kw_fchars},
    {"fcharset", W::kw_fcharset},
    {"fi", W::kw_fi},
    {"field", W::kw_field},
    {"filetbl", W::kw_filetbl},
    {"fldinst", W::kw_fldinst},
    {"fldrslt", W::kw_fldrslt},
    {"fldtype", W::kw_fldtype},
    {"fontemb", W::kw_fontemb},
    {"fontfile", W::kw_fontfile},
    {"fonttbl", W::kw_fonttbl},
    {"footer", W::kw_footer},
    {"footerf", W::kw_footerf},
    {"footerl", W::kw_footerl},
    {"footerr", W::kw_footerr},
    {"footnote", W::kw_footnote},
    {"formfield", W::kw_formfield},
    {"fs", W::kw_fs},
    {"ftnalt", W::kw_ftnalt},
    {"ftncn", W::kw_ftncn},
    {"ftnsep", W::kw_ftnsep},
    {"ftnsepc", W::kw_ftnsepc},
    {"generator", W::kw_generator},
    {"green", W::kw_green},
    {"header", W::kw_header},
    {"headerf", W::kw_headerf},
    {"headerl", W::kw_headerl},
    {"headerr", W::kw_headerr},
    {"highlight", W::kw_highlight},
    {"htmltag", W::kw_htmltag},
    {"i", W::kw_i},
    {"info", W::kw_info},
    {"intbl", W::kw_intbl},
    {"itap", W::kw_itap},
    {"jpegblip", W::kw_jpegblip},
    {"keywords", W::kw_keywords},
    {"latentstyles", W::kw_latentstyles},
    {"lchars", W::kw_lchars},
    {"ldblquote", W::kw_ldblquote},
    {"li", W::kw_li},
    {"lin", W::kw_lin},
    {"line", W::kw_line},
    {"listoverridetable", W::kw_listoverridetable},
    {"listpicture", W::kw_listpicture},
    {"listtable", W::kw_listtable},
    {"listtext", W::kw_listtext},
    {"lquote", W::kw_lquote},
    {"mac", W::kw_mac},
    {"macpict", W::kw_macpict},
    {"manager", W::kw_manager},
    {"mhtmltag", W::kw_mhtmltag},
    {"mmathPr", W::kw_mmathPr},
    {"nestcell", W::kw_nestcell},
    {"nestrow", W::kw_nestrow},
    {"nesttableprops", W::kw_nesttableprops},
    {"nonesttables", W::kw_nonesttables},
    {"nonshppict", W::kw_nonshppict},
    {"nosupersub", W::kw_nosupersub},
    {"objclass", W::kw_objclass},
    {"objdata", W::kw_objdata},
    {"oldcprops", W::kw_oldcprops},
    {"oldpprops", W::kw_oldpprops},
    {"oldsprops", W::kw_oldsprops},
    {"oldtprops", W::kw_oldtprops},
    {"operator", W::kw_operator},
    {"page", W::kw_page},
    {"panose", W::kw_panose},
    {"par", W::kw_par},
    {"pard", W::kw_pard},
    {"passwordhash", W::kw_passwordhash},
    {"pc", W::kw_pc},
    {"pca", W::kw_pca},
    {"pgdsctbl", W::kw_pgdsctbl},
    {"pgptbl", W::kw_pgptbl},
    {"pich", W::kw_pich},
    {"pichgoal", W::kw_pichgoal},
    {"picprop", W::kw_picprop},
    {"picscalex", W::kw_picscalex},
    {"picscaley", W::kw_picscaley},
    {"pict", W::kw_pict},
    {"picw", W::kw_picw},
    {"picwgoal", W::kw_picwgoal},
    {"plain", W::kw_plain},
    {"pmmetafile", W::kw_pmmetafile},
    {"pn", W::kw_pn},
    {"pngblip", W::kw_pngblip},
    {"pnseclvl", W::kw_pnseclvl},
    {"pntext", W::kw_pntext},
    {"pntxta", W::kw_pntxta},
    {"pntxtb", W::kw_pntxtb},
    {"private", W::kw_private},
    {"protusertbl", W::kw_protusertbl},
    {"qc", W::kw_qc},
    {"qj", W::kw_qj},
    {"ql", W::kw_ql},
    {"qmspace", W::kw_qmspace},
    {"qr", W::kw_qr},
    {"rdblquote", W::kw_rdblquote},
    {"red", W::kw_red},
    {"revtbl", W::kw_revtbl},
    {"ri", W::kw_ri},
    {"rin", W::kw_rin},
    {"row", W::kw_row},
    {"rquote", W::kw_rquote},
    {"rsidtbl", W::kw_rsidtbl},
    {"sa", W::kw_sa},
    {"sb", W::kw_sb},
    {"scaps", W::kw_scaps},
    {"sect", W::kw_sect},
    {"shpinst", W::kw_shpinst},
    {"shppict", W::kw_shppict},
    {"shprslt", W::kw_shprslt},
    {"shptxt", W::kw_shptxt},
    {"sn", W::kw_sn},
    {"sp", W::kw_sp},
    {"strike", W::kw_strike},
    {"striked", W::kw_striked},
    {"stylesheet", W::kw_stylesheet},
    {"sub", W::kw_sub},
    {"subject", W::kw_subject},
    {"super", W::kw_super},
    {"sv", W::kw_sv},
    {"tab", W::kw_tab},
    {"tc", W::kw_tc},
    {"template", W::kw_template},
    {"themedata", W::kw_themedata},
    {"title", W::kw_title},
    {"trowd", W::kw_trowd},
    {"ts", W::kw_ts},
    {"tsrowd", W::kw_tsrowd},
    {"txe", W::kw_txe},
    {"u", W::kw_u},
    {"uc", W::kw_uc},
    {"ud", W::kw_ud},
    {"ul", W::kw_ul},
    {"uld", W::kw_uld},
    {"uldash", W::kw_uldash},
    {"uldashd", W::kw_uldashd},
    {"uldashdd", W::kw_uldashdd},
    {"uldb", W::kw_uldb},
    {"ulnone", W::kw_ulnone},
    {"ulth", W::kw_ulth},
    {"ulw", W::kw_ulw},
    {"ulwave", W::kw_ulwave},
    {"up", W::kw_up},
    {"upr", W::kw_upr},
    {"userprops", W::kw_userprops},
    {"v", W::kw_v},
    {"wbitmap", W::kw_wbitmap},
    {"wgrffmtfilter", W::kw_wgrffmtfilter},
    {"wmetafile", W::kw_wmetafile},
    {"xe", W::kw_xe},
    {"xmlnstbl", W::kw_xmlnstbl},
};

// Control words are looked up once each, without allocating.
W WordId(std::string_view word)
{
    static const std::unordered_map<std::string_view, W> map(std::begin(kWords), std::end(kWords));
    const auto it = map.find(word);
    return it == map.end() ? W::Unknown : it->second;
}

// Destinations whose content is never text of the body.
bool IsSkippedDestination(W word)
{
    static const std::vector<bool> skipped = [] {
        std::vector<bool> flags(size_t(W::Count), false);
        for (W w : {W::kw_stylesheet,
                    W::kw_info,
                    W::kw_header,
                    W::kw_headerl,
                    W::kw_headerr,
                    W::kw_headerf,
                    W::kw_footer,
                    W::kw_footerl,
                    W::kw_footerr,
                    W::kw_footerf,
                    W::kw_listtable,
                    W::kw_listoverridetable,
                    W::kw_revtbl,
                    W::kw_rsidtbl,
                    W::kw_pgdsctbl,
                    W::kw_xmlnstbl,
                    W::kw_mmathPr,
                    W::kw_themedata,
                    W::kw_colorschememapping,
                    W::kw_latentstyles,
                    W::kw_datastore,
                    W::kw_pn,
                    W::kw_pnseclvl,
                    W::kw_pntxta,
                    W::kw_pntxtb,
                    W::kw_objdata,
                    W::kw_objclass,
                    W::kw_shpinst,
                    W::kw_comment,
                    W::kw_annotation,
                    W::kw_atnid,
                    W::kw_atnauthor,
                    W::kw_atndate,
                    W::kw_atnref,
                    W::kw_template,
                    W::kw_txe,
                    W::kw_xe,
                    W::kw_tc,
                    W::kw_bkmkstart,
                    W::kw_bkmkend,
                    W::kw_fldtype,
                    W::kw_formfield,
                    W::kw_datafield,
                    W::kw_ftnsep,
                    W::kw_ftnsepc,
                    W::kw_ftncn,
                    W::kw_aftnsep,
                    W::kw_aftnsepc,
                    W::kw_aftncn,
                    W::kw_private,
                    W::kw_userprops,
                    W::kw_docvar,
                    W::kw_blipuid,
                    W::kw_picprop,
                    W::kw_sp,
                    W::kw_sn,
                    W::kw_sv,
                    W::kw_nonesttables,
                    W::kw_nesttableprops,
                    W::kw_generator,
                    W::kw_title,
                    W::kw_author,
                    W::kw_operator,
                    W::kw_keywords,
                    W::kw_subject,
                    W::kw_doccomm,
                    W::kw_company,
                    W::kw_manager,
                    W::kw_category,
                    W::kw_filetbl,
                    W::kw_protusertbl,
                    W::kw_listpicture,
                    W::kw_wgrffmtfilter,
                    W::kw_pgptbl,
                    W::kw_nonshppict,
                    W::kw_fchars,
                    W::kw_lchars,
                    W::kw_ud,
                    W::kw_falt,
                    W::kw_panose,
                    W::kw_fontemb,
                    W::kw_fontfile,
                    W::kw_passwordhash,
                    W::kw_mhtmltag,
                    W::kw_htmltag,
                    W::kw_ftnalt,
                    W::kw_oldcprops,
                    W::kw_oldpprops,
                    W::kw_oldsprops,
                    W::kw_oldtprops,
                    W::kw_ts,
                    W::kw_tsrowd,
                    W::kw_bookmark,
                    W::kw_shptxt,
                    W::kw_shprslt})
            flags[size_t(w)] = true;
        return flags;
    }();
    return skipped[size_t(word)];
}

class RtfParser
{
public:
    RtfParser(const QByteArray& data, QTextDocument& document)
        : m_data(data), m_doc(document), m_cursor(&document)
    {
    }
    void Run(qsizetype start);

private:
    GroupState& State() { return m_stack.back(); }
    int CodePage();
    int FontCodePage() const;

    void OpenGroup();
    void CloseGroup();
    void ControlWord(W word, bool hasParam, int param);
    void ControlSymbol(char c);
    void TextByte(char c);
    void SkipBinary(int count);

    void FlushBytes();
    void EmitText(const QString& text);
    void EmitUnicode(int code);
    void AppendRun(const QString& text);
    void FlushRun();
    QTextCharFormat CharFormat(const CharProps& props);
    QTextBlockFormat BlockFormat();

    void ParagraphBreak();
    void PageBreak();
    void CellEnd();
    void RowEnd();
    void SyncTable(bool inTable);
    void OpenTable();
    void CloseTable();
    bool ApplyPendingMoves();

    void StartPicture();
    void FinishPicture();
    void InsertImage(const QString& name, qreal width, qreal height);
    void StartField();
    void FieldResult();
    void FinishDocument();

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    QTextDocument& m_doc;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    int m_overflow = 0;
    bool m_star = false;
    int m_ucSkip = 0;
    int m_highSurrogate = 0;

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, FontEntry> m_fonts;
    int m_fontNumber = -1;
    int m_fontCharset = 0;
    QString m_fontName;
    std::vector<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;
    QString m_run;
    CharProps m_runProps;
    QTextCharFormat m_cachedFormat;
    CharProps m_cachedProps;
    bool m_haveCachedFormat = false;

    bool m_lastWasPar = false;
    bool m_lastFormatSet = false;
    bool m_pageBreakPending = false;

    QTextTable* m_table = nullptr;
    bool m_tableOff = false;
    int m_row = 0, m_col = 0;
    bool m_cellPending = false, m_rowPending = false;
    int m_rowCellDefs = 0;

    Picture m_picture;
    qint64 m_imagePixels = 0;
    int m_imageCount = 0;
    bool m_havePlaceholder = false;

    std::vector<QString> m_fieldInst;
    std::vector<QString> m_links;
    QString m_footnote;
    QStringList m_footnotes;
};

int RtfParser::CodePage()
{
    const auto it = m_fonts.constFind(State().chr.font);
    if (it != m_fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_ansiCodePage;
}

// Symbol fonts hold symbols whatever character set they name.
int RtfParser::FontCodePage() const
{
    if (m_fontName.trimmed().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return 42;
    return RtfCodePage::ForCharset(m_fontCharset);
}

void RtfParser::Run(qsizetype start)
{
    m_stack.reserve(64);
    m_stack.push_back(GroupState());
    m_pos = start;
    const qsizetype size = m_data.size();
    const char* data = m_data.constData();
    while (m_pos < size) {
        const char c = data[m_pos];
        if (c == '{') {
            ++m_pos;
            OpenGroup();
        } else if (c == '}') {
            ++m_pos;
            CloseGroup();
        } else if (c == '\\') {
            ++m_pos;
            if (m_pos >= size)
                break;
            const char next = data[m_pos];
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                const qsizetype wordStart = m_pos;
                while (m_pos < size && ((data[m_pos] >= 'a' && data[m_pos] <= 'z') ||
                                        (data[m_pos] >= 'A' && data[m_pos] <= 'Z')))
                    ++m_pos;
                const W word = WordId(
                    std::string_view(data + wordStart, size_t(std::min<qsizetype>(m_pos - wordStart, 32))));
                bool negative = false;
                bool hasParam = false;
                qint64 value = 0;
                if (m_pos + 1 < size && data[m_pos] == '-' && data[m_pos + 1] >= '0' &&
                    data[m_pos + 1] <= '9') {
                    negative = true;
                    ++m_pos;
                }
                while (m_pos < size && data[m_pos] >= '0' && data[m_pos] <= '9') {
                    hasParam = true;
                    if (value < 100000000000LL)
                        value = value * 10 + (data[m_pos] - '0');
                    ++m_pos;
                }
                if (m_pos < size && data[m_pos] == ' ')
                    ++m_pos;
                ControlWord(word, hasParam, ClampParam(negative ? -value : value));
            } else {
                ++m_pos;
                ControlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            ++m_pos;
        } else {
            ++m_pos;
            TextByte(c);
        }
    }
    FinishDocument();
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
    if (closing.dest == Dest::FontTable && m_fontNumber >= 0 && !m_fontName.trimmed().isEmpty()) {
        if (m_fonts.size() < kMaxFonts)
            m_fonts.insert(m_fontNumber, FontEntry{m_fontName.trimmed(), FontCodePage()});
        m_fontName.clear();
    }
    if (m_stack.size() == 2 && closing.dest == Dest::Text) {
        // The document group ends: its last paragraph keeps its own format.
        m_cursor.setBlockFormat(BlockFormat());
        m_lastFormatSet = true;
    }
    m_stack.pop_back();
    if (m_picture.active && m_stack.size() <= m_picture.depth)
        FinishPicture();
    if (closing.dest == Dest::Footnote && State().dest != Dest::Footnote) {
        if (!m_footnote.trimmed().isEmpty())
            m_footnotes.append(m_footnote.trimmed());
        m_footnote.clear();
    }
}

void RtfParser::SkipBinary(int count)
{
    const qsizetype n = std::min<qsizetype>(std::max(count, 0), m_data.size() - m_pos);
    if (m_picture.active && State().dest == Dest::Picture)
        m_picture.data.append(m_data.constData() + m_pos, n);
    m_pos += n;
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
        if (c == ';') {
            if (int(m_colors.size()) < kMaxColors)
                m_colors.push_back(
                    m_red < 0 && m_green < 0 && m_blue < 0
                        ? QColor()
                        : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
            m_red = m_green = m_blue = -1;
        }
        break;
    case Dest::Picture:
        if (IsHex(c)) {
            if (m_picture.nibble < 0) {
                m_picture.nibble = HexValue(c);
            } else {
                m_picture.data.append(char(m_picture.nibble * 16 + HexValue(c)));
                m_picture.nibble = -1;
            }
        }
        break;
    case Dest::Skip:
        break;
    }
}

void RtfParser::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = RtfCodePage::Decode(m_bytes, CodePage());
    m_bytes.clear();
    EmitText(text);
}

void RtfParser::EmitText(const QString& text)
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        EmitText(QString(QChar::ReplacementCharacter));
    }
    GroupState& state = State();
    switch (state.dest) {
    case Dest::Text:
        if (!state.chr.hidden)
            AppendRun(text);
        break;
    case Dest::FieldInst:
        if (m_fieldInst.size() > size_t(std::max(state.field, 0)) && state.field >= 0 &&
            m_fieldInst[state.field].size() < 4096)
            m_fieldInst[state.field] += text;
        break;
    case Dest::Footnote:
        if (!state.chr.hidden)
            m_footnote += text;
        break;
    case Dest::FontTable:
        for (QChar ch : text) {
            if (ch == u';') {
                if (m_fontNumber >= 0 && m_fonts.size() < kMaxFonts)
                    m_fonts.insert(m_fontNumber, FontEntry{m_fontName.trimmed(), FontCodePage()});
                m_fontName.clear();
            } else if (m_fontName.size() < 256) {
                m_fontName.append(ch);
            }
        }
        break;
    default:
        break;
    }
}

void RtfParser::EmitUnicode(int code)
{
    FlushBytes();
    if (code < 0)
        code += 65536;
    if (code < 0 || code > 0xFFFF) {
        EmitText(QString(QChar::ReplacementCharacter));
        return;
    }
    const QChar ch{char16_t(code)};
    if (ch.isHighSurrogate()) {
        if (m_highSurrogate)
            EmitText(QString(QChar::ReplacementCharacter)); // clears the pending one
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
        m_highSurrogate = 0;
        EmitText(pair);
        return;
    }
    EmitText(QString(ch));
}

void RtfParser::AppendRun(const QString& text)
{
    // Characters that QTextDocument gives a structural meaning (block, frame
    // and object marks) or that no word processor shows are left out.
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1 ||
            u == 0xFEFF || u == 0xFFFE || u == 0xFFFF || u == 0x7F)
            continue;
        clean.append(ch);
    }
    if (clean.isEmpty())
        return;
    if (!m_run.isEmpty() && !(m_runProps == State().chr))
        FlushRun();
    if (m_run.isEmpty())
        m_runProps = State().chr;
    m_run += clean;
}

QTextCharFormat RtfParser::CharFormat(const CharProps& props)
{
    if (m_haveCachedFormat && m_cachedProps == props)
        return m_cachedFormat;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(props.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    format.setFontPointSize(std::clamp(props.halfPoints, 2, 3276) / 2.0);
    if (props.bold)
        format.setFontWeight(QFont::Bold);
    if (props.italic)
        format.setFontItalic(true);
    if (props.strike)
        format.setFontStrikeOut(true);
    if (props.caps)
        format.setFontCapitalization(props.caps == 1 ? QFont::AllUppercase : QFont::SmallCaps);
    switch (props.underline) {
    case 0:
        break;
    case 3:
        format.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case 4:
        format.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case 5:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    default:
        format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    }
    if (props.fg > 0 && size_t(props.fg) < m_colors.size() && m_colors[props.fg].isValid())
        format.setForeground(m_colors[props.fg]);
    if (props.bg > 0 && size_t(props.bg) < m_colors.size() && m_colors[props.bg].isValid())
        format.setBackground(m_colors[props.bg]);
    if (props.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (props.link >= 0 && size_t(props.link) < m_links.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_links[props.link]);
    }
    m_cachedProps = props;
    m_cachedFormat = format;
    m_haveCachedFormat = true;
    return format;
}

void RtfParser::FlushRun()
{
    if (m_run.isEmpty())
        return;
    SyncTable(State().para.inTable);
    m_cursor.insertText(m_run, CharFormat(m_runProps));
    m_run.clear();
    m_lastWasPar = false;
}

QTextBlockFormat RtfParser::BlockFormat()
{
    const ParaProps& p = State().para;
    QTextBlockFormat format = m_cursor.blockFormat();
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    format.setAlignment(aligns[p.align & 3]);
    const auto px = [](int twips) { return std::clamp(twips, -31680, 31680) / 15.0; };
    format.setLeftMargin(std::max(0.0, px(p.li)));
    format.setRightMargin(std::max(0.0, px(p.ri)));
    format.setTextIndent(px(p.fi));
    format.setTopMargin(std::max(0.0, px(p.sb)));
    format.setBottomMargin(std::max(0.0, px(p.sa)));
    return format;
}

void RtfParser::ParagraphBreak()
{
    FlushBytes();
    FlushRun();
    SyncTable(State().para.inTable);
    if (m_table)
        ApplyPendingMoves();
    m_cursor.setBlockFormat(BlockFormat());
    m_cursor.insertBlock();
    m_lastFormatSet = false;
    if (m_pageBreakPending) {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_cursor.setBlockFormat(format);
        m_pageBreakPending = false;
    } else if (m_cursor.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto) {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        m_cursor.setBlockFormat(format);
    }
    m_lastWasPar = true;
}

void RtfParser::PageBreak()
{
    ParagraphBreak();
    QTextBlockFormat format = m_cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(format);
}

void RtfParser::SyncTable(bool inTable)
{
    if (inTable && !m_table && !m_tableOff)
        OpenTable();
    else if (!inTable && (m_table || m_tableOff)) {
        if (m_table)
            CloseTable();
        m_tableOff = false;
    }
    if (m_table)
        ApplyPendingMoves();
}

void RtfParser::OpenTable()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    const int columns = std::clamp(m_rowCellDefs, 1, kMaxTableColumns);
    // A table placed in an empty paragraph would keep that paragraph in front
    // of it; the table takes the paragraph's place instead.
    if (m_lastWasPar && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid() &&
        !QTextCursor(m_cursor.block().previous()).currentTable()) {
        m_cursor.deletePreviousChar();
        m_cursor.movePosition(QTextCursor::EndOfBlock);
    }
    m_table = m_cursor.insertTable(1, columns, format);
    m_row = 0;
    m_col = 0;
    m_cellPending = false;
    m_rowPending = false;
    m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
}

void RtfParser::CloseTable()
{
    if (m_table->rows() > m_row + 1)
        m_table->removeRows(m_row + 1, m_table->rows() - m_row - 1);
    m_cursor = m_table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_table = nullptr;
    m_cellPending = m_rowPending = false;
}

// Moves to the cell that the last \cell or \row pointed at; false when the
// table has grown as far as it may (the rest then flows as paragraphs).
bool RtfParser::ApplyPendingMoves()
{
    if (m_rowPending) {
        m_rowPending = false;
        m_cellPending = false;
        const int columns = m_table->columns();
        if (qint64(m_row + 2) * columns > kMaxTableCells) {
            CloseTable();
            m_tableOff = true;
            return false;
        }
        if (m_row + 1 >= m_table->rows()) {
            // Rows are added in growing batches (the spare ones go when the
            // table ends): adding them one by one costs the square of the count.
            const int room = int(kMaxTableCells / columns) - m_table->rows();
            m_table->appendRows(std::clamp(m_table->rows(), 1, std::max(room, 1)));
        }
        ++m_row;
        m_col = 0;
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
    }
    if (m_cellPending) {
        m_cellPending = false;
        if (m_col + 1 >= kMaxTableColumns ||
            (m_col + 1 >= m_table->columns() &&
             qint64(m_table->rows()) * (m_table->columns() + 1) > kMaxTableCells)) {
            m_cursor.insertText(QStringLiteral("\t"));
            return true;
        }
        ++m_col;
        if (m_col >= m_table->columns())
            m_table->appendColumns(1);
        m_cursor = m_table->cellAt(m_row, m_col).firstCursorPosition();
    }
    return true;
}

void RtfParser::CellEnd()
{
    FlushBytes();
    State().para.inTable = true;
    FlushRun();
    SyncTable(true);
    if (m_tableOff) {
        m_cursor.insertText(QStringLiteral("\t"));
        return;
    }
    m_cursor.setBlockFormat(BlockFormat());
    m_cellPending = true;
    m_lastWasPar = false;
}

void RtfParser::RowEnd()
{
    FlushBytes();
    FlushRun();
    if (m_tableOff) {
        ParagraphBreak();
        return;
    }
    if (m_table) {
        m_cellPending = false;
        m_rowPending = true;
    }
}

void RtfParser::StartPicture()
{
    if (m_picture.active) {
        State().dest = Dest::Skip;
        return;
    }
    FlushRun();
    m_picture = Picture();
    m_picture.active = true;
    m_picture.depth = m_stack.size() - 1;
    State().dest = Dest::Picture;
}

void RtfParser::FinishPicture()
{
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    if (State().dest != Dest::Text)
        return; // a picture inside a skipped or captured destination
    const auto twipsToPx = [](int twips, int scale) {
        return qreal(std::clamp(twips, 0, 1000000)) * std::clamp(scale, 1, 1000) / 100.0 / 15.0;
    };
    qreal width = twipsToPx(picture.goalw, picture.scalex);
    qreal height = twipsToPx(picture.goalh, picture.scaley);
    QString name;
    if (picture.kind == 1 || picture.kind == 2) {
        QBuffer buffer(&picture.data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const qint64 pixels = qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
        if (reader.canRead() && size.isValid() && pixels > 0 && m_imagePixels + pixels <= kMaxImagePixels) {
            m_imagePixels += pixels;
            name = RichTextImages::NewName(m_doc);
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), picture.data);
            if (width <= 0 || height <= 0) {
                width = size.width();
                height = size.height();
            }
        }
    }
    if (name.isEmpty()) {
        name = RichTextImages::PlaceholderName(m_doc);
        if (width <= 0 || height <= 0) {
            // \picw and \pich are in pixels for bitmaps and in 0.01 mm for metafiles.
            const bool metafile = picture.kind == 3;
            const auto fromPic = [metafile](int value) {
                return metafile ? std::clamp(value, 0, 10000000) * 96.0 / 2540.0
                                : qreal(std::clamp(value, 0, 100000));
            };
            width = fromPic(picture.picw) * std::clamp(picture.scalex, 1, 1000) / 100.0;
            height = fromPic(picture.pich) * std::clamp(picture.scaley, 1, 1000) / 100.0;
        }
        if (width <= 0 || height <= 0)
            width = height = 32;
    }
    InsertImage(name, std::clamp<qreal>(width, 1, kMaxPicturePx),
                std::clamp<qreal>(height, 1, kMaxPicturePx));
}

void RtfParser::InsertImage(const QString& name, qreal width, qreal height)
{
    FlushRun();
    SyncTable(State().para.inTable);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    m_cursor.insertImage(format);
    m_lastWasPar = false;
}

void RtfParser::StartField()
{
    FlushRun();
    State().field = int(m_fieldInst.size());
    m_fieldInst.emplace_back();
}

// A field shows its result; a HYPERLINK field's result links to its target.
void RtfParser::FieldResult()
{
    GroupState& state = State();
    state.dest = Dest::Text;
    if (state.field < 0 || size_t(state.field) >= m_fieldInst.size())
        return;
    const QStringList words = m_fieldInst[state.field].split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return;
    QString target;
    bool local = false;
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
        return;
    m_links.push_back(local ? u'#' + target : target);
    state.chr.link = int(m_links.size()) - 1;
}

void RtfParser::ControlSymbol(char c)
{
    if (c == '*') {
        m_star = true;
        return;
    }
    if (c == '\'') {
        // \'hh: one byte in the current code page.
        int value = -1;
        if (m_pos + 1 < m_data.size() && IsHex(m_data[m_pos]) && IsHex(m_data[m_pos + 1])) {
            value = HexValue(m_data[m_pos]) * 16 + HexValue(m_data[m_pos + 1]);
            m_pos += 2;
        }
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        if (value >= 0 && State().dest != Dest::Picture)
            TextByte(char(value));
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
        TextByte(c);
        break;
    case '\n':
    case '\r':
        if (State().dest == Dest::Text)
            ParagraphBreak();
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

void RtfParser::ControlWord(W word, bool hasParam, int param)
{
    const bool star = m_star;
    m_star = false;
    GroupState& state = State();
    if (word == W::kw_bin) {
        FlushBytes();
        SkipBinary(hasParam ? param : 0);
        return;
    }
    if (state.dest == Dest::Skip)
        return;
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    FlushBytes();
    const bool on = !hasParam || param != 0;

    // Destinations.
    if (word == W::kw_fonttbl) {
        state.dest = Dest::FontTable;
        return;
    }
    if (word == W::kw_colortbl) {
        state.dest = Dest::ColorTable;
        m_red = m_green = m_blue = -1;
        return;
    }
    if (word == W::kw_pict) {
        if (state.dest == Dest::Text)
            StartPicture();
        else
            state.dest = Dest::Skip;
        return;
    }
    if (word == W::kw_fldinst) {
        state.dest = state.dest == Dest::Text ? Dest::FieldInst : Dest::Skip;
        return;
    }
    if (word == W::kw_fldrslt) {
        if (state.dest == Dest::Text || state.dest == Dest::FieldInst)
            FieldResult();
        return;
    }
    if (word == W::kw_footnote) {
        FlushRun();
        state.dest = state.dest == Dest::Text ? Dest::Footnote : Dest::Skip;
        return;
    }
    if (word == W::kw_shppict || word == W::kw_listtext || word == W::kw_pntext || word == W::kw_field ||
        word == W::kw_upr) {
        if (word == W::kw_field && state.dest == Dest::Text)
            StartField();
        return;
    }
    if (IsSkippedDestination(word)) {
        state.dest = Dest::Skip;
        return;
    }

    switch (state.dest) {
    case Dest::FontTable:
        if (word == W::kw_f) {
            m_fontNumber = param;
            m_fontCharset = 0;
            m_fontName.clear();
        } else if (word == W::kw_fcharset) {
            m_fontCharset = param;
        } else if (star) {
            state.dest = Dest::Skip;
        }
        return;
    case Dest::ColorTable:
        if (word == W::kw_red)
            m_red = std::clamp(param, 0, 255);
        else if (word == W::kw_green)
            m_green = std::clamp(param, 0, 255);
        else if (word == W::kw_blue)
            m_blue = std::clamp(param, 0, 255);
        else if (star)
            state.dest = Dest::Skip;
        return;
    case Dest::Picture:
        if (word == W::kw_pngblip)
            m_picture.kind = 1;
        else if (word == W::kw_jpegblip)
            m_picture.kind = 2;
        else if (word == W::kw_wmetafile || word == W::kw_emfblip || word == W::kw_macpict ||
                 word == W::kw_pmmetafile || word == W::kw_dibitmap || word == W::kw_wbitmap)
            m_picture.kind = word == W::kw_dibitmap || word == W::kw_wbitmap ? 4 : 3;
        else if (word == W::kw_picw)
            m_picture.picw = param;
        else if (word == W::kw_pich)
            m_picture.pich = param;
        else if (word == W::kw_picwgoal)
            m_picture.goalw = param;
        else if (word == W::kw_pichgoal)
            m_picture.goalh = param;
        else if (word == W::kw_picscalex)
            m_picture.scalex = param;
        else if (word == W::kw_picscaley)
            m_picture.scaley = param;
        else if (star)
            state.dest = Dest::Skip;
        return;
    case Dest::Skip:
    case Dest::FieldInst:
    case Dest::Footnote:
    case Dest::Text:
        break;
    }
    if (star) {
        state.dest = Dest::Skip; // an optional destination this reader does not know
        return;
    }
    const bool text = state.dest == Dest::Text;
    const bool capture = state.dest == Dest::FieldInst || state.dest == Dest::Footnote;

    // Document settings.
    if (word == W::kw_ansi) {
        m_ansiCodePage = 1252;
    } else if (word == W::kw_ansicpg) {
        m_ansiCodePage = param;
    } else if (word == W::kw_mac) {
        m_ansiCodePage = 10000;
    } else if (word == W::kw_pc) {
        m_ansiCodePage = 437;
    } else if (word == W::kw_pca) {
        m_ansiCodePage = 850;
    } else if (word == W::kw_deff) {
        m_defaultFont = param;
        if (m_stack.size() <= 2)
            m_stack.front().chr.font = state.chr.font = param;
    } else if (word == W::kw_uc) {
        state.uc = std::clamp(param, 0, kMaxUnicodeSkip);
    } else if (word == W::kw_u) {
        EmitUnicode(param);
        m_ucSkip = state.uc;
    }
    // Special characters.
    else if (word == W::kw_par || word == W::kw_sect) {
        if (text)
            ParagraphBreak();
        else if (capture)
            EmitText(QStringLiteral(" "));
    } else if (word == W::kw_line) {
        EmitText(text ? QString(QChar(QChar::LineSeparator)) : QStringLiteral(" "));
    } else if (word == W::kw_tab) {
        EmitText(QStringLiteral("\t"));
    } else if (word == W::kw_page) {
        if (text)
            PageBreak();
    } else if (word == W::kw_emdash) {
        EmitText(QString(QChar(0x2014)));
    } else if (word == W::kw_endash) {
        EmitText(QString(QChar(0x2013)));
    } else if (word == W::kw_bullet) {
        EmitText(QString(QChar(0x2022)));
    } else if (word == W::kw_lquote) {
        EmitText(QString(QChar(0x2018)));
    } else if (word == W::kw_rquote) {
        EmitText(QString(QChar(0x2019)));
    } else if (word == W::kw_ldblquote) {
        EmitText(QString(QChar(0x201C)));
    } else if (word == W::kw_rdblquote) {
        EmitText(QString(QChar(0x201D)));
    } else if (word == W::kw_emspace) {
        EmitText(QString(QChar(0x2003)));
    } else if (word == W::kw_enspace) {
        EmitText(QString(QChar(0x2002)));
    } else if (word == W::kw_qmspace) {
        EmitText(QString(QChar(0x2005)));
    }
    // Tables.
    else if (word == W::kw_trowd) {
        m_rowCellDefs = 0;
    } else if (word == W::kw_cellx) {
        ++m_rowCellDefs;
    } else if (word == W::kw_intbl) {
        FlushRun();
        state.para.inTable = true;
    } else if (word == W::kw_itap) {
        FlushRun();
        state.para.inTable = param > 0;
    } else if (word == W::kw_cell) {
        if (text)
            CellEnd();
    } else if (word == W::kw_row) {
        if (text)
            RowEnd();
    } else if (word == W::kw_nestcell) {
        EmitText(QStringLiteral("\t"));
    } else if (word == W::kw_nestrow) {
        if (text)
            ParagraphBreak();
    }
    // Paragraph formats.
    else if (word == W::kw_pard) {
        FlushRun();
        state.para = ParaProps();
    } else if (word == W::kw_ql || word == W::kw_qc || word == W::kw_qr || word == W::kw_qj) {
        FlushRun();
        state.para.align = word == W::kw_ql ? 0 : word == W::kw_qc ? 1 : word == W::kw_qr ? 2 : 3;
    } else if (word == W::kw_li || word == W::kw_lin) {
        state.para.li = param;
    } else if (word == W::kw_ri || word == W::kw_rin) {
        state.para.ri = param;
    } else if (word == W::kw_fi) {
        state.para.fi = param;
    } else if (word == W::kw_sb) {
        state.para.sb = param;
    } else if (word == W::kw_sa) {
        state.para.sa = param;
    }
    // Character formats.
    else if (word == W::kw_plain) {
        const int link = state.chr.link;
        state.chr = CharProps();
        state.chr.font = m_defaultFont;
        state.chr.link = link;
    } else if (word == W::kw_b) {
        state.chr.bold = on;
    } else if (word == W::kw_i) {
        state.chr.italic = on;
    } else if (word == W::kw_strike || word == W::kw_striked) {
        state.chr.strike = on;
    } else if (word == W::kw_ul || word == W::kw_ulw || word == W::kw_ulth) {
        state.chr.underline = on ? 1 : 0;
    } else if (word == W::kw_uldb) {
        state.chr.underline = on ? 2 : 0;
    } else if (word == W::kw_uld) {
        state.chr.underline = on ? 3 : 0;
    } else if (word == W::kw_uldash || word == W::kw_uldashd || word == W::kw_uldashdd) {
        state.chr.underline = on ? 4 : 0;
    } else if (word == W::kw_ulwave) {
        state.chr.underline = on ? 5 : 0;
    } else if (word == W::kw_ulnone) {
        state.chr.underline = 0;
    } else if (word == W::kw_f) {
        state.chr.font = param;
    } else if (word == W::kw_fs) {
        state.chr.halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
    } else if (word == W::kw_cf) {
        state.chr.fg = std::max(param, 0);
    } else if (word == W::kw_cb || word == W::kw_highlight || word == W::kw_chcbpat) {
        state.chr.bg = std::max(param, 0);
    } else if (word == W::kw_super) {
        state.chr.vertical = 1;
    } else if (word == W::kw_sub) {
        state.chr.vertical = 2;
    } else if (word == W::kw_nosupersub) {
        state.chr.vertical = 0;
    } else if (word == W::kw_up) {
        state.chr.vertical = param > 0 ? 1 : 0;
    } else if (word == W::kw_dn) {
        state.chr.vertical = param > 0 ? 2 : 0;
    } else if (word == W::kw_caps) {
        state.chr.caps = on ? 1 : 0;
    } else if (word == W::kw_scaps) {
        state.chr.caps = on ? 2 : 0;
    } else if (word == W::kw_v) {
        state.chr.hidden = on;
    }
}

void RtfParser::FinishDocument()
{
    FlushBytes();
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        AppendRun(QString(QChar::ReplacementCharacter));
    }
    // Whatever group was left open ends here.
    if (m_picture.active) {
        while (m_stack.size() > m_picture.depth + 1)
            m_stack.pop_back();
        m_stack.pop_back();
        if (m_stack.empty())
            m_stack.push_back(GroupState());
        FinishPicture();
    }
    FlushRun();
    if (m_table)
        CloseTable();
    if (!m_lastFormatSet)
        m_cursor.setBlockFormat(BlockFormat());
    // Word processors end the last paragraph with \par; the empty block that
    // follows is not part of the text.
    if (m_lastWasPar && m_cursor.block().length() == 1 && m_cursor.block().previous().isValid()) {
        QTextCursor previous(m_cursor.block().previous());
        if (!previous.currentTable() && previous.block().next() == m_cursor.block()) {
            const QTextBlockFormat kept = previous.blockFormat();
            m_cursor.deletePreviousChar();
            m_cursor.setBlockFormat(kept);
        }
    }
    if (!m_footnotes.isEmpty()) {
        m_cursor.movePosition(QTextCursor::End);
        for (const QString& note : m_footnotes) {
            m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            m_cursor.insertText(note);
        }
    }
}

} // namespace

bool RtfReader::Read(const QByteArray& rtf, QTextDocument& document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    const qsizetype start = rtf.indexOf("{\\rtf");
    if (start >= 0) {
        // One edit block: the document lays out once at the end instead of
        // after every insertion (which costs the square of a paragraph's length).
        QTextCursor edit(&document);
        edit.beginEditBlock();
        RtfParser parser(rtf, document);
        parser.Run(start);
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
