#pragma once

#include "examlayout/layoutelement.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
struct GradingOverlay;
struct testtype;

enum class LayoutTarget {
    Screen,  // the editor's page view: screen margins, selection and marked answers in colour
    Printer, // paper: the test's own margins, no screen colours
};

// How one layout of a test is made. Lengths that depend on the screen
// (margins on screen, cell sizes of puzzles) are given at 96 pixels per inch
// and scale with the device.
struct LayoutOptions
{
    LayoutTarget target = LayoutTarget::Screen;
    bool answerKey = false;
    // Every question starts with an "Import question" box, filled while the
    // question is marked.
    bool importMode = false;
    QString examCode;    // "Exam Code: " line when not empty
    QString studentName; // starts the blank of the "Name" request
    qreal dpi = 96;      // the device's pixels per inch
    QSizeF pageInches{8.5, 11};
    // False: the whole test on one page as tall as it needs (no page breaks).
    bool paginate = true;
    // A handed-in exam (or the class summary) drawn over the test.
    std::shared_ptr<const GradingOverlay> grading;
};

struct ItemPlace
{
    int page = -1; // 0-based; -1 when the item is not on any page
    QRectF rect;   // device pixels
};

// Lays a test out once on pages and draws any page of it on any paint
// device. The layout is a list of placed elements (texts, rich texts, rules,
// boxes) in device pixels, built in one measuring pass; drawing replays it,
// so what is measured is what is drawn. Line breaks are found at 96 pixels
// per inch and scaled, so the screen, the preview and the printer break
// every line at the same word.
//
// Pages break the same way on screen and on paper (unless `paginate` is off):
// a line that would pass the bottom margin, or a section heading with its
// first question or a question block that does not fit on the rest of the
// page, starts a new page, except within the first five lines of a page.
//
// Crosswords and word finds are drawn from their stored layouts; building
// the missing ones (BuildMissingPuzzles, for the same page width) is the
// caller's step before laying out, since the layout never changes the test.
// A puzzle still without one shows a placeholder of its size.
//
// The layout copies what it needs; the test may change or go afterwards
// (build a new layout to see the change). The selection starts as the
// test's selected item and the import marks as its marked questions.
class TestLayout
{
public:
    TestLayout(const testtype& test, const LayoutOptions& options);
    ~TestLayout();
    TestLayout(const TestLayout&) = delete;
    TestLayout& operator=(const TestLayout&) = delete;

    const LayoutOptions& Options() const { return m_options; }

    int PageCount() const;
    // One page in device pixels.
    QSize PageSizePx() const;
    // Device pixels per pixel at 96 dpi.
    qreal Scale() const;

    // Draws page `page` (0-based) with its top-left corner at the painter's
    // origin, white background included.
    void DrawPage(QPainter& painter, int page) const;

    // The first item (header, section heading or question) whose area holds
    // the point, in device pixels of the page; a None item when none does.
    LayoutItem HitTest(int page, QPointF point) const;
    // Where the item is: the part on its first page.
    ItemPlace ItemRect(const LayoutItem& item) const;

    // The item drawn in green on screen. Changing it repaints without laying
    // out again.
    void SetSelection(const LayoutItem& item) { m_selection = item; }
    const LayoutItem& Selection() const { return m_selection; }
    // The import mark of a question (the filled "Import question" box).
    void SetImportMarked(const LayoutItem& item, bool marked);
    bool ImportMarked(const LayoutItem& item) const;

    // The recorded layout, in the order the elements were placed.
    const std::vector<LayoutElement>& Elements() const { return m_elements; }

private:
    friend class LayoutBuilder;

    LayoutOptions m_options;
    std::vector<LayoutElement> m_elements;
    std::vector<ItemArea> m_areas;
    std::vector<LayoutItem> m_importMarked;
    LayoutItem m_selection;
    int m_pageCount = 1;
    qreal m_pageWidth = 0;     // pixels at 96 dpi
    qreal m_contentHeight = 0; // one page, or the whole content when not paginated (pixels at 96 dpi)
};
