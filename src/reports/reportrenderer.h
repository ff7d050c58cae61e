#pragma once

#include "reports/fieldtags.h"
#include "reports/reportobject.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class AppContext;
class LessonPlanCache;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class classtype;

enum class RenderTarget { Screen, Printer, Html };

// What a drawing produced, kept when recording is on: the layout a test
// checks and the designer hit-tests.
struct LayoutItem
{
    enum Type { Text, Line, Box, Cell, Chart, Picture, NewPage };
    Type type = Text;
    int object = 0; // 1-based object position; 0 = the page
    QRectF rect;
    QString text;
    bool bold = false;
};

// One grid as drawn: headings, cells and the rows' looks.
struct GridTable
{
    QStringList headings;
    QStringList fields;
    struct Row
    {
        QStringList cells;
        bool bold = false;
        bool spaceBefore = false;
    };
    std::vector<Row> rows;
};

// Lays out and draws one report for one class, a page per loop item, on the
// screen preview, the printer (any QPagedPaintDevice: a printer or a PDF) or
// as HTML. Lengths given in screen units (96 per inch) are scaled to the
// device, so the printer gets the same page as the preview.
class ReportRenderer
{
public:
    ReportRenderer(ReportType& report, classtype& doc, AppContext& context);
    ~ReportRenderer();

    // Pages: one per student, exam or team, or one page.
    int PageCount() const;
    // The name of a page in the page selector (student, exam or team name).
    QString PageName(int page) const;

    // Keeps every item drawn from now on (see Layout()).
    void SetRecording(bool on) { m_recording = on; }
    const std::vector<LayoutItem>& Layout() const { return m_layout; }
    void ClearLayout() { m_layout.clear(); }
    // Plans read by Lesson Plan objects; one is made when none is given.
    void SetLessonCache(LessonPlanCache* cache) { m_lessonCache = cache; }
    // Where an HTML page's chart pictures go: "<folder>/<base>_<page>_chart<n>.png".
    void SetPictureFolder(const QString& folder, const QString& baseName);

    // The preview of a page on a surface `width` device pixels wide; returns
    // the height the page needs.
    int DrawScreen(QPainter& painter, int page, int width);
    // Prints pages onto a paged device; each page after the device's first
    // starts on a new sheet. `firstPage` false starts with a new sheet.
    void DrawPrinted(QPainter& painter, QPagedPaintDevice& device, int page, bool firstPage = true);
    // The body of one page as HTML (without the page start and end).
    QString HtmlBody(int page);
    // A whole HTML page for one page of the report.
    QString HtmlPage(int page, const QString& title);

    // The tag context of a text on a page (also used by the designer).
    TagContext TextContext(int page) const;
    // The rows and columns a grid shows on a page (gradebook grids, Tests,
    // Students and None rows, team grouping, appended attendance codes).
    GridTable BuildGrid(const ReportObject& object, int page);

private:
    struct Margins
    {
        qreal top, left, right, bottom, box;
    };
    void Begin(RenderTarget target, QPainter* painter, QPaintDevice* device, qreal width, qreal pageHeight);
    void DrawPage(int page);
    void DrawObject(int position, ReportObject& object);
    qreal X(qreal offset) const;
    qreal Inset() const;
    void PlacePageBox();
    qreal Usable() const;
    void SetFont(const ReportFont& font);
    QFont MakeFont(const ReportFont& font) const;
    qreal TextWidth(const QString& text) const;
    qreal TextWidth(const QString& text, const QFont& font) const;
    // The sum of the characters' advances: what a column or a layout width
    // needs, without shaping every cell (kerning only ever narrows it).
    qreal AdvanceWidth(const QString& text, const QFont& font) const;
    void PageBreak(qreal height);
    void DrawBox(const ReportObject& object, int position);
    void DrawString(qreal x, const QString& text, bool bold = false);
    void Emit(const QString& line);
    void Record(LayoutItem::Type type, const QRectF& rect, const QString& text = {}, bool bold = false);
    QStringList WrapLines(const QString& text) const;

    void DrawText(ReportObject& object);
    void DrawLine();
    void DrawAttendance(ReportObject& object);
    void DrawScaleTable(ReportObject& object);
    void DrawChart(ReportObject& object, int chartNumber);
    void DrawNotes(ReportObject& object);
    void DrawLesson(ReportObject& object);
    void DrawGrid(ReportObject& object);
    void DrawGridTable(ReportObject& object, const GridTable& table);
    void GridHtml(const ReportObject& object, const GridTable& table, const std::vector<qreal>& widths);
    std::vector<qreal> ColumnWidths(ReportObject& object, const GridTable& table);
    void SetAttendancePeriod(ReportObject& object);

    ReportType& m_report;
    classtype& m_doc;
    AppContext& m_context;
    TagEvaluator m_tags;
    LessonPlanCache* m_lessonCache = nullptr;
    std::unique_ptr<LessonPlanCache> m_ownCache;

    RenderTarget m_target = RenderTarget::Screen;
    QPainter* m_painter = nullptr;
    QPaintDevice* m_device = nullptr;
    QPagedPaintDevice* m_pages = nullptr;
    qreal m_unit = 1; // device pixels per screen unit
    qreal m_canvasWidth = 0, m_pageHeight = 0;
    Margins m_margins{};
    QFont m_font;
    qreal m_h = 1;
    qreal m_y = 0;
    int m_page = 1;
    int m_chartNumber = 0;
    ReportObject* m_current = nullptr; // the object being drawn, for page breaks
    int m_currentPosition = 0;
    TagContext m_gridContext; // attendance period of the grid being drawn
    QString m_html;
    QString m_pictureFolder, m_pictureBase;
    bool m_recording = false;
    struct Advances
    {
        QFont font;
        std::vector<qreal> latin; // advances of U+0000..U+00FF, -1 unknown
    };
    mutable std::vector<Advances> m_advances;
    std::vector<LayoutItem> m_layout;
};
