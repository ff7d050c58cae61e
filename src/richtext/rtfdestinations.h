#pragma once

#include "richtext/rtfkeywords.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>
#include <vector>

// The destinations whose content is not body text but data the body uses:
// the font table, the colour table, pictures and field instructions. Each
// collects its part of the input; the document builder reads the result.

// Fonts by number: family name and the code page of their character set.
class RtfFontTable
{
public:
    // \f starts a font, \fcharset names its character set; false for any
    // other word.
    bool Word(RtfWord word, int param);
    // A font's name, ended by ';'.
    void Text(const QString& text);
    // A font's own group ends (its name may lack the ';').
    void EndGroup();

    // The font's code page; `fallback` when it names none.
    int CodePage(int font, int fallback) const;
    // The font's family name; empty when unknown.
    QString Family(int font) const;

private:
    struct Font
    {
        QString name;
        int codePage = 0;
    };
    void Add();

    QHash<int, Font> m_fonts;
    int m_number = -1;
    int m_charset = 0;
    QString m_name;
};

// Colours by index; index 0 and empty entries are the automatic colour.
class RtfColorTable
{
public:
    // Resets the components of the next entry.
    void Begin();
    // \red, \green, \blue; false for any other word.
    bool Word(RtfWord word, int param);
    // ';' ends an entry.
    void Byte(char c);
    // The colour at an index; invalid for the automatic colour.
    QColor At(int index) const;

private:
    std::vector<QColor> m_colors;
    int m_red = -1, m_green = -1, m_blue = -1;
};

// One picture's properties and data (hex digits or \bin bytes).
struct RtfPicture
{
    bool active = false;
    size_t depth = 0;
    int kind = 0; // 0 unknown, 1 PNG, 2 JPEG, 3 metafile (a box), 4 bitmap (a box)
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    QByteArray data;
    int nibble = -1;

    // A picture format or size word; false for any other word.
    bool Word(const RtfKeyword& keyword, int param);
    void HexDigit(char c);
};

// Field instructions, and the link targets of HYPERLINK fields.
class RtfFields
{
public:
    // A new field; returns its number.
    int Start();
    void AppendInstruction(int field, const QString& text);
    // The field's result begins: the number of the link its result shows,
    // -1 when it is no link.
    int Result(int field);
    // A link's target ("#name" for a place in the document); empty when
    // unknown.
    QString Link(int link) const;

private:
    std::vector<QString> m_instructions;
    std::vector<QString> m_links;
};
