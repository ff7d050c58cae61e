// Reading the graded-exam list: the distinct test
// names in order, from every record version, and a damaged file that
// claims huge counts never makes it read past the end or crash.

#include "grading/gradedexamnames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList NamesOf(const QByteArray& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EXAMS.DFF"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    file.close();
    return ReadGradedExamTestNames(path);
}

TEST(GradedExamNames, EveryRecordVersion)
{
    const QByteArray list =
        "1.0\r\n"
        // an old record: the test name right after the separator
        "-------------\r\nOld Quiz\r\n01-02-2001\r\n10:00:00\r\nT\r\n1\r\nAvery\r\n1\r\n3\r\n0\r\n"
        "-------------\r\n 1.0E+0000\r\n\r\nF\r\n"
        // version 5 with an input and a response that looks like a separator
        "-------------\r\nv5\r\nJordan\r\npw\r\nF\r\nF\r\nF\r\nF\r\n10\r\nMidterm\r\n09-01-2026\r\n10:00:"
        "00\r\n"
        "F\r\n1\r\nJordan\r\n1\r\n2\r\n0\r\n-------------\r\n 0.0E+0000\r\n\r\nF\r\n12\r\n"
        // version 3: name, password and flags, no maximum
        "-------------\r\nv3\r\nSam\r\npw\r\nF\r\nF\r\nF\r\nF\r\nOld "
        "Quiz\r\n09-01-2026\r\n11:00:00\r\nF\r\n0\r\n0\r\n";
    EXPECT_EQ(NamesOf(list), (QStringList{"Old Quiz", "Midterm"}));
}

TEST(GradedExamNames, MissingAndDamagedFiles)
{
    EXPECT_TRUE(ReadGradedExamTestNames(QStringLiteral("/nonexistent/EXAMS.DFF")).isEmpty());
    EXPECT_TRUE(NamesOf("").isEmpty());
    EXPECT_EQ(
        NamesOf("1.0\n-------------\nv5\nA\nB\nF\nF\nF\nF\n1\nLab\n09-01-2026\n10:00:00\nF\n2147483647\n"),
        QStringList{"Lab"});
    EXPECT_EQ(NamesOf("1.0\n-------------\nQuiz\nd\nt\nF\n0\n-5\n-------------\nTest\n"),
              (QStringList{"Quiz", "Test"}));
}

} // namespace
