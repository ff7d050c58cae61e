// Whole pages compared with reference images under tests/data/examlayout,
// with a small tolerance for anti-aliasing. With MW_UPDATE_REFERENCE_IMAGES
// set the references are written anew from the current drawing instead.

#include "layouttestsupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace layouttest;

namespace {

// Pixels whose grey level differs by more than this count as different.
constexpr int kLevelTolerance = 64;
// At most this share of the pixels may differ.
constexpr double kShareTolerance = 0.002;

// Compares a drawn page with the stored image of that name, or writes the image when references
// are being updated. On a mismatch the drawn page is also saved to the temp folder, so it can be
// inspected.
void CompareWithReference(const QImage& actual, const QString& name)
{
    const QString path = DataPath(QStringLiteral("examlayout/") + name);
    // Any non-empty value switches to writing. A failed save ends this helper with a fatal
    // failure.
    if (!qEnvironmentVariableIsEmpty("MW_UPDATE_REFERENCE_IMAGES")) {
        ASSERT_TRUE(actual.save(path)) << qPrintable(path);
        return;
    }
    // The reference is converted to RGB32 so its scan lines can be read as QRgb, like the RGB32
    // pages that DrawPage makes. A file that cannot be read gives a null image.
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "missing reference " << qPrintable(path);
    // Sizes must match before the pixel loop reads both images row by row.
    ASSERT_EQ(expected.size(), actual.size());
    qint64 different = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        // A pixel counts once, whether its grey level, red or blue differs beyond the tolerance.
        for (int x = 0; x < actual.width(); ++x)
            different += std::abs(qGray(a[x]) - qGray(e[x])) > kLevelTolerance ||
                         std::abs(qRed(a[x]) - qRed(e[x])) > kLevelTolerance ||
                         std::abs(qBlue(a[x]) - qBlue(e[x])) > kLevelTolerance;
    }
    // For example, an 816 by 1056 page has 861,696 pixels, so up to about 1,723 of them may
    // differ.
    const double share = double(different) / (qint64(actual.width()) * actual.height());
    if (share > kShareTolerance) {
        const QString saved = QDir::temp().filePath(QStringLiteral("actual-") + name);
        actual.save(saved);
        ADD_FAILURE() << qPrintable(name) << ": " << different << " pixels differ; drawn page saved as "
                      << qPrintable(saved);
    }
}

} // namespace

TEST(TestLayoutReferenceImages, SampleTestOnScreenWithASelectedQuestion)
{
    TestLayout layout(LoadTest(QStringLiteral("exams/sampletest.tst")), LayoutOptions{});
    // The selection is set before drawing, so the reference holds the selected question's
    // highlight.
    layout.SetSelection(LayoutItem::Question(1, 3));
    CompareWithReference(DrawPage(layout, 0), QStringLiteral("sampletest-screen-1.png"));
}

TEST(TestLayoutReferenceImages, EveryKindOnPaper)
{
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    TestLayout layout(LoadTest(QStringLiteral("examlayout/everykind.tst")), options);
    CompareWithReference(DrawPage(layout, 0), QStringLiteral("everykind-paper-1.png"));
}

TEST(TestLayoutReferenceImages, EveryKindAnswerKeyWithVersionsAndCrossword)
{
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    options.answerKey = true;
    options.examCode = QStringLiteral("B");
    TestLayout layout(LoadTest(QStringLiteral("examlayout/everykind.tst")), options);
    // Page index 1 is the key's second page, the one the reference shows.
    ASSERT_GE(layout.PageCount(), 2);
    CompareWithReference(DrawPage(layout, 1), QStringLiteral("everykind-key-paper-2.png"));
}
