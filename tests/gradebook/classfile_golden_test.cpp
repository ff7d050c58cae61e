// Class files in the original layout (Windows-1252, keys an older version
// did not write) are loaded, recomputed and written back; the bytes written
// must equal the expected files beside them, so any change in what is read,
// defaulted, normalised or written shows. MW_UPDATE_GOLDEN=1 writes the
// expected files anew.

#include "gradebookfixture.h"

#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"

#include <QFile>

namespace {

QString ClassFilePath(const QString& name)
{
    return QStringLiteral(MW_TEST_DATA_DIR "/gradebook/classfiles/") + name;
}

class ClassFileGoldenTest : public GradebookTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ClassFileGoldenTest, LoadRecomputeAndWriteBackGivesTheExpectedBytes)
{
    const QString name = QString::fromLatin1(GetParam());
    const TMemIniFile2 original(ClassFilePath(name + QStringLiteral(".csf")), {QString(), false});
    classtype doc;
    LoadClass(doc, original, false, Ctx());
    RecomputeClass(doc, Ctx());
    TMemIniFile2 written;
    WriteClass(doc, written);
    const QByteArray actual = written.ToBytes();

    QFile expected(ClassFilePath(name + QStringLiteral(".expected.csf")));
    if (qEnvironmentVariableIntValue("MW_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
        expected.write(actual);
        return;
    }
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expected.fileName().toStdString();
    const QList<QByteArray> want = expected.readAll().split('\n');
    const QList<QByteArray> got = actual.split('\n');
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
        ASSERT_EQ(i < got.size() ? got[i] : QByteArray(), i < want.size() ? want[i] : QByteArray())
            << name.toStdString() << " line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(OriginalLayout, ClassFileGoldenTest,
                         ::testing::Values("grade7_math", "french_club"));

} // namespace
