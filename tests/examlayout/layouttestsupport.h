#pragma once

#include "common/testdatafolder.h"
#include "examlayout/testlayout.h"
#include "exams/testdocument.h"
#include "exams/testtype.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

// Test files read the way the program reads them, and pages drawn on images.
namespace layouttest {

inline QString DataPath(const QString& name)
{
    return QStringLiteral(MW_TEST_DATA_DIR "/") + name;
}

// The test stored in a file under tests/data, read through a test document.
inline testtype LoadTest(const QString& relativePath)
{
    TestDataFolder folder;
    TestDocument document;
    document.Reset(folder.Ctx());
    document.Load(folder.Ctx(), DataPath(relativePath));
    return document.Test();
}

inline QImage DrawPage(const TestLayout& layout, int page)
{
    QImage image(layout.PageSizePx(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(layout.Options().dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::gray);
    QPainter painter(&image);
    layout.DrawPage(painter, page);
    return image;
}

// The placed elements of a role, in order.
inline std::vector<LayoutElement> ElementsOf(const TestLayout& layout, ElementRole role)
{
    std::vector<LayoutElement> found;
    for (const LayoutElement& e : layout.Elements())
        if (e.role == role)
            found.push_back(e);
    return found;
}

inline QStringList TextsOf(const TestLayout& layout, ElementRole role)
{
    QStringList texts;
    for (const LayoutElement& e : ElementsOf(layout, role))
        texts.append(e.text);
    return texts;
}

// The letters drawn in a puzzle's grid by (row, column), both 1-based: the
// letter cells (outlined, not filled) give the grid, and each letter belongs
// to the cell it stands in.
inline std::map<std::pair<int, int>, QString> GridLetters(const TestLayout& layout)
{
    std::vector<QRectF> cells;
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzleCell))
        if (e.shape == LayoutElement::Shape::Box && !e.fill.isValid())
            cells.push_back(e.rect);
    std::map<std::pair<int, int>, QString> letters;
    if (cells.empty())
        return letters;
    qreal left = cells.front().left();
    qreal top = cells.front().top();
    for (const QRectF& cell : cells) {
        left = std::min(left, cell.left());
        top = std::min(top, cell.top());
    }
    const qreal side = cells.front().width();
    for (const LayoutElement& e : ElementsOf(layout, ElementRole::PuzzleCell))
        if (e.shape == LayoutElement::Shape::Text && !e.text.trimmed().isEmpty())
            letters[{int((e.rect.center().y() - top) / side) + 1,
                     int((e.rect.center().x() - left) / side) + 1}] += e.text;
    return letters;
}

// A crossword of two words starting in the top left cell: "CAT" across
// ("Feline") and "COW" down ("Farm animal"), with its stored layout.
inline std::unique_ptr<questiontype> CatAndCowCrossword()
{
    auto cross = std::make_unique<questiontype>();
    cross->QT = kCrossword;
    cross->QP = 2;
    cross->QC = 2;
    cross->ANS[1] = QStringLiteral("Feline");
    cross->ANM[1] = QStringLiteral("CAT");
    cross->ANS[2] = QStringLiteral("Farm animal");
    cross->ANM[2] = QStringLiteral("COW");
    cross->CR_CCW = true;
    cross->CR_NR = cross->CR_NC = 4;
    cross->placements = {{1, 1, 0, 1, true}, {1, 1, 1, 2, false}};
    return cross;
}

} // namespace layouttest
