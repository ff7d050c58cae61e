#pragma once

#include "common/testdatafolder.h"
#include "examlayout/testlayout.h"
#include "exams/testdocument.h"
#include "exams/testtype.h"

#include <QImage>
#include <QPainter>
#include <QString>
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

} // namespace layouttest
