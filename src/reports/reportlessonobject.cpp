// The Lesson Plan object of a report: the events of one lesson file between
// two days, each day under a black bar, each event with its form's fields.
#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/textutil.h"
#include "reports/lessonextract.h"
#include "reports/reporthtml.h"
#include "reports/reportrenderer.h"
#include "richtext/htmlpicturestore.h"
#include "richtext/richtext.h"
#include "richtext/richtextlayout.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

using namespace ReportHtml;

namespace {

// Always builds the bar text in US English, whatever the system locale: weekday, comma, month
// name, then the day number followed by OrdinalSuffix of that day.
QString DayHeader(const QDate& d)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.dayName(d.dayOfWeek()) + QStringLiteral(", ") + english.monthName(d.month()) +
           QLatin1Char(' ') + QString::number(d.day()) + OrdinalSuffix(d.day());
}

} // namespace

void ReportRenderer::DrawLesson(ReportObject& o)
{
    const bool html = m_target == RenderTarget::Html;
    // Writes one line in the object's font, with a bold flag and an optional point size (0 keeps
    // the object's size). On paper it saves and restores m_font, m_h and the painter's font, so
    // the caller's font is unchanged after each call.
    auto line = [&](const QString& text, bool bold = false, int points = 0) {
        ReportFont font = o.font;
        font.bold = bold;
        if (points > 0)
            font.size = points;
        if (html) {
            Emit(FontRun(font, HtmlText(text)) + QStringLiteral("<BR>"));
            return;
        }
        const QFont saved = m_font;
        const qreal savedH = m_h;
        SetFont(font);
        // Asks for one line of room in the line's own font before drawing.
        PageBreak(m_h);
        DrawString(X(0), text, bold);
        m_y += m_h;
        m_font = saved;
        m_h = savedH;
        if (m_painter)
            m_painter->setFont(m_font);
    };
    // Writes one field value as rich text. In HTML its pictures go through the context's picture
    // store. On paper it is laid out at the usable width and the device's vertical DPI.
    auto richText = [&](const QString& text) {
        if (html) {
            Emit(RichText::ToHtml(text, HtmlPictureStore::ForContext(m_context)));
            return;
        }
        const RichTextLayout layout(text, Usable(), m_device->logicalDpiY());
        // A value taller than half a page asks for only half a page of room, so it still starts on
        // the current page when that half fits.
        PageBreak(std::min(layout.Height(), m_pageHeight / 2));
        if (m_painter) {
            m_painter->save();
            layout.Draw(*m_painter, QPointF(X(0), m_y));
            m_painter->restore();
        }
        Record(LayoutItem::Text, QRectF(X(0), m_y, Usable(), layout.Height()), RichText::ToPlainText(text));
        m_y += layout.Height();
    };

    // An empty reference means no file was chosen, and only that message is drawn.
    const QString shownPath = LessonPathFromReference(o.lessonPlan);
    if (shownPath.isEmpty()) {
        line(QStringLiteral("No Lesson Plan File Selected"));
        return;
    }
    // Only a lesson file of the LESSONS folder is read, whatever path the
    // report file holds.
    const QString path = LessonFileFromReference(m_context, o.lessonPlan);
    // Uses the cache given by SetLessonCache. Without one, the renderer creates its own cache once
    // and keeps it, so later pages reuse the files already read.
    LessonPlanCache* cache = m_lessonCache;
    if (!cache) {
        if (!m_ownCache)
            m_ownCache = std::make_unique<LessonPlanCache>();
        cache = m_ownCache.get();
    }
    // An empty path (no file in the LESSONS folder) is treated the same as a file that cannot be
    // read.
    const LessonPlanExtract* plan = path.isEmpty() ? nullptr : cache->Get(m_context, path);
    if (!plan) {
        line(QStringLiteral("Lesson Plan Not Found On Disk [") + shownPath + QLatin1Char(']'));
        return;
    }
    // If either stored day does not parse, every event is skipped and the "No Lesson Plans"
    // message follows.
    const QDate start = ParseStoredDate(o.startDay), end = ParseStoredDate(o.endDay);
    QDate previous;
    int printed = 0;
    for (const LessonEvent& e : plan->events) {
        if (!e.date.isValid() || !start.isValid() || !end.isValid() || e.date < start || e.date > end)
            continue;
        ++printed;
        // A day bar is drawn each time an event's date differs from the last printed one. Events
        // with the same date share a bar only when they sit next to each other in the extract's
        // order.
        if (e.date != previous) {
            QFont bar(o.font.face.isEmpty() ? SurfaceFont().face : o.font.face);
            bar.setPointSize(12);
            bar.setBold(true);
            const QFontMetricsF fm(bar, m_device);
            // The bar is one and a half lines of its 12-point bold font high.
            const qreal height = fm.height() * 1.5;
            const QString text = DayHeader(e.date);
            if (html) {
                Emit(QStringLiteral("<table width=\"100%\" bgcolor=\"#000000\"><tr><td align=\"right\"><font "
                                    "color=\"#FFFFFF\" size=\"3\"><b>") +
                     HtmlText(text) + QStringLiteral("</b></font></td></tr></table>"));
            } else {
                PageBreak(height);
                const QRectF rect(X(0), m_y, Usable(), height);
                if (m_painter) {
                    m_painter->save();
                    m_painter->fillRect(rect, Qt::black);
                    m_painter->setPen(Qt::white);
                    m_painter->setFont(bar);
                    // The right edge is pulled in by the width of one 'Z', so the right-aligned
                    // date does not touch the bar's end.
                    m_painter->drawText(rect.adjusted(0, 0, -fm.horizontalAdvance(QLatin1Char('Z')), 0),
                                        Qt::AlignRight | Qt::AlignVCenter, text);
                    m_painter->restore();
                }
                Record(LayoutItem::Text, rect, text, true);
                m_y += height;
            }
        } else if (html) {
            Emit(QStringLiteral("<HR>"));
        } else {
            // Between two events of the same day, a rule is drawn with one line of the current
            // font's height above it and one below.
            const qreal gap = QFontMetricsF(m_font, m_device).height();
            m_y += gap;
            if (m_painter)
                m_painter->drawLine(QPointF(X(0), m_y), QPointF(X(0) + Usable(), m_y));
            m_y += gap;
        }
        previous = e.date;
        const QString time = LessonTimeText(e);
        if (!time.isEmpty())
            line(time, true, 8);
        line(e.title, true, 10);
        line(QString());
        // A form index outside the plan's forms leaves the event with just its time and title.
        const LessonForm* form =
            e.form >= 0 && size_t(e.form) < plan->forms.size() ? &plan->forms[size_t(e.form)] : nullptr;
        if (!form)
            continue;
        // Each caption of the form is followed by the value at the same index. values.value(j)
        // gives an empty string when the event has fewer values than the form has captions.
        for (int j = 0; j < form->captions.size(); ++j) {
            line(form->captions[j], true);
            line(QString());
            richText(e.values.value(j));
            line(QString());
            line(QString());
        }
    }
    if (printed == 0) {
        const QString name = LessonPlanNameFromReference(o.lessonPlan);
        line(QString());
        // Equal start and end strings mean a single day, so the message names just that day.
        if (o.startDay != o.endDay)
            line(QStringLiteral("No Lesson Plans from ") + o.startDay + QStringLiteral(" to ") + o.endDay +
                 QStringLiteral(" in ") + name);
        else
            line(QStringLiteral("No Lesson Plan on ") + o.startDay + QStringLiteral(" in ") + name);
        line(QString());
    }
}
