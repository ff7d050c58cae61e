// Grid objects of a report: which rows and columns a grid shows, the
// whole-gradebook worksheet, column widths, bands for grids wider than the
// page (each band repeating the first column) and the HTML table.
#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/statistics.h"
#include "reports/reporthtml.h"
#include "reports/reportrenderer.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace ReportHtml;

namespace {

// A grid column whose field is exactly this tag gets the "Team # N" caption in team header rows.
const QString kNameField = QStringLiteral("<STUDF:Name>");

// Returns the name of the term whose start equals the stored value, or an empty string when no
// term matches.
QString ExamTermName(const classtype& doc, const QString& start)
{
    for (const TermType& t : doc.terms)
        if (t.start == start)
            return t.name;
    return QString();
}

} // namespace

// Builds the grid's text for one page. With gradebookGrid set, the worksheet ignores o's headings
// and fields; otherwise each cell is the expansion of a field tag in a TagContext. page is used as
// the exam for student rows and as the student for exam rows.
GridTable ReportRenderer::BuildGrid(const ReportObject& o, int page)
{
    GridTable t;
    if (o.gradebookGrid) {
        t.headings << QStringLiteral("Name");
        // The worksheet has exams + 2 columns: the name, one column per exam and the final grade.
        for (const ExamType& e : m_doc.exams)
            t.headings << e.name;
        t.headings << QStringLiteral("Final Grade");
        const int exams = m_doc.ExamCount();
        for (const QString& field : m_doc.examFieldNames) {
            GridTable::Row row;
            row.cells << field;
            for (int e = 1; e <= exams; ++e) {
                const QString value = m_doc.ExamFieldValue(e, field);
                if (field == kExamTerm)
                    row.cells << ExamTermName(m_doc, value);
                else if (field == kExamWeight)
                    row.cells << (value.contains(QLatin1Char('%')) ? value : value + QStringLiteral(" %"));
                else if (field == kExamDate)
                    row.cells << StoredDateToShort(value);
                else
                    row.cells << value;
            }
            // Only the max-points row shows a value in the final column: the first entry of
            // termPointsPossible.
            row.cells << (field == kExamMaxPoints
                              ? FloatToText2(ToFloatLoose(m_doc.termPointsPossible.value(0)))
                              : QString());
            t.rows.push_back(row);
        }
        // A blank separator row of exams + 2 empty cells, not bold and with no extra space, sits
        // between the exam fields and the students.
        t.rows.push_back({QStringList(exams + 2, QString()), false, false});
        const ScaleSet& scales = GradeScales(m_context);
        for (const studenttype& s : m_doc.students) {
            GridTable::Row row;
            const QString name = s.Field(1);
            // A blank student name shows as "?" so that the row can still be told apart.
            row.cells << (name.trimmed().isEmpty() ? QStringLiteral("?") : name);
            bool any = false;
            for (int e = 1; e <= exams; ++e) {
                row.cells << s.Score(e);
                any = any || !s.Score(e).trimmed().isEmpty();
            }
            QString final;
            // A final grade is shown only for a student with at least one non-blank score,
            // followed by the scale description in parentheses when that description is not empty.
            if (any && !s.termGrades.isEmpty()) {
                const double grade = ToFloatLoose(s.termGrades[0]);
                final = FloatToText2(grade);
                const QString letter = FinalGradeDescription(m_doc, scales, grade);
                if (!letter.isEmpty())
                    final += QStringLiteral(" (") + letter + QLatin1Char(')');
            }
            row.cells << final;
            t.rows.push_back(row);
        }
        return t;
    }

    // As many columns as headings; a field the file does not have is empty.
    t.headings = o.headings;
    for (int i = 0; i < o.headings.size(); ++i)
        t.fields << o.fields.value(i);
    if (o.addAttendanceCodes)
        for (const AttendanceCode& code : m_doc.codes) {
            t.headings << code.name;
            // Each attendance code adds a column headed by the code's name, filled through an
            // <ATND:name> tag.
            t.fields << QStringLiteral("<ATND:") + code.name + QLatin1Char('>');
        }
    // Only a term within 1..TermCount is used; any other value becomes 0, meaning all terms, so
    // reportTerm 5 with three terms gives 0.
    const int term =
        m_report.reportTerm >= 1 && m_report.reportTerm <= m_doc.TermCount() ? m_report.reportTerm : 0;
    TagContext base = m_gridContext;
    base.studentPages = m_report.Loop() == PageLoop::Students;
    // Each cell expands its field in its own copy of the context. In exam rows, attendance fields
    // are narrowed to the chosen term when there is one.
    auto fill = [&](const TagContext& c, bool examRow) {
        GridTable::Row row;
        for (const QString& field : t.fields) {
            TagContext cell = c;
            if (examRow && field.startsWith(QLatin1String("<ATND:")) && term > 0)
                cell.term = term;
            row.cells << m_tags.Expand(cell, field, m_report.reportTerm);
        }
        return row;
    };

    if (RowSource(o.rowSource) == RowSource::Students) {
        TagContext c = base;
        c.mode = TagMode::StudentRow;
        c.exam = page;
        c.term = term > 0 ? term : -1;
        std::vector<std::pair<int, int>> order; // (group, student)
        // Teams apply only when pages loop over teams and page is a valid 1-based index into
        // teamProjects.
        const QString team =
            m_report.Loop() == PageLoop::Teams && page >= 1 && page <= m_doc.teamProjects.size()
                ? m_doc.teamProjects[page - 1]
                : QString();
        const int teamField = team.isEmpty() ? -1 : m_doc.FieldIndex(team);
        const int groups = teamField >= 1 ? m_doc.MaxTeamNumber(team) : 0;
        for (int s = 1; s <= m_doc.StudentCount(); ++s) {
            int group = 0;
            if (teamField >= 1) {
                group = ToIntLoose(m_doc.students[size_t(s - 1)].Field(teamField));
                // A team number outside 1..groups is treated as 0, meaning no team.
                if (group < 1 || group > groups)
                    group = 0;
            }
            order.push_back({group, s});
        }
        // stable_sort keeps students in document order within each group, with group 0 first;
        // groups 2, 0, 1 for students 1, 2, 3 order them as student 2, 3, 1.
        std::stable_sort(order.begin(), order.end(), [](auto a, auto b) { return a.first < b.first; });
        int shownGroup = 0;
        for (const auto& [group, student] : order) {
            // A bold header row with space before it opens each new team; students in group 0 get
            // no header.
            if (teamField >= 1 && group != shownGroup && group >= 1) {
                shownGroup = group;
                GridTable::Row header;
                for (const QString& field : t.fields)
                    header.cells << (field == kNameField ? QStringLiteral("Team # %1").arg(group)
                                                         : QString());
                header.bold = true;
                header.spaceBefore = true;
                t.rows.push_back(header);
            }
            c.student = student;
            t.rows.push_back(fill(c, false));
        }
        return t;
    }

    TagContext c = base;
    c.mode = TagMode::ExamRow;
    c.student = page;
    c.term = -1;
    // Any row source other than Tests gives a single row for exam 1.
    if (RowSource(o.rowSource) != RowSource::Tests) {
        c.exam = 1;
        t.rows.push_back(fill(c, true));
        return t;
    }
    const int exams = term > 0 ? m_doc.ExamsInTerm(term) : m_doc.ExamCount();
    for (int i = 1; i <= exams; ++i) {
        // With a term chosen, NthExamOfTerm maps the term's i-th exam to its exam number;
        // otherwise every exam is listed in order.
        c.exam = term > 0 ? m_doc.NthExamOfTerm(term, i) : i;
        t.rows.push_back(fill(c, true));
    }
    c.exam = 1;
    const int categories = m_doc.CategoryCount();
    if (o.categoryTotals && categories > 0) {
        bool first = true;
        for (int tt = term > 0 ? term : 1; tt <= (term > 0 ? term : m_doc.TermCount()); ++tt)
            for (int k = 1; k <= categories; ++k) {
                TagContext row = c;
                // Category rows are numbered across terms; with three categories, term 2 and
                // category 1 gives row 4. Only the first category row gets space before it.
                row.categoryRow = (tt - 1) * categories + k;
                t.rows.push_back(fill(row, false));
                t.rows.back().spaceBefore = first;
                first = false;
            }
    }
    // Per-term totals are shown only when no single term is chosen, and the first of them gets
    // space before it.
    if (o.termTotals && term == 0) {
        for (int tt = 1; tt <= m_doc.TermCount(); ++tt) {
            TagContext row = c;
            row.term = tt;
            t.rows.push_back(fill(row, false));
            t.rows.back().spaceBefore = tt == 1;
        }
    }
    if (o.finalTotals) {
        TagContext row = c;
        row.term = term;
        t.rows.push_back(fill(row, false));
    }
    return t;
}

// Sets the period an attendance grid counts and its caption. Everything is cleared first, so a
// mode other than Day, Week or Month leaves no period.
void ReportRenderer::SetAttendancePeriod(ReportObject& o)
{
    m_gridContext = TagContext();
    o.rangeStart.clear();
    o.rangeEnd.clear();
    o.periodCaption.clear();
    const QDate today = m_context.Today();
    // Month names are always in US English, whatever the system locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QDate from, to;
    switch (AttendanceDays(o.attendanceDays)) {
    case AttendanceDays::Day:
        from = to = today;
        o.periodCaption = QString::number(today.day()) + QLatin1Char(' ') + english.monthName(today.month()) +
                          QStringLiteral(", ") + QString::number(today.year());
        break;
    case AttendanceDays::Week:
        // Qt numbers Monday 1 through Sunday 7, so % 7 makes weeks start on Sunday: a Wednesday
        // steps back 3 days, and a Sunday stays put.
        from = today.addDays(-(today.dayOfWeek() % 7));
        to = from.addDays(6);
        o.periodCaption = QString::number(from.day()) + QLatin1Char(' ') + english.monthName(from.month()) +
                          QStringLiteral(", ") + QString::number(from.year()) + QStringLiteral("  -  ") +
                          QString::number(to.day()) + QLatin1Char(' ') + english.monthName(to.month()) +
                          QStringLiteral(", ") + QString::number(to.year());
        break;
    case AttendanceDays::Month:
        from = QDate(today.year(), today.month(), 1);
        to = QDate(today.year(), today.month(), today.daysInMonth());
        o.periodCaption = english.monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
        break;
    default:
        return;
    }
    m_gridContext.periodStart = from;
    m_gridContext.periodEnd = to;
    o.rangeStart = FormatStoredDate(from);
    o.rangeEnd = FormatStoredDate(to);
}

void ReportRenderer::DrawGrid(ReportObject& o)
{
    const GridTable table = BuildGrid(o, m_page);
    DrawGridTable(o, table);
    // The context holds the period set by SetAttendancePeriod; clearing it after drawing makes
    // that period apply to this one grid only.
    m_gridContext = TagContext();
}

std::vector<qreal> ReportRenderer::ColumnWidths(ReportObject& o, const GridTable& table)
{
    const size_t n = size_t(table.headings.size());
    // Cached widths are used only on screen and only for grids whose columns come solely from
    // o.headings; gradebook and attendance-code columns depend on the document.
    const bool cached = m_target == RenderTarget::Screen && !o.gradebookGrid && !o.addAttendanceCodes;
    // Widths read from the file are -1, so the first drawing after a read always measures.
    if (cached && o.columnWidths.size() == n &&
        std::all_of(o.columnWidths.begin(), o.columnWidths.end(), [](int w) { return w > 0; }))
        return std::vector<qreal>(o.columnWidths.begin(), o.columnWidths.end());
    QFont bold = m_font;
    bold.setBold(true);
    // Every cell is measured as the sum of its characters' advances: shaping
    // each cell was most of the time a grid took, and a sum is never
    // narrower than the shaped text, so no cell is cut.
    const qreal pad = AdvanceWidth(QStringLiteral("ZZZ"), m_font);
    std::vector<qreal> widths(n, 0);
    for (size_t i = 0; i < n; ++i)
        widths[i] = AdvanceWidth(table.headings[qsizetype(i)], bold);
    for (const GridTable::Row& row : table.rows)
        for (size_t i = 0; i < n && i < size_t(row.cells.size()); ++i)
            widths[i] = std::max(widths[i], AdvanceWidth(row.cells[qsizetype(i)], row.bold ? bold : m_font));
    for (qreal& w : widths)
        w = std::ceil(w + pad);
    if (cached)
        o.columnWidths.assign(widths.begin(), widths.end());
    return widths;
}

void ReportRenderer::GridHtml(const ReportObject& o, const GridTable& table, const std::vector<qreal>& widths)
{
    Q_UNUSED(o);
    // The table width is 8 plus each column's width plus 8; widths 100 and 50 give 8 + 108 + 58 =
    // 174.
    int total = 8;
    for (qreal w : widths)
        total += int(w) + 8;
    auto cell = [](const QString& value) {
        const QString trimmed = TrimTrailingSpaces(value);
        // A cell that is empty after trimming trailing spaces becomes &nbsp;, so its borders still
        // draw.
        return trimmed.isEmpty() ? QStringLiteral("&nbsp;") : HtmlText(trimmed);
    };
    Emit(QStringLiteral("<table border=\"1\" width=\"%1\">").arg(total));
    QString head = QStringLiteral("<tr>");
    for (int i = 0; i < table.headings.size(); ++i)
        head += QStringLiteral("<th width=\"%1\"><b>").arg(int(widths[size_t(i)])) + cell(table.headings[i]) +
                QStringLiteral("</b></th>");
    Emit(head + QStringLiteral("</tr>"));
    // Rows go straight into the page: thousands of cells a report.
    for (const GridTable::Row& row : table.rows) {
        m_html += QLatin1String("<tr>");
        for (int i = 0; i < table.headings.size(); ++i) {
            m_html += QLatin1String(row.bold ? "<td><b>" : "<td>");
            // A row shorter than the headings gets empty cells through QStringList::value.
            m_html += cell(row.cells.value(i));
            m_html += QLatin1String(row.bold ? "</b></td>" : "</td>");
        }
        m_html += QLatin1String("</tr>\r\n");
    }
    Emit(QStringLiteral("</table>"));
}

void ReportRenderer::DrawGridTable(ReportObject& o, const GridTable& table)
{
    const int columns = int(table.headings.size());
    if (columns == 0)
        return;
    const std::vector<qreal> widths = ColumnWidths(o, table);
    // HTML output needs only the widths and does no banding or paging.
    if (m_target == RenderTarget::Html) {
        GridHtml(o, table, widths);
        return;
    }
    PageBreak(6 * m_h);
    const qreal usable = Usable();

    // Bands: each takes the following columns while they fit, and at least
    // one, so a column wider than the page still ends the grid.
    std::vector<std::vector<int>> bands;
    // With usable 500 and widths 100, 300, 250, 200, the bands are columns 0 and 1, then 0 and 2,
    // then 0 and 3: each later band repeats column 0 and always takes at least one new column.
    int next = 0;
    while (next < columns) {
        std::vector<int> band;
        qreal used = 0;
        if (!bands.empty()) {
            band.push_back(0);
            used = widths[0];
        }
        const size_t fixed = band.size();
        while (next < columns && (band.size() == fixed || used + widths[size_t(next)] <= usable)) {
            used += widths[size_t(next)];
            band.push_back(next++);
        }
        bands.push_back(std::move(band));
    }

    const GridLines lines = GridLines(o.gridLines);
    const bool vertical = lines == GridLines::Both || lines == GridLines::Vertical;
    const bool horizontal = lines == GridLines::Both || lines == GridLines::Horizontal;
    QFont bold = m_font;
    bold.setBold(true);
    const qreal ascent = QFontMetricsF(m_font, m_device).ascent();
    // Text is clipped to the column width minus gap, and vertical lines are drawn gap units before
    // each column's right edge, so text stays clear of the lines.
    const qreal gap = 5 * m_unit;

    for (size_t b = 0; b < bands.size(); ++b) {
        const std::vector<int>& band = bands[b];
        qreal bandWidth = 0;
        for (int col : band)
            bandWidth += widths[size_t(col)];
        // Only the first band is centered, and only when it is narrower than the usable width.
        const qreal left = o.center && b == 0 && bandWidth < usable ? X(usable / 2 - bandWidth / 2) : X(0);
        if (o.center && bands.size() == 1) {
            // The object's position is stored only when the grid fits in one band.
            o.left = int(left);
            o.width = int(bandWidth);
        }
        // A blank row separates each band from the one before it.
        if (b > 0)
            m_y += m_h;
        // segmentTop is where the current run of vertical lines starts; it moves to the top of
        // each new page.
        qreal segmentTop = m_y;
        auto drawVerticals = [&]() {
            if (!vertical || !m_painter)
                return;
            qreal x = left;
            for (size_t i = 0; i + 1 < band.size(); ++i) {
                x += widths[size_t(band[i])];
                m_painter->drawLine(QPointF(x - gap, segmentTop), QPointF(x - gap, m_y));
            }
        };
        auto drawRow = [&](const QStringList& cells, bool isBold) {
            // Rows continue on the next page; the finished part gets its lines.
            if (m_target == RenderTarget::Printer && m_y + 3 * m_h + m_h + m_margins.bottom > m_pageHeight &&
                m_y >= 5 * m_h) {
                drawVerticals();
                PageBreak(3 * m_h);
                segmentTop = m_y;
            }
            if (m_painter && isBold)
                m_painter->setFont(bold);
            qreal x = left;
            for (int col : band) {
                const qreal w = widths[size_t(col)];
                const QString text = cells.value(col);
                if (m_painter && !text.isEmpty()) {
                    m_painter->save();
                    m_painter->setClipRect(QRectF(x, m_y, std::max<qreal>(1, w - gap), m_h));
                    m_painter->drawText(QPointF(x, m_y + ascent), text);
                    m_painter->restore();
                }
                // Every cell is recorded with its full column rectangle, even when no painter is
                // present or the text is empty.
                Record(LayoutItem::Cell, QRectF(x, m_y, w, m_h), text, isBold);
                x += w;
            }
            if (m_painter && isBold)
                m_painter->setFont(m_font);
            m_y += m_h;
            if (horizontal && m_painter)
                m_painter->drawLine(QPointF(left - m_margins.box, m_y), QPointF(left + bandWidth, m_y));
        };
        // The headings are drawn again in bold at the top of every band.
        drawRow(table.headings, true);
        for (const GridTable::Row& row : table.rows) {
            if (row.spaceBefore)
                m_y += m_h;
            drawRow(row.cells, row.bold);
        }
        drawVerticals();
    }
}
