#include "examlayout/testlayout.h"

#include "exams/testtype.h"

#include <QPainter>

TestLayout::TestLayout(const testtype&, const LayoutOptions& options) : m_options(options)
{
    m_pageHeight = PageSizePx().height();
}

TestLayout::~TestLayout() = default;

int TestLayout::PageCount() const
{
    return m_pageCount;
}

qreal TestLayout::Scale() const
{
    return (m_options.dpi > 0 ? m_options.dpi : 96.0) / 96.0;
}

QSize TestLayout::PageSizePx() const
{
    const qreal dpi = m_options.dpi > 0 ? m_options.dpi : 96.0;
    return QSize(qRound(m_options.pageInches.width() * dpi), qRound(m_options.pageInches.height() * dpi));
}

void TestLayout::DrawPage(QPainter& painter, int) const
{
    painter.fillRect(QRect(QPoint(0, 0), PageSizePx()), Qt::white);
}

LayoutItem TestLayout::HitTest(int page, QPointF point) const
{
    for (const ItemArea& area : m_areas)
        if (area.page == page && area.rect.contains(point))
            return area.item;
    return {};
}

ItemPlace TestLayout::ItemRect(const LayoutItem& item) const
{
    for (const ItemArea& area : m_areas)
        if (area.item == item)
            return {area.page, area.rect};
    return {};
}

void TestLayout::SetImportMarked(const LayoutItem& item, bool marked)
{
    std::erase(m_importMarked, item);
    if (marked)
        m_importMarked.push_back(item);
}

bool TestLayout::ImportMarked(const LayoutItem& item) const
{
    return std::find(m_importMarked.begin(), m_importMarked.end(), item) != m_importMarked.end();
}
