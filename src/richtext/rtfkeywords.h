#pragma once

#include <QtGlobal>
#include <string_view>

// The one table of the RTF control words the reader acts on: each word's
// name, the kind of thing it does, and the value it carries (the character
// a symbol word stands for, the code page a character-set word names, the
// style an underline or alignment word sets, ...). The lookup and the
// reader's dispatch are both made from it. Words not listed are ignored,
// and groups they begin with \* are skipped.
// clang-format off
#define MW_RTF_KEYWORDS(X) \
    X(aftncn, Skip, 0) \
    X(aftnsep, Skip, 0) \
    X(aftnsepc, Skip, 0) \
    X(annotation, Skip, 0) \
    X(ansi, CodePage, 1252) \
    X(ansicpg, CodePage, 0) \
    X(atnauthor, Skip, 0) \
    X(atndate, Skip, 0) \
    X(atnid, Skip, 0) \
    X(atnref, Skip, 0) \
    X(author, Skip, 0) \
    X(b, Format, 0) \
    X(bin, Binary, 0) \
    X(bkmkend, Skip, 0) \
    X(bkmkstart, Skip, 0) \
    X(blipuid, Skip, 0) \
    X(blue, Property, 0) \
    X(bookmark, Skip, 0) \
    X(bullet, Character, 0x2022) \
    X(caps, Caps, 1) \
    X(category, Skip, 0) \
    X(cb, Format, 0) \
    X(cell, Table, 0) \
    X(cellx, Table, 0) \
    X(cf, Format, 0) \
    X(chcbpat, Format, 0) \
    X(colorschememapping, Skip, 0) \
    X(colortbl, Destination, 0) \
    X(comment, Skip, 0) \
    X(company, Skip, 0) \
    X(datafield, Skip, 0) \
    X(datastore, Skip, 0) \
    X(deff, Document, 0) \
    X(dibitmap, PictureFormat, 4) \
    X(dn, Format, 0) \
    X(doccomm, Skip, 0) \
    X(docvar, Skip, 0) \
    X(emdash, Character, 0x2014) \
    X(emfblip, PictureFormat, 3) \
    X(emspace, Character, 0x2003) \
    X(endash, Character, 0x2013) \
    X(enspace, Character, 0x2002) \
    X(f, Format, 0) \
    X(falt, Skip, 0) \
    X(fchars, Skip, 0) \
    X(fcharset, Property, 0) \
    X(fi, Paragraph, 0) \
    X(field, Destination, 0) \
    X(filetbl, Skip, 0) \
    X(fldinst, Destination, 0) \
    X(fldrslt, Destination, 0) \
    X(fldtype, Skip, 0) \
    X(fontemb, Skip, 0) \
    X(fontfile, Skip, 0) \
    X(fonttbl, Destination, 0) \
    X(footer, Skip, 0) \
    X(footerf, Skip, 0) \
    X(footerl, Skip, 0) \
    X(footerr, Skip, 0) \
    X(footnote, Destination, 0) \
    X(formfield, Skip, 0) \
    X(fs, Format, 0) \
    X(ftnalt, Skip, 0) \
    X(ftncn, Skip, 0) \
    X(ftnsep, Skip, 0) \
    X(ftnsepc, Skip, 0) \
    X(generator, Skip, 0) \
    X(green, Property, 0) \
    X(header, Skip, 0) \
    X(headerf, Skip, 0) \
    X(headerl, Skip, 0) \
    X(headerr, Skip, 0) \
    X(highlight, Format, 0) \
    X(htmltag, Skip, 0) \
    X(i, Format, 0) \
    X(info, Skip, 0) \
    X(intbl, Table, 0) \
    X(itap, Table, 0) \
    X(jpegblip, PictureFormat, 2) \
    X(keywords, Skip, 0) \
    X(latentstyles, Skip, 0) \
    X(lchars, Skip, 0) \
    X(ldblquote, Character, 0x201C) \
    X(li, Paragraph, 0) \
    X(lin, Paragraph, 0) \
    X(line, Break, 0) \
    X(listoverridetable, Skip, 0) \
    X(listpicture, Skip, 0) \
    X(listtable, Skip, 0) \
    X(listtext, Destination, 0) \
    X(lquote, Character, 0x2018) \
    X(mac, CodePage, 10000) \
    X(macpict, PictureFormat, 3) \
    X(manager, Skip, 0) \
    X(mhtmltag, Skip, 0) \
    X(mmathPr, Skip, 0) \
    X(nestcell, Character, 0x0009) \
    X(nestrow, Break, 0) \
    X(nesttableprops, Skip, 0) \
    X(nonesttables, Skip, 0) \
    X(nonshppict, Skip, 0) \
    X(nosupersub, Vertical, 0) \
    X(objclass, Skip, 0) \
    X(objdata, Skip, 0) \
    X(oldcprops, Skip, 0) \
    X(oldpprops, Skip, 0) \
    X(oldsprops, Skip, 0) \
    X(oldtprops, Skip, 0) \
    X(operator, Skip, 0) \
    X(page, Break, 0) \
    X(panose, Skip, 0) \
    X(par, Break, 0) \
    X(pard, Paragraph, 0) \
    X(passwordhash, Skip, 0) \
    X(pc, CodePage, 437) \
    X(pca, CodePage, 850) \
    X(pgdsctbl, Skip, 0) \
    X(pgptbl, Skip, 0) \
    X(pich, Property, 0) \
    X(pichgoal, Property, 0) \
    X(picprop, Skip, 0) \
    X(picscalex, Property, 0) \
    X(picscaley, Property, 0) \
    X(pict, Destination, 0) \
    X(picw, Property, 0) \
    X(picwgoal, Property, 0) \
    X(plain, Format, 0) \
    X(pmmetafile, PictureFormat, 3) \
    X(pn, Skip, 0) \
    X(pngblip, PictureFormat, 1) \
    X(pnseclvl, Skip, 0) \
    X(pntext, Destination, 0) \
    X(pntxta, Skip, 0) \
    X(pntxtb, Skip, 0) \
    X(private, Skip, 0) \
    X(protusertbl, Skip, 0) \
    X(qc, Align, 1) \
    X(qj, Align, 3) \
    X(ql, Align, 0) \
    X(qmspace, Character, 0x2005) \
    X(qr, Align, 2) \
    X(rdblquote, Character, 0x201D) \
    X(red, Property, 0) \
    X(revtbl, Skip, 0) \
    X(ri, Paragraph, 0) \
    X(rin, Paragraph, 0) \
    X(row, Table, 0) \
    X(rquote, Character, 0x2019) \
    X(rsidtbl, Skip, 0) \
    X(sa, Paragraph, 0) \
    X(sb, Paragraph, 0) \
    X(scaps, Caps, 2) \
    X(sect, Break, 0) \
    X(shpinst, Skip, 0) \
    X(shppict, Destination, 0) \
    X(shprslt, Skip, 0) \
    X(shptxt, Skip, 0) \
    X(sn, Skip, 0) \
    X(sp, Skip, 0) \
    X(strike, Format, 0) \
    X(striked, Format, 0) \
    X(stylesheet, Skip, 0) \
    X(sub, Vertical, 2) \
    X(subject, Skip, 0) \
    X(super, Vertical, 1) \
    X(sv, Skip, 0) \
    X(tab, Character, 0x0009) \
    X(tc, Skip, 0) \
    X(template, Skip, 0) \
    X(themedata, Skip, 0) \
    X(title, Skip, 0) \
    X(trowd, Table, 0) \
    X(ts, Skip, 0) \
    X(tsrowd, Skip, 0) \
    X(txe, Skip, 0) \
    X(u, Document, 0) \
    X(uc, Document, 0) \
    X(ud, Skip, 0) \
    X(ul, Underline, 1) \
    X(uld, Underline, 3) \
    X(uldash, Underline, 4) \
    X(uldashd, Underline, 4) \
    X(uldashdd, Underline, 4) \
    X(uldb, Underline, 2) \
    X(ulnone, Underline, 0) \
    X(ulth, Underline, 1) \
    X(ulw, Underline, 1) \
    X(ulwave, Underline, 5) \
    X(up, Format, 0) \
    X(upr, Destination, 0) \
    X(userprops, Skip, 0) \
    X(v, Format, 0) \
    X(wbitmap, PictureFormat, 4) \
    X(wgrffmtfilter, Skip, 0) \
    X(wmetafile, PictureFormat, 3) \
    X(xe, Skip, 0) \
    X(xmlnstbl, Skip, 0)
// clang-format on

enum class RtfWord : quint16 {
    Unknown,
#define MW_RTF_WORD_ENUM(name, kind, value) kw_##name,
    MW_RTF_KEYWORDS(MW_RTF_WORD_ENUM)
#undef MW_RTF_WORD_ENUM
};

enum class RtfWordKind : quint8 {
    Unknown,       // not in the table
    Binary,        // \bin: raw bytes follow
    Skip,          // a destination whose content is never body text
    Destination,   // a destination the reader reads (tables, pictures, fields, footnotes)
    Property,      // a value inside the font table, colour table or a picture
    PictureFormat, // value: 1 PNG, 2 JPEG, 3 metafile, 4 bitmap
    CodePage,      // value: the document's code page, 0 when the parameter gives it
    Document,      // default font, Unicode characters and their fallback count
    Character,     // value: the character the word stands for
    Break,         // paragraph, line and page ends
    Table,         // rows and cells
    Paragraph,     // paragraph indents and spacing
    Align,         // value: 0 left, 1 centre, 2 right, 3 justified
    Format,        // character formats with a parameter or a rule of their own
    Underline,     // value: 0 none, 1 single, 2 double, 3 dotted, 4 dashed, 5 wave
    Vertical,      // value: 0 normal, 1 superscript, 2 subscript
    Caps,          // value: 1 all capitals, 2 small capitals
};

struct RtfKeyword
{
    RtfWord word = RtfWord::Unknown;
    RtfWordKind kind = RtfWordKind::Unknown;
    int value = 0;
};

// The word's entry; an unknown word gives RtfWord::Unknown. Looked up
// without allocating.
const RtfKeyword& RtfKeywordOf(std::string_view name);
