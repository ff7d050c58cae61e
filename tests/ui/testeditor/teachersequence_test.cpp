// A teacher's whole road through the test editor, driven through its
// controls: a new test with its options, two sections, a question of every
// kind, moving, deleting and undoing, randomizing, saving under a name of
// her own, closing, and reopening the file to the same test.

#include "editorfixture.h"
#include "exams/testcompare.h"
#include "ui/questioneditor/pointsspin.h"
#include "ui/questioneditor/questioneditordialog.h"
#include "ui/richtext/richtexteditor.h"
#include "ui/testeditor/databankimport.h"
#include "ui/testeditor/testoptionsdialog.h"
#include "ui/widgets/randomizedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Command = TEditTest::Command;

QStringList QuestionTexts(const testtype& test)
{
    QStringList texts;
    for (const auto& section : test.sections) {
        QString line = section->N + QLatin1Char(':');
        // A fill-in question by its answer: its text may be rich text.
        for (const auto& question : section->questions)
            line += QLatin1Char(' ') + (question->QT == kFillInBlank ? question->FILLINA : question->QS)
                                           .section(QLatin1Char(' '), 0, 0);
        texts << line;
    }
    return texts;
}

void PressOk(QDialog* dialog)
{
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

TEST(TestEditorSequence, NewTestToReopenedFile)
{
    EditorFolder f;
    f.Ctx().Settings().studentFields = {QStringLiteral("Name"), QStringLiteral("ID Number")};

    // "&New" on the Exams page: the editor shows with "Test Options" for
    // the new test.
    WhenModal<TestOptionsDialog>([](TestOptionsDialog* dialog) {
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("top"))->currentText(),
                  QStringLiteral("0.75\""));
        auto* requests = dialog->findChild<QListWidget*>(QStringLiteral("inputRequests"));
        EXPECT_EQ(requests->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(requests->item(1)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(dialog->findChild<QCheckBox*>(QStringLiteral("share"))->isChecked());
        dialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("Cells Quiz"));
        dialog->findChild<QComboBox*>(QStringLiteral("type"))->setCurrentText(QStringLiteral("Quiz"));
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("header"))
            ->setPlainText(QStringLiteral("Chapter 3"));
        dialog->findChild<QComboBox*>(QStringLiteral("left"))->setCurrentText(QStringLiteral("1.00\""));
        dialog->findChild<QComboBox*>(QStringLiteral("subject"))->setCurrentText(QStringLiteral("Science"));
        PressOk(dialog);
    });
    const FeatureResult opened = FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), NewTestRequest{}, nullptr);
    ASSERT_TRUE(opened.done);
    EXPECT_EQ(opened.editor, f.editor);
    EXPECT_TRUE(f.editor->isVisible());
    EXPECT_EQ(f.editor->windowTitle(), QStringLiteral("Edit Test - Cells Quiz"));
    EXPECT_EQ(f.Test().TestCategory, QStringLiteral("Quiz"));
    EXPECT_EQ(f.Test().inputRequests, QStringList{QStringLiteral("Name")});
    EXPECT_DOUBLE_EQ(f.Test().LM, 1.0);
    EXPECT_EQ(f.Test().SHARE_SU, QStringLiteral("Science"));
    EXPECT_EQ(QFileInfo(f.Document().Path()).fileName(), QStringLiteral("CELLSQUIZ.TST"));
    EXPECT_TRUE(QFileInfo::exists(f.Ctx().Paths().autoSaveTest)) << "the options are an edit";

    // Two sections; questions can only be added once there is one.
    EXPECT_FALSE(f.Enabled(Command::AddQuestion));
    EXPECT_FALSE(f.Enabled(Command::CreateCrossword));
    AddSectionNamed(f, QStringLiteral("Objective"));
    AddSectionNamed(f, QStringLiteral("Written"));
    EXPECT_TRUE(f.Enabled(Command::AddQuestion));
    EXPECT_TRUE(f.Enabled(Command::CreateCrossword));

    // One question of every kind, the last through the question editor
    // (Insert), which puts it at the end of the last section.
    const char* tags[] = {"mc", "tf", "match", "essay", "cross", "find"};
    for (int kind = 0; kind < kFillInBlank; ++kind)
        AppendQuestion(f.Test(), MakeEditorQuestion(kind, 4, QLatin1String(tags[kind])), kind < 3 ? 1 : 2);
    f.editor->Refresh();
    EXPECT_EQ(f.editor->PointsLabel()->text(), QStringLiteral("Test Points: 12"));
    WhenModal<TQuestionEditor>([](TQuestionEditor* editor) {
        editor->KindBox()->setCurrentIndex(kFillInBlank);
        editor->QuestionText()->SetText(QStringLiteral("The cell's power plant is the ____."));
        editor->FillInAnswer()->setText(QStringLiteral("fill mitochondrion"));
        editor->Points()->SetText(QStringLiteral("2"));
        editor->Accept();
        if (editor->isVisible()) {
            ADD_FAILURE() << "the question editor did not store";
            editor->done(QDialog::Rejected);
        }
    });
    f.Key(Qt::Key_Insert);
    EXPECT_EQ(QuestionTexts(f.Test()),
              (QStringList{"Objective: mc tf match", "Written: essay cross find fill"}));
    EXPECT_DOUBLE_EQ(f.Test().sections[1]->questions[3]->QP, 2);
    EXPECT_EQ(f.editor->PointsLabel()->text(), QStringLiteral("Test Points: 14"));

    // The new question is selected; the arrow keys walk the page: header,
    // section, its questions, ...
    EXPECT_EQ(SelectedItem(f.Test()), TestItem::Question(2, 4));
    for (int step = 0; step < 4; ++step)
        f.Key(Qt::Key_Up);
    EXPECT_EQ(SelectedItem(f.Test()), TestItem::Section(2));
    EXPECT_TRUE(f.Enabled(Command::Edit));
    f.Key(Qt::Key_Up);
    EXPECT_EQ(SelectedItem(f.Test()), TestItem::Question(1, 3));

    // The matching question moves down into the next section and back.
    f.Trigger(Command::MoveDown);
    EXPECT_EQ(QuestionTexts(f.Test()),
              (QStringList{"Objective: mc tf", "Written: match essay cross find fill"}));
    f.Trigger(Command::MoveUp);
    EXPECT_EQ(QuestionTexts(f.Test()),
              (QStringList{"Objective: mc tf match", "Written: essay cross find fill"}));

    // Delete (the Delete key) and "Undo Delete" (Ctrl+Z) put it back at its place.
    f.editor->SelectItem(TestItem::Question(1, 2));
    EXPECT_FALSE(f.editor->Action(Command::UndoDelete)->isVisible());
    f.Key(Qt::Key_Delete);
    EXPECT_EQ(QuestionTexts(f.Test())[0], QStringLiteral("Objective: mc match"));
    EXPECT_TRUE(f.editor->Action(Command::UndoDelete)->isVisible());
    f.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QuestionTexts(f.Test())[0], QStringLiteral("Objective: mc tf match"));
    EXPECT_FALSE(f.editor->Action(Command::UndoDelete)->isVisible());
    // A later edit takes the undo away.
    f.editor->SelectItem(TestItem::Question(1, 2));
    f.Trigger(Command::Delete);
    f.editor->SelectItem(TestItem::Question(1, 1));
    f.Trigger(Command::MoveDown);
    EXPECT_FALSE(f.editor->Action(Command::UndoDelete)->isVisible());
    EXPECT_EQ(QuestionTexts(f.Test())[0], QStringLiteral("Objective: match mc"));
    AppendQuestion(f.Test(), MakeEditorQuestion(kTrueFalse, 2, QStringLiteral("tf")), 1);

    // Randomize, multiple choice included: the pairs of the matching
    // question still hold.
    WhenModal<RandomizeDialog>([](RandomizeDialog* dialog) {
        dialog->findChild<QCheckBox*>(QStringLiteral("multipleChoice"))->setChecked(true);
        PressOk(dialog);
    });
    f.Trigger(Command::Randomize);
    const questiontype& matching = *f.Test().sections[0]->questions[0];
    EXPECT_TRUE(matching.RANDQ);
    for (int i = 1; i <= matching.QC; ++i)
        EXPECT_EQ(matching.ANM[matching.TA[i]], QStringLiteral("match right %1").arg(i));
    EXPECT_TRUE(f.Test().sections[0]->questions[1]->RANDQ);

    // Save As (Ctrl+Shift+S) under a file of her own.
    const QString mine = f.Path(QStringLiteral("mine/cells.tst"));
    QDir().mkpath(QFileInfo(mine).absolutePath());
    f.saveAsAnswers = {mine + QStringLiteral("  ")};
    f.Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.Document().Path(), mine);
    EXPECT_FALSE(f.Document().TestModified());
    EXPECT_FALSE(QFileInfo::exists(f.Ctx().Paths().autoSaveTest));
    EXPECT_GE(f.Ctx().Catalogue(Category::Test).FindByFile(mine), 1);
    const testtype saved = f.Test();

    // OK closes without a question; the file reopens to the same test.
    f.Trigger(Command::Ok);
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_TRUE(f.prompter.Questions().isEmpty()) << f.prompter.Questions().join('\n').toStdString();
    f.Document().Reset(f.Ctx());
    ASSERT_TRUE(FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), OpenTestRequest{mine}, nullptr).done);
    EXPECT_TRUE(f.editor->isVisible());
    EXPECT_FALSE(TestsDiffer(f.Test(), saved));
    EXPECT_EQ(QuestionTexts(f.Test()),
              (QStringList{"Objective: match mc tf", "Written: essay cross find fill"}));
    EXPECT_TRUE(f.Test().sections[0]->questions[0]->RANDQ);
    f.Trigger(Command::Ok);
    EXPECT_EQ(f.prompter.Unanswered(), 0);
}

TEST(TestEditorImport, TwoCataloguedTestsIntoTheCurrentOne)
{
    EditorFolder f;
    f.AddFixtureTest(QStringLiteral("PLANTS.TST"), QStringLiteral("Plant Biology"), QStringLiteral("Quiz"));
    f.AddFixtureTest(QStringLiteral("ROCKS.TST"), QStringLiteral("Rocks"), QStringLiteral("Test"));
    const QString own =
        f.AddFixtureTest(QStringLiteral("POSTED.TST"), QStringLiteral("Posted Quiz"), QStringLiteral("Quiz"));
    f.prompter.ThenYes(); // go on with the posted test
    ASSERT_TRUE(FeatureDispatch::Of(f.Ctx()).Run(f.Ctx(), OpenTestRequest{own}, nullptr).done);

    QStringList lines;
    bool picked = false;
    WhenModal<DatabankImportDialog>([&](DatabankImportDialog* dialog) {
        QListWidget* list = dialog->List();
        for (int row = 0; row < list->count(); ++row)
            lines << list->item(row)->text();
        // The first line checks every test and section.
        list->item(0)->setCheckState(Qt::Checked);
        for (int row = 0; row < list->count(); ++row)
            EXPECT_EQ(list->item(row)->checkState(), Qt::Checked) << row;
        WhenModal<TEditTest>([&](TEditTest* picker) {
            picked = true;
            EXPECT_EQ(picker->Mode(), TestEditorMode::Import);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Edit Test - Select Questions To Import"));
            EXPECT_FALSE(picker->Action(Command::AddSection)->isEnabled());
            EXPECT_FALSE(picker->Action(Command::Save)->isEnabled());
            const testtype& offered = f.Test();
            EXPECT_EQ(QuestionTexts(offered),
                      (QStringList{"Leaves: chlorophyll Leaves", "Minerals: Which magma"}));
            // Everything starts marked; a click takes a question out, a
            // click on a section its questions too.
            picker->ClickItem(TestItem::Question(1, 2));
            picker->ClickItem(TestItem::Section(2));
            EXPECT_TRUE(offered.sections[0]->questions[0]->marked);
            EXPECT_FALSE(offered.sections[0]->questions[1]->marked);
            EXPECT_FALSE(offered.sections[1]->questions[1]->marked);
            picker->Action(Command::Ok)->trigger();
        });
        PressOk(dialog);
    });
    f.Trigger(Command::ImportFromDatabank);
    EXPECT_TRUE(picked);
    EXPECT_EQ(lines, (QStringList{"Select ALL Tests in this Category!", "Plant Biology", "     Leaves",
                                  "Rocks", "     Minerals"}));
    // Only the marked question's section came in, behind the test's own.
    EXPECT_EQ(f.Document().Path(), own);
    EXPECT_EQ(f.Test().TestName, QStringLiteral("Posted Quiz"));
    EXPECT_EQ(QuestionTexts(f.Test()), (QStringList{"Only: Paris", "Leaves: chlorophyll"}));
    EXPECT_EQ(f.Test().sections[1]->questions[0]->FILLINA, QStringLiteral("chlorophyll"));
    EXPECT_TRUE(f.Document().TestModified());
    EXPECT_TRUE(QFileInfo::exists(f.Ctx().Paths().autoSaveTest));
    EXPECT_EQ(f.prompter.Unanswered(), 0);
}

TEST(TestEditorImport, NothingToOfferOrNothingChosen)
{
    EditorFolder f;
    const QString own =
        f.AddFixtureTest(QStringLiteral("ROCKS.TST"), QStringLiteral("Rocks"), QStringLiteral("Test"));
    ASSERT_TRUE(f.editor->OpenTestFile(own));
    // A catalogued test whose file is gone offers nothing.
    QFile::remove(own);
    f.Trigger(Command::ImportFromDatabank);
    EXPECT_EQ(f.prompter.Messages(), QStringList{"Sorry, there are no questions in the databank."});

    f.prompter.Clear();
    f.AddFixtureTest(QStringLiteral("PLANTS.TST"), QStringLiteral("Plant Biology"), QStringLiteral("Quiz"));
    WhenModal<DatabankImportDialog>([&](DatabankImportDialog* dialog) {
        PressOk(dialog);
        EXPECT_TRUE(dialog->isVisible()) << "stays open";
        dialog->reject();
    });
    f.Trigger(Command::ImportFromDatabank);
    EXPECT_EQ(f.prompter.Messages(), QStringList{"No section has been selected."});
    EXPECT_EQ(QuestionTexts(f.Test()), QStringList{"Minerals: Which magma"});
    EXPECT_FALSE(f.Document().TestModified());
}
