// The class document: it saves to and loads from its own path, tells a
// change from an unchanged class (also a change nobody marked), and reports
// failures as values, keeping what it held.

#include "gradebookfixture.h"

#include "gradebook/classdocument.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"

#include <QDir>
#include <QFile>

class ClassDocumentTest : public GradebookTest
{
};

TEST_F(ClassDocumentTest, SavesAndLoadsItselfAndTracksChanges)
{
    ClassDocument doc(folder.Path(QStringLiteral("bio.csf")));
    doc.New(Ctx());
    EXPECT_FALSE(doc.IsModified());
    doc.Class().className = QStringLiteral("Biology");
    EXPECT_TRUE(doc.IsModified()); // changed without MarkModified: the snapshot sees it
    doc.Class().className = QStringLiteral("Put Class Name Here");
    EXPECT_FALSE(doc.IsModified());

    AddExam(doc.Class(), Ctx(), QStringLiteral("Quiz"), QString(), 0, 10);
    doc.Class().className = QStringLiteral("Biology");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(doc.Save(Ctx()));
    EXPECT_FALSE(doc.IsModified());

    ClassDocument reopened(doc.Path());
    ASSERT_TRUE(reopened.Load(Ctx()));
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_EQ(reopened.Class().className, QStringLiteral("Biology"));
    EXPECT_EQ(reopened.Class().ExamCount(), 1);
    EXPECT_EQ(ClassToText(reopened.Class(), Ctx()), ClassToText(doc.Class(), Ctx()));
    reopened.Class().MarkModified();
    EXPECT_TRUE(reopened.IsModified());
}

TEST_F(ClassDocumentTest, FailuresComeBackAsValuesAndKeepTheDocument)
{
    ClassDocument doc(folder.Path(QStringLiteral("no-such-folder/bio.csf")));
    doc.New(Ctx());
    doc.Class().className = QStringLiteral("Kept");

    const Status loaded = doc.Load(Ctx());
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(loaded.Error().contains(QStringLiteral("no-such-folder/bio.csf")))
        << loaded.Error().toStdString();
    EXPECT_EQ(doc.Class().className, QStringLiteral("Kept"));
    EXPECT_FALSE(QDir(folder.Path(QStringLiteral("no-such-folder"))).exists());

    const Status saved = doc.Save(Ctx());
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.Error().isEmpty());
    EXPECT_TRUE(doc.IsModified());
}
