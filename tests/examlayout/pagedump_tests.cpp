// Writes the pages of the sample tests as PNG files into the folder named by
// MW_LAYOUT_DUMP, to look at them; does nothing without it.

#include "layouttestsupport.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(TestLayoutDump, SampleTestsToPng)
{
    // An unset or empty MW_LAYOUT_DUMP makes gtest report the test as skipped rather than passed.
    const QString folder = qEnvironmentVariable("MW_LAYOUT_DUMP");
    if (folder.isEmpty())
        GTEST_SKIP() << "MW_LAYOUT_DUMP is not set";
    // mkpath also creates any missing parent folders, and an existing folder is accepted.
    QDir().mkpath(folder);
    const QStringList files = {QStringLiteral("exams/sampletest.tst"),
                               QStringLiteral("examlayout/everykind.tst")};
    for (const QString& file : files) {
        // A sample that is not there is passed over quietly, so the dump holds whichever of the
        // two files exist.
        if (!QFile::exists(layouttest::DataPath(file)))
            continue;
        const testtype test = layouttest::LoadTest(file);
        // Each test is laid out four times: the students' copy and the answer key, each for the
        // screen and for paper.
        for (const bool key : {false, true})
            for (const LayoutTarget target : {LayoutTarget::Screen, LayoutTarget::Printer}) {
                LayoutOptions options;
                options.target = target;
                options.answerKey = key;
                TestLayout layout(test, options);
                for (int page = 0; page < layout.PageCount(); ++page) {
                    // For example, the second page of the sample key on paper is saved as
                    // "sampletest-key-paper-2.png"; pages count from 0 in the layout and from 1 in
                    // the names.
                    const QString name = QFileInfo(file).baseName() + (key ? "-key" : "") +
                                         (target == LayoutTarget::Screen ? "-screen" : "-paper") + "-" +
                                         QString::number(page + 1) + ".png";
                    layouttest::DrawPage(layout, page).save(QDir(folder).filePath(name));
                }
            }
    }
}
