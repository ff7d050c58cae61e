/*
 * Lays out report pages for three targets, screen, printer and HTML, with a single walk over the
 * objects. Begin fixes the target, measuring device, unit and margins. DrawPage then calls
 * DrawObject for each object in order, and DrawObject sets the object's geometry, font and box
 * before handing it to the drawing method for its kind. Those methods share the vertical position
 * m_y, the current font m_font with its line height m_h, and the current object, and they restore
 * any font they change. On paper they call PageBreak before each block and paint through
 * m_painter; for HTML they append to m_html. Both targets note what they drew through Record.
 */
#include "reports/reportrenderer.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/textutil.h"
#include "gradebook/attendance.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "reports/lessonextract.h"
#include "reports/reportchart.h"
#include "reports/reporthtml.h"
#include "richtext/htmlpicturestore.h"
#include "richtext/richtext.h"
#include "richtext/richtextlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace ReportHtml;

namespace {

// HTML pages are measured as a screen shows them: 96 pixels per inch.
QPaintDevice* MeasuringDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre is 96 dots per inch, so HTML text is measured at screen size.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return &image;
}

QColor FontColour(int c)
{
    // The stored colour keeps red in its lowest byte, so 0x0000FF gives pure red and 0xFF0000 pure
    // blue.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString AttendanceDateText(const QDate& d)
{
    // Month, day and year without leading zeros, as month/day/year.
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

} // namespace

ReportRenderer::ReportRenderer(ReportType& report, classtype& doc, AppContext& context)
    : m_report(report), m_doc(doc), m_context(context), m_tags(doc, context)
{
}

ReportRenderer::~ReportRenderer() = default;

void ReportRenderer::SetPictureFolder(const QString& folder, const QString& baseName)
{
    m_pictureFolder = folder;
    m_pictureBase = baseName;
}

int ReportRenderer::PageCount() const
{
    // One page per student, exam or team. Any other loop has exactly one page, and an empty class
    // gives 0 pages for the looping kinds.
    switch (m_report.Loop()) {
    case PageLoop::Students:
        return m_doc.StudentCount();
    case PageLoop::Exams:
        return m_doc.ExamCount();
    case PageLoop::Teams:
        return int(m_doc.teamProjects.size());
    default:
        return 1;
    }
}

QString ReportRenderer::PageName(int page) const
{
    switch (m_report.Loop()) {
    case PageLoop::Students:
        // Page numbers are 1-based; a page outside the class gives an empty name.
        return m_doc.StudentAt(page) ? m_doc.StudentAt(page)->Field(1) : QString();
    case PageLoop::Exams:
        return page >= 1 && page <= m_doc.ExamCount() ? m_doc.exams[size_t(page - 1)].name : QString();
    case PageLoop::Teams:
        return page >= 1 && page <= m_doc.teamProjects.size() ? m_doc.teamProjects[page - 1] : QString();
    default:
        return QString();
    }
}

TagContext ReportRenderer::TextContext(int page) const
{
    TagContext c;
    c.mode = TagMode::Text;
    // Only the index the report loops over follows the page; the others stay at 1 (team at 0).
    c.student = m_report.Loop() == PageLoop::Students ? page : 1;
    c.exam = m_report.Loop() == PageLoop::Exams ? page : 1;
    c.team = m_report.Loop() == PageLoop::Teams ? page : 0;
    c.term = -1;
    c.studentPages = m_report.Loop() == PageLoop::Students;
    return c;
}

// ---------------------------------------------------------------- targets

void ReportRenderer::Begin(RenderTarget target, QPainter* painter, QPaintDevice* device, qreal width,
                           qreal pageHeight)
{
    // Cached advance widths depend on the device and target, so they are dropped when either
    // changes.
    if (target != m_target || (device ? device : MeasuringDevice()) != m_device)
        m_advances.clear();
    m_target = target;
    m_painter = painter;
    m_device = device ? device : MeasuringDevice();
    // Printer and screen sizes are 96-per-inch values times m_unit; a 600 DPI device gives 6.25.
    // max(1, ...) keeps the unit above zero if a device reports no DPI.
    m_unit = target == RenderTarget::Html ? 1.0 : std::max(1, m_device->logicalDpiY()) / 96.0;
    m_canvasWidth = width;
    m_pageHeight = pageHeight;
    const qreal u = m_unit;
    // The printer target gets its own margins, and X() leaves out the left margin for it.
    if (target == RenderTarget::Printer)
        m_margins = {0, 0, 50 * u, 0, 10 * u};
    else
        m_margins = {25 * u, 16 * u, 16 * u, 25 * u, 10 * u};
    // Each Begin starts m_html empty, so HtmlBody returns only the page it just drew.
    m_html.clear();
    if (target == RenderTarget::Html)
        m_html.reserve(1 << 14); // a page of a report card; grows when needed
}

int ReportRenderer::DrawScreen(QPainter& painter, int page, int width)
{
    Begin(RenderTarget::Screen, &painter, painter.device(), width, 0);
    DrawPage(page);
    // The height a scrolling view needs: the content's bottom plus the bottom margin, rounded up.
    return int(std::ceil(m_y + m_margins.bottom));
}

void ReportRenderer::DrawPrinted(QPainter& painter, QPagedPaintDevice& device, int page, bool firstPage)
{
    // Only later pages open a new sheet; the sheet break is also recorded in the layout.
    if (!firstPage) {
        device.newPage();
        Record(LayoutItem::NewPage, {});
    }
    Begin(RenderTarget::Printer, &painter, &device, device.width(), device.height());
    // m_pages is set only while a printed page is drawn, and PageBreak does nothing without it.
    m_pages = &device;
    DrawPage(page);
    m_pages = nullptr;
    // Column widths measured on this page are dropped, so the next page measures its own.
    for (ReportObject& o : m_report.objects)
        o.ForgetWidths();
}

QString ReportRenderer::HtmlBody(int page)
{
    Begin(RenderTarget::Html, nullptr, nullptr, 600, 0);
    DrawPage(page);
    for (ReportObject& o : m_report.objects)
        o.ForgetWidths();
    // Moving m_html out leaves it empty for the next call.
    return std::move(m_html);
}

QString ReportRenderer::HtmlPage(int page, const QString& title)
{
    return PageStart(title) + HtmlBody(page) + PageEnd();
}

// ---------------------------------------------------------------- basics

qreal ReportRenderer::X(qreal offset) const
{
    if (m_target == RenderTarget::Printer)
        return m_margins.box + Inset() + offset;
    return m_margins.left + m_margins.box + Inset() + offset;
}

qreal ReportRenderer::Inset() const
{
    // Inside a page box the objects (and their own boxes) keep one box
    // margin from it on both sides.
    return m_report.page.box && m_target != RenderTarget::Html ? m_margins.box : 0;
}

qreal ReportRenderer::Usable() const
{
    // Never below one pixel: widths divide it and loops step through it.
    return std::max<qreal>(1, m_canvasWidth - m_margins.right - X(0) - Inset());
}

// The page box is placed half a line above the top margin and reaches half a line below m_y.
// DrawBox draws edges half a line inside its object, so the lines land on the top margin and on
// the last content line.
void ReportRenderer::PlacePageBox()
{
    ReportObject& p = m_report.page;
    p.left = int(X(0) - Inset());
    p.top = int(m_margins.top - m_h / 2);
    p.width = int(Usable() + 2 * Inset());
    p.height = int(m_y + m_h / 2 - p.top);
}

QFont ReportRenderer::MakeFont(const ReportFont& f) const
{
    QFont font(f.face.isEmpty() ? SurfaceFont().face : f.face);
    // Sizes are kept between 1 and 1638 points.
    font.setPointSizeF(std::clamp(f.size, 1, 1638));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

void ReportRenderer::SetFont(const ReportFont& font)
{
    m_font = MakeFont(font);
    // HTML text is measured at the size the page will use: 11 points becomes 12, and anything
    // above 36 becomes 36.
    if (m_target == RenderTarget::Html)
        m_font.setPointSizeF(RoundedGridFontSize(font.size));
    // At least one unit high, since text and page breaks step m_y by it.
    m_h = std::max<qreal>(1, QFontMetricsF(m_font, m_device).height());
    if (m_painter) {
        m_painter->setFont(m_font);
        m_painter->setPen(FontColour(font.colour));
    }
}

qreal ReportRenderer::TextWidth(const QString& text) const
{
    // HTML measuring uses the cached per-character table.
    if (m_target == RenderTarget::Html)
        return AdvanceWidth(text, m_font);
    return QFontMetricsF(m_font, m_device).horizontalAdvance(text);
}

qreal ReportRenderer::TextWidth(const QString& text, const QFont& font) const
{
    return QFontMetricsF(font, m_device).horizontalAdvance(text);
}

// Keeps one table per font, found by linear search, with 256 advances for the Latin-1 characters;
// -1 means not measured yet. The text's width is the sum of its characters' advances. A character
// above 0xFF makes the whole text measured directly, and nothing is cached for it.
qreal ReportRenderer::AdvanceWidth(const QString& text, const QFont& font) const
{
    Advances* table = nullptr;
    for (Advances& a : m_advances)
        if (a.font == font) {
            table = &a;
            break;
        }
    if (!table) {
        // The table pointer is taken after push_back, so growing the vector cannot leave it
        // dangling.
        m_advances.push_back({font, std::vector<qreal>(256, -1)});
        table = &m_advances.back();
    }
    // Metrics are made only for a character not measured yet: most texts
    // are made of characters measured long before.
    std::optional<QFontMetricsF> fm;
    qreal width = 0;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return QFontMetricsF(font, m_device).horizontalAdvance(text);
        qreal& advance = table->latin[c.unicode()];
        if (advance < 0) {
            if (!fm)
                fm.emplace(font, m_device);
            advance = fm->horizontalAdvance(c);
        }
        width += advance;
    }
    return width;
}

void ReportRenderer::Record(LayoutItem::Type type, const QRectF& rect, const QString& text, bool bold)
{
    // Layout items are kept only while recording is on, each tagged with the position of the
    // object being drawn.
    if (m_recording)
        m_layout.push_back({type, m_currentPosition, rect, text, bold});
}

void ReportRenderer::Emit(const QString& line)
{
    // Each emitted piece ends in CR LF.
    m_html += line;
    m_html += QLatin1String("\r\n");
}

void ReportRenderer::DrawString(qreal x, const QString& text, bool bold)
{
    const QRectF rect(x, m_y, TextWidth(text), m_h);
    if (m_painter) {
        if (bold) {
            QFont font = m_font;
            font.setBold(true);
            m_painter->setFont(font);
        }
        // The baseline is m_y plus the ascent of the painter's current font, so bold text sits on
        // the same baseline as plain text.
        m_painter->drawText(QPointF(x, m_y + QFontMetricsF(m_painter->font(), m_device).ascent()), text);
        if (bold)
            m_painter->setFont(m_font);
    }
    Record(LayoutItem::Text, rect, text, bold);
}

void ReportRenderer::PageBreak(qreal height)
{
    // Only a printed page with a paged device can break; screen and HTML pages grow without limit.
    if (m_target != RenderTarget::Printer || !m_pages)
        return;
    // A block near the top of a page never breaks, so every page takes at
    // least one block and printing always ends.
    if (m_y + height + m_h + m_margins.bottom <= m_pageHeight || m_y < 5 * m_h)
        return;
    // The object being drawn is split: boxState 1 leaves its box open at the bottom on this page,
    // and its height runs to the current y.
    if (m_current) {
        m_current->boxState = 1;
        m_current->height = int(m_y - m_current->top);
        if (m_current->box)
            DrawBox(*m_current, m_currentPosition);
    }
    // The page box is closed on this sheet in the page font; the object's font and line height are
    // then put back.
    if (m_report.page.box) {
        const QFont saved = m_font;
        const qreal savedH = m_h;
        SetFont(m_report.page.font);
        PlacePageBox();
        DrawBox(m_report.page, 0);
        m_font = saved;
        m_h = savedH;
        if (m_painter)
            m_painter->setFont(m_font);
    }
    m_pages->newPage();
    Record(LayoutItem::NewPage, {});
    if (m_current)
        m_current->top = int(m_margins.top - 2 * m_h);
    m_y = m_margins.top + (m_report.page.box ? m_h / 2 : 0);
}

void ReportRenderer::DrawBox(const ReportObject& o, int position)
{
    // The sides stand one box margin outside the object's width. The top and bottom edges lie half
    // a line inside o.top and o.top + height, so the caption sits centred on the top edge.
    const qreal left = o.left - m_margins.box;
    const qreal right = o.left + o.width + m_margins.box;
    const qreal top = o.top + m_h / 2;
    const qreal bottom = o.top + o.height - m_h / 2 - 1;
    const int saved = m_currentPosition;
    m_currentPosition = position;
    Record(LayoutItem::Box, QRectF(QPointF(left, top), QPointF(right, bottom)), o.ShownCaption());
    if (m_painter) {
        m_painter->save();
        m_painter->setPen(QPen(Qt::black, 0, Qt::SolidLine));
        m_painter->drawLine(QPointF(left, top), QPointF(left, bottom));
        m_painter->drawLine(QPointF(right, top), QPointF(right, bottom));
        // A continued part (state 2) has no top edge, and a part that continues (state 1) has no
        // bottom edge.
        if (o.boxState != 2)
            m_painter->drawLine(QPointF(left, top), QPointF(right, top));
        if (o.boxState != 1)
            m_painter->drawLine(QPointF(left, bottom), QPointF(right, bottom));
        m_painter->restore();
    }
    const QString caption = TrimTrailingSpaces(o.ShownCaption());
    // The caption is drawn only where the box starts. A white strip as wide as the caption plus
    // four 'Z's is centred on the usable width to break the top line, and the text starts two 'Z's
    // into it.
    if (!caption.isEmpty() && o.boxState != 2) {
        const qreal clear = TextWidth(caption + QStringLiteral("ZZZZ"));
        const qreal x = X(Usable() / 2 - clear / 2);
        if (m_painter) {
            m_painter->fillRect(QRectF(x, top - m_h / 2, clear, m_h), Qt::white);
            m_painter->drawText(QPointF(x + TextWidth(QStringLiteral("ZZ")),
                                        top - m_h / 2 + QFontMetricsF(m_font, m_device).ascent()),
                                caption);
        }
        Record(LayoutItem::Text, QRectF(x + TextWidth(QStringLiteral("ZZ")), top - m_h / 2, clear, m_h),
               caption);
    }
    m_currentPosition = saved;
}

// ---------------------------------------------------------------- the page

void ReportRenderer::DrawPage(int page)
{
    m_page = page;
    // Chart numbers restart on each page, so picture names stay unique per page.
    m_chartNumber = 0;
    m_current = nullptr;
    m_currentPosition = 0;
    SetFont(m_report.page.font);
    // The screen shows the page as a white sheet with a black frame on a grey ground, with a
    // four-pixel shadow along its right and bottom edges.
    if (m_target == RenderTarget::Screen && m_painter) {
        const qreal w = m_canvasWidth, hgt = m_device->height();
        const QRectF sheet(QPointF(m_margins.left - 3, m_margins.top - 3),
                           QPointF(w - m_margins.right + 3, hgt - m_margins.bottom + 3));
        m_painter->fillRect(QRectF(0, 0, w, hgt), QColor(128, 128, 128));
        m_painter->fillRect(sheet, Qt::white);
        m_painter->setPen(QPen(Qt::black, 0));
        m_painter->drawRect(sheet);
        for (int i = 0; i < 4; ++i) {
            m_painter->drawLine(QPointF(sheet.right() + i, sheet.top() + 4),
                                QPointF(sheet.right() + i, sheet.bottom() + i));
            m_painter->drawLine(QPointF(sheet.left() + 4, sheet.bottom() + i),
                                QPointF(sheet.right() + i, sheet.bottom() + i));
        }
        m_painter->setPen(FontColour(m_report.page.font.colour));
    }
    // In HTML the page box is a 600-wide bordered table around all objects.
    if (m_target == RenderTarget::Html && m_report.page.box)
        m_html += BoxStart(m_report.page.boxCaption, true);
    // Inside a page box the first object starts half a line lower, below the box's top edge.
    m_y = m_margins.top + (m_report.page.box ? m_h / 2 : 0);

    // Objects get 1-based positions, the numbers the editing helpers use.
    for (size_t i = 0; i < m_report.objects.size(); ++i)
        DrawObject(int(i + 1), m_report.objects[i]);
    m_current = nullptr;
    m_currentPosition = 0;

    if (!m_report.page.box)
        return;
    if (m_target == RenderTarget::Html) {
        m_html += BoxEnd();
        return;
    }
    // The page box is closed in the page font, half a line below the last object, as a whole box
    // drawn on this page.
    SetFont(m_report.page.font);
    m_y += m_h / 2;
    m_report.page.boxState = 0;
    PlacePageBox();
    DrawBox(m_report.page, 0);
}

void ReportRenderer::DrawObject(int position, ReportObject& o)
{
    // The geometry is reset on every drawing; Text and Attendance objects may narrow left and
    // width to what they drew.
    o.boxState = 0;
    o.top = int(m_y);
    o.left = int(X(0));
    o.width = int(Usable());
    m_current = &o;
    m_currentPosition = position;
    const QFont savedFont = m_font;
    SetFont(o.font);
    const bool html = m_target == RenderTarget::Html;
    // The period a grid counts names its box, so it is known before the box.
    if (o.Kind() == ReportKind::Grid)
        SetAttendancePeriod(o);
    // On paper a box adds one line above the content for its caption.
    if (o.box) {
        if (html)
            m_html += BoxStart(o.ShownCaption(), false);
        else
            m_y += m_h;
    }
    if (html && o.center)
        Emit(QStringLiteral("<center>"));
    const qreal before = m_y;

    switch (o.Kind()) {
    case ReportKind::Text:
        DrawText(o);
        break;
    case ReportKind::Line:
        DrawLine();
        break;
    case ReportKind::Grid:
        DrawGrid(o);
        break;
    case ReportKind::Attendance:
        DrawAttendance(o);
        break;
    case ReportKind::GradeScale:
        DrawScaleTable(o);
        break;
    case ReportKind::Chart:
        DrawChart(o, ++m_chartNumber);
        break;
    case ReportKind::StudentNotes:
        DrawNotes(o);
        break;
    case ReportKind::LessonPlan:
        DrawLesson(o);
        break;
    default:
        break;
    }

    if (!html) {
        // An object that drew nothing still takes one line, so it has a height and can be
        // selected.
        if (m_y == before)
            m_y += m_h;
        if (o.box)
            m_y += m_h; // room under the content, as the caption has above it
        o.height = int(m_y - o.top);
        if (o.box) {
            // A state of 1 here means PageBreak split the object. The last part becomes state 2,
            // so it is drawn without a top edge or caption.
            if (o.boxState == 1)
                o.boxState = 2;
            DrawBox(o, position);
        }
        // The selection outline, dotted and two pixels wider on each side, appears only on screen.
        if (o.selected && m_target == RenderTarget::Screen && m_painter) {
            m_painter->save();
            m_painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
            m_painter->setBrush(Qt::NoBrush);
            m_painter->drawRect(QRectF(o.left - 2, o.top, o.width + 4, o.height));
            m_painter->restore();
        }
    }
    if (html && o.center)
        Emit(QStringLiteral("</center>"));
    if (html && o.box)
        m_html += BoxEnd();
    // The caller's font is restored, and its line height is measured again on this device.
    m_font = savedFont;
    m_h = std::max<qreal>(1, QFontMetricsF(m_font, m_device).height());
    if (m_painter)
        m_painter->setFont(m_font);
    m_current = nullptr;
}

// ---------------------------------------------------------------- text and lines

QStringList ReportRenderer::WrapLines(const QString& text) const
{
    // Breaks lines at CR LF, CR or LF, and wraps to the usable width character by character. When
    // a character does not fit, the line is cut after its last blank, or at that character when
    // there is none. If "ab cd" fits but "ab cde" does not, "ab " is kept, "cd" carries over, and
    // 'e' is tried again.
    const QFontMetricsF fm(m_font, m_device);
    const qreal usable = Usable();
    QStringList lines;
    QString line;
    qreal width = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            width = 0;
            i += (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            continue;
        }
        const qreal advance = fm.horizontalAdvance(c);
        // An empty line always takes the character, so every line holds at
        // least one and a glyph wider than the page still ends.
        if (!line.isEmpty() && width + advance > usable) {
            const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
            // A blank at index 0 is not used as a break point, so a line that starts with its only
            // blank is cut at the character.
            if (blank > 0) {
                lines << line.left(blank + 1);
                line = TrimLeadingSpaces(line.mid(blank + 1));
            } else {
                lines << line;
                line.clear();
            }
            width = fm.horizontalAdvance(line);
            continue;
        }
        line += c;
        width += advance;
        ++i;
    }
    lines << line;
    return lines;
}

void ReportRenderer::DrawText(ReportObject& o)
{
    // Tags are expanded again for each page, with that page's student, exam or team.
    QString text = m_tags.Expand(TextContext(m_page), o.text, m_report.reportTerm);
    if (m_target == RenderTarget::Html) {
        // HTML gets the whole text in one font run with <BR> for line breaks; the browser wraps
        // it.
        Emit(FontRun(o.font, HtmlLines(text)) + QStringLiteral("<BR>"));
        return;
    }
    // Empty text still takes one line.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    qreal minLeft = 0, maxRight = 0;
    bool first = true;
    for (const QString& line : WrapLines(text)) {
        PageBreak(m_h);
        const qreal w = TextWidth(line);
        const qreal x = o.center ? X(Usable() / 2 - w / 2) : X(0);
        DrawString(x, line);
        minLeft = first ? x : std::min(minLeft, x);
        maxRight = first ? x + w : std::max(maxRight, x + w);
        first = false;
        m_y += m_h;
    }
    // The object's left and width shrink to the lines drawn, so a centred text's box or outline
    // fits it.
    o.left = int(minLeft);
    o.width = int(std::max<qreal>(1, maxRight - minLeft));
}

void ReportRenderer::DrawLine()
{
    if (m_target == RenderTarget::Html) {
        Emit(QStringLiteral("<HR>"));
        return;
    }
    // Asks for two lines of room. The rule runs from the left margin to the right margin, half a
    // line below the current y.
    PageBreak(2 * m_h);
    m_y += m_h / 2;
    const QLineF line(m_margins.left, m_y, m_canvasWidth - m_margins.right, m_y);
    if (m_painter)
        m_painter->drawLine(line);
    Record(LayoutItem::Line, QRectF(line.p1(), line.p2()));
    m_y += m_h / 2;
}

// ---------------------------------------------------------------- attendance

void ReportRenderer::DrawAttendance(ReportObject& o)
{
    const studenttype* s = m_doc.StudentAt(m_page);
    // A page without a student draws nothing.
    if (!s)
        return;
    QDate from, to;
    // A report term within the class's terms limits the dates to that term; 0 or an out-of-range
    // term gives no limit.
    if (m_report.reportTerm >= 1 && m_report.reportTerm <= m_doc.TermCount()) {
        from = ParseClassDate(m_doc.terms[size_t(m_report.reportTerm - 1)].start);
        to = ParseClassDate(m_doc.terms[size_t(m_report.reportTerm - 1)].end);
    }
    const qreal w = std::max<qreal>(1, TextWidth(QStringLiteral("ZZ/ZZ/ZZZZZZZ")));
    const bool html = m_target == RenderTarget::Html;
    // Each date cell is as wide as "ZZ/ZZ/ZZZZZZZ" in the current font. The row holds as many
    // cells as fit in the usable width (550 in HTML), at least one.
    const int perRow = std::max(1, int((html ? 550 : Usable()) / w));
    if (html)
        Emit(QStringLiteral("<table border=\"0\" width=\"%1\">").arg(int(perRow * w)));
    // Only days that both the class and the student's record have are read.
    const int days = std::min(m_doc.DayCount(), int(s->attendance.size()));
    bool any = false;
    qreal minLeft = X(0), maxRight = X(0);
    int cellsInRow = 0;
    const QDate start = AttendanceDayDate(m_doc, 1);
    for (const QString& code : o.attendanceCodes) {
        int position = -1;
        // Searches from the last code to the first, so when names repeat the last code with that
        // name is matched against the stored values.
        for (int c = m_doc.CodeCount() - 1; c >= 0 && position < 0; --c)
            if (m_doc.codes[size_t(c)].name == code)
                position = c;
        if (position < 0)
            continue;
        std::vector<QDate> dates;
        for (int d = 1; d <= days; ++d) {
            // Days whose marker is 1 are never listed.
            if (s->attendance[size_t(d - 1)] != position || m_doc.dayMarkers[size_t(d - 1)] == 1)
                continue;
            const QDate date = start.isValid() ? start.addDays(d - 1) : QDate();
            // The date is day 1's date plus d - 1. schoolDays is indexed by dayOfWeek % 7, so
            // Sunday (7) reads entry 0.
            if (!date.isValid() || !m_doc.schoolDays[size_t(date.dayOfWeek() % 7)])
                continue;
            if (from.isValid() && to.isValid() && (date < from || date > to))
                continue;
            dates.push_back(date);
        }
        if (dates.empty())
            continue;
        any = true;
        // HTML rows are shared by all codes. A code's name cell and first date count as two cells,
        // so a code may begin in the middle of a row.
        if (html) {
            for (size_t i = 0; i < dates.size(); ++i) {
                QString cells;
                if (i == 0)
                    cells = QStringLiteral("<td><b>") + HtmlText(code) + QStringLiteral(":</b></td>");
                cells += QStringLiteral("<td>") + AttendanceDateText(dates[i]) + QStringLiteral("</td>");
                if (cellsInRow == 0)
                    m_html += QStringLiteral("<tr>");
                m_html += cells;
                cellsInRow += i == 0 ? 2 : 1;
                if (cellsInRow >= perRow) {
                    Emit(QStringLiteral("</tr>"));
                    cellsInRow = 0;
                }
            }
            continue;
        }
        // Six lines are asked for before the heading, so the heading is not left alone at a page's
        // foot.
        PageBreak(6 * m_h);
        const QString head = code + QLatin1Char(':');
        const qreal headWidth = TextWidth(head);
        DrawString(o.center ? X(Usable() / 2 - headWidth / 2) : X(0), head);
        m_y += m_h;
        const int shown = std::min<int>(perRow, int(dates.size()));
        const qreal rowLeft = o.center ? X(Usable() / 2 - shown * w / 2) : X(0);
        minLeft = std::min(minLeft, rowLeft);
        maxRight = std::max(maxRight, rowLeft + shown * w);
        for (size_t i = 0; i < dates.size(); ++i) {
            // Dates fill rows of perRow cells; with 4 per row, 6 dates give a row of 4 and a row
            // of 2.
            const int column = int(i % size_t(perRow));
            if (column == 0 && i > 0)
                m_y += m_h;
            if (column == 0)
                PageBreak(m_h);
            DrawString(rowLeft + column * w, AttendanceDateText(dates[i]));
        }
        m_y += 2 * m_h;
    }
    if (html) {
        if (cellsInRow > 0)
            Emit(QStringLiteral("</tr>"));
        if (!any)
            Emit(QStringLiteral("<tr><td>Perfect Attendance</td></tr>"));
        Emit(QStringLiteral("</table>"));
        return;
    }
    if (!any) {
        const QString text = QStringLiteral("Perfect Attendance");
        DrawString(o.center ? X(Usable() / 2 - TextWidth(text) / 2) : X(0), text);
        m_y += m_h;
    }
    // A centred object's box is fitted around the dates plus three 'Z's on each side, but is never
    // narrower than its caption with four 'Z's.
    if (o.center && any) {
        const qreal pad = TextWidth(QStringLiteral("ZZZ"));
        const qreal captionWidth = TextWidth(TrimTrailingSpaces(o.ShownCaption()) + QStringLiteral("ZZZZ"));
        const qreal width = std::max(maxRight - minLeft + 2 * pad, captionWidth);
        const qreal centre = (minLeft + maxRight) / 2;
        o.left = int(centre - width / 2);
        o.width = int(width);
    }
}

// ---------------------------------------------------------------- grade scale tables

void ReportRenderer::DrawScaleTable(ReportObject& o)
{
    ScaleSet& scales = GradeScales(m_context);
    if (scales.ScaleCount() < 1)
        return;
    // The scale is chosen for this class; a missing or out-of-range scale draws nothing.
    const int scale = ScaleIndexForClass(scales, o.gradeScale, m_doc);
    if (scale < 1 || scale > scales.ScaleCount())
        return;
    const int term =
        m_report.reportTerm >= 1 && m_report.reportTerm <= m_doc.TermCount() ? m_report.reportTerm : 0;
    double total = 0;
    // The points the scale is applied to: the page student's possible points for the term, the
    // page exam's maximum, or, for other loops, the sum of maximums of exams whose term field
    // equals the term's start date (every exam when the term is 0).
    if (m_report.Loop() == PageLoop::Students) {
        if (const studenttype* s = m_doc.StudentAt(m_page))
            total = ToFloatLoose(s->pointsPossible.value(term));
    } else if (m_report.Loop() == PageLoop::Exams) {
        total = ToFloatLoose(m_doc.ExamFieldValue(m_page, kExamMaxPoints));
    } else {
        for (int e = 1; e <= m_doc.ExamCount(); ++e)
            if (term == 0 || m_doc.ExamFieldValue(e, kExamTerm) == m_doc.terms[size_t(term - 1)].start)
                total += ToFloatLoose(m_doc.ExamFieldValue(e, kExamMaxPoints));
    }
    // Called before the rows are built, which read the scale set through the tag evaluator.
    scales.ScalePointsForAvg(total);

    GridTable table;
    table.headings << QStringLiteral("Descr");
    table.fields << QStringLiteral("<GSCALE:Name>");
    if (o.showPercent) {
        table.headings << QStringLiteral("Perc");
        table.fields << QStringLiteral("<GSCALE:Perc>");
    }
    if (o.showPoints) {
        table.headings << QStringLiteral("Pts");
        table.fields << QStringLiteral("<GSCALE:Pts>");
    }
    const ScaleType& s = scales.Scale(scale);
    TagContext c;
    // In a ScaleRow context, exam holds the scale's index and student holds the grade's index.
    c.mode = TagMode::ScaleRow;
    c.exam = scale;
    for (int g = 1; g <= s.GradeCount(); ++g) {
        // An exempt grade is no step of the scale.
        if (s.Grade(g).specialScore == kSpecialExempt)
            continue;
        c.student = g;
        GridTable::Row row;
        for (const QString& field : table.fields)
            row.cells << m_tags.Evaluate(c, field);
        table.rows.push_back(row);
    }
    // Drawn as a grid of its own; the object keeps its settings.
    const int lines = o.gridLines;
    const std::vector<int> widths = o.columnWidths;
    o.gridLines = int(GridLines::Both);
    o.columnWidths.clear();
    DrawGridTable(o, table);
    o.gridLines = lines;
    o.columnWidths = widths;
}

// ---------------------------------------------------------------- charts

void ReportRenderer::DrawChart(ReportObject& o, int chartNumber)
{
    // Only a student loop gives a student; other loops pass 0.
    const int student = m_report.Loop() == PageLoop::Students ? m_page : 0;
    // HTML without a folder for its pictures shows no chart: its data is not
    // gathered (only a student family on a page without a student still
    // prints its line).
    const bool studentFamily = o.horizontalData == QLatin1String("Stud Exam") ||
                               o.horizontalData == QLatin1String("Stud Categories");
    if (m_target == RenderTarget::Html && m_pictureFolder.isEmpty() && (student >= 1 || !studentFamily))
        return;
    QString refusal;
    const ChartData data = BuildChartData(o, m_tags, m_report.reportTerm, student, &refusal);
    // When BuildChartData refuses the chart, its message is drawn on one line in place of the
    // chart.
    if (!refusal.isEmpty()) {
        if (m_target == RenderTarget::Html)
            Emit(FontRun(o.font, HtmlText(refusal)) + QStringLiteral("<BR>"));
        else
            DrawString(X(0), refusal);
        m_y += m_h;
        return;
    }
    if (m_target == RenderTarget::Html) {
        if (m_pictureFolder.isEmpty())
            return;
        // The picture is made at 96 dots per inch, the size the img tag states.
        QImage picture(kChartWidth, kChartHeight, QImage::Format_RGB32);
        picture.setDotsPerMeterX(3780);
        picture.setDotsPerMeterY(3780);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintChart(painter, QRectF(0, 0, kChartWidth, kChartHeight), data);
        }
        // Each page has its own pictures: a student's chart is not another's.
        const QString name =
            QStringLiteral("%1_%2_chart%3.png").arg(m_pictureBase).arg(m_page).arg(chartNumber);
        // If the picture cannot be saved, no img tag is written, though the picture is still
        // recorded.
        if (picture.save(QDir(m_pictureFolder).filePath(name), "PNG"))
            Emit(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"><BR>")
                     .arg(HtmlText(name))
                     .arg(kChartWidth)
                     .arg(kChartHeight)
                     .arg(HtmlText(data.title)));
        Record(LayoutItem::Picture, QRectF(0, 0, kChartWidth, kChartHeight), name);
        return;
    }
    // On paper the chart is sized in 96-per-inch units times m_unit. It asks for its height plus
    // two lines and is shifted right by one line height.
    const qreal w = kChartWidth * m_unit, hgt = kChartHeight * m_unit;
    PageBreak(hgt + 2 * m_h);
    const qreal x = (o.center ? X(Usable() / 2 - w / 2) : X(0)) + m_h;
    const QRectF area(x, m_y, w, hgt);
    if (m_painter) {
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
        PaintChart(*m_painter, area, data);
        m_painter->restore();
    }
    Record(LayoutItem::Chart, area, data.title);
    m_y += hgt + m_h;
}

// ---------------------------------------------------------------- notes

void ReportRenderer::DrawNotes(ReportObject& o)
{
    // Notes belong to students, so any other loop prints only this message.
    if (m_report.Loop() != PageLoop::Students) {
        const QString text = QStringLiteral("Student Notes Only Works On Student Looping Report");
        if (m_target == RenderTarget::Html)
            Emit(FontRun(o.font, HtmlText(text)) + QStringLiteral("<BR>"));
        else
            DrawString(X(0), text);
        m_y += m_h;
        return;
    }
    const studenttype* s = m_doc.StudentAt(m_page);
    if (!s)
        return;
    // The student's own notes come first, then general notes picked by a comma-separated list of
    // 1-based numbers in the general notes field. At most 200 entries are read, numbers out of
    // range are skipped, and a repeated number repeats its note.
    QStringList notes = s->notes;
    const int field = m_doc.FieldIndex(kGeneralNotesField);
    if (field >= 1) {
        const QStringList numbers = s->Field(field).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (int i = 0; i < std::min<int>(int(numbers.size()), 200); ++i) {
            const int n = ToIntLoose(numbers[i]);
            if (n >= 1 && n <= m_doc.generalNotes.size())
                notes << m_doc.generalNotes[n - 1];
        }
    }
    // Each note is indented by the width of "ZZ_  ", leaving room for its number.
    const qreal indent = TextWidth(QStringLiteral("ZZ_  "));
    int number = 0;
    for (const QString& note : notes) {
        // Notes that are blank once turned into plain text are skipped and take no number.
        if (TrimTrailingSpaces(RichText::ToPlainText(note)).trimmed().isEmpty())
            continue;
        ++number;
        if (m_target == RenderTarget::Html) {
            HtmlPictureStore& pictures = HtmlPictureStore::ForContext(m_context);
            Emit(FontRun(o.font, QStringLiteral("<b>%1.</b>").arg(number)));
            Emit(RichText::ToHtml(note, pictures));
            continue;
        }
        const RichTextLayout layout(note, std::max<qreal>(1, Usable() - indent), m_device->logicalDpiY());
        // As with lesson values, a note taller than half a page asks for only half a page of room.
        PageBreak(std::min(layout.Height(), m_pageHeight / 2));
        DrawString(X(0), QString::number(number) + QLatin1Char('.'));
        if (m_painter) {
            m_painter->save();
            layout.Draw(*m_painter, QPointF(X(indent), m_y));
            m_painter->restore();
        }
        Record(LayoutItem::Text, QRectF(X(indent), m_y, Usable() - indent, layout.Height()),
               RichText::ToPlainText(note));
        // A note moves m_y down at least one line, so its number never overlaps the next.
        m_y += std::max(m_h, layout.Height());
    }
    // A student without notes gets the object's caption for that case.
    if (number == 0 && !TrimTrailingSpaces(o.noneCaption).isEmpty()) {
        if (m_target == RenderTarget::Html)
            Emit(FontRun(o.font, HtmlText(o.noneCaption)) + QStringLiteral("<BR>"));
        else
            DrawString(X(0), o.noneCaption);
        m_y += m_h;
    }
}
