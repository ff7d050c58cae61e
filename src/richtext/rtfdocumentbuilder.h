#pragma once

#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;
class QTextTable;
class RtfColorTable;
class RtfFields;
class RtfFontTable;
struct RtfPicture;

struct RtfCharProps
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
    bool operator==(const RtfCharProps&) const = default;
};

struct RtfParaProps
{
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    quint8 align = 0;                           // 0 left, 1 centre, 2 right, 3 justify
    bool inTable = false;
    bool operator==(const RtfParaProps&) const = default;
};

// The text without the characters that QTextDocument gives a structural
// meaning (block, frame and object marks) and the control characters that
// no word processor shows and the writer leaves out (C0 but the tab, DEL,
// C1).
QString RtfShownText(const QString& text);

// Builds the QTextDocument from what the reader finds in the body: runs of
// text in their character format, paragraphs in theirs, table rows and
// cells, pictures and footnotes. Text is gathered into runs and inserted a
// run at a time; tables grow in batches of rows. The paragraph properties
// passed in are those in force where the reader is.
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(QTextDocument& document, const RtfFontTable& fonts, const RtfColorTable& colors,
                       const RtfFields& fields);

    // Text in a character format; characters that no word processor shows
    // are left out.
    void AppendText(const QString& text, const RtfCharProps& props, const RtfParaProps& para);
    // Inserts the gathered run.
    void FlushRun(const RtfParaProps& para);

    void ParagraphBreak(const RtfParaProps& para);
    void PageBreak(const RtfParaProps& para);
    // \trowd starts a row definition; \cellx adds a cell to it.
    void RowDefinition() { m_rowCellDefs = 0; }
    void CellDefinition() { ++m_rowCellDefs; }
    void CellEnd(const RtfParaProps& para);
    void RowEnd(const RtfParaProps& para);
    void Picture(RtfPicture picture, const RtfParaProps& para);
    // The document's group ends: its last paragraph keeps its own format.
    void EndBody(const RtfParaProps& para);
    // Ends the document: closes what is open, drops the empty paragraph a
    // last \par leaves and appends the footnotes.
    void Finish(const RtfParaProps& para, const QStringList& footnotes);

private:
    QTextCharFormat CharFormat(const RtfCharProps& props);
    QTextBlockFormat BlockFormat(const RtfParaProps& para);
    void SyncTable(bool inTable);
    void OpenTable();
    void CloseTable();
    bool ApplyPendingMoves();
    void InsertImage(const QString& name, qreal width, qreal height, const RtfParaProps& para);

    QTextDocument& m_doc;
    QTextCursor m_cursor;
    const RtfFontTable& m_fonts;
    const RtfColorTable& m_colors;
    const RtfFields& m_fields;

    QString m_run;
    RtfCharProps m_runProps;
    QTextCharFormat m_cachedFormat;
    RtfCharProps m_cachedProps;
    bool m_haveCachedFormat = false;

    bool m_lastWasPar = false;
    bool m_lastFormatSet = false;

    QTextTable* m_table = nullptr;
    bool m_tableOff = false;
    int m_row = 0, m_col = 0;
    bool m_cellPending = false, m_rowPending = false;
    int m_rowCellDefs = 0;

    qint64 m_imagePixels = 0;
};
