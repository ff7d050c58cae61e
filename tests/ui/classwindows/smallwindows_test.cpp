// The duplicate-student question hands back the answer and the reuse box;
// the class picker lists the catalogued classes as a check list or as one
// choice headed by "All Classes".

#include "classwindowsfixture.h"

#include "ui/classwindows/dupestudform.h"
#include "ui/classwindows/selectclasses.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Collects the text of every QLabel under the widget, at any depth, in the order findChildren
// returns them.
QStringList LabelTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(DupeStudForm, AsksWithTheNameAndHandsBackTheAnswer)
{
    // Each case names the button to click, the state to leave the reuse box in, and the button
    // text expected.
    const struct
    {
        const char* name;
        TDupeStudForm::Answer answer;
        bool reuse;
        const char* button;
    } cases[] = {
        {"skip", TDupeStudForm::Skip, false, "Do not import this student"},
        {"overwrite and reuse", TDupeStudForm::Overwrite, true,
         "Import student.  Overwrite the student record."},
        {"add new", TDupeStudForm::AddNew, false, "Add As a New Student"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDupeStudForm form;
        QStringList texts;
        // Ask blocks in the dialog's event loop, so this zero-delay timer runs while the form is
        // open: it reads the labels, sets the reuse box and clicks the answer's button.
        QTimer::singleShot(0, &form, [&] {
            texts = LabelTexts(form);
            texts << form.ReuseBox()->text();
            form.ReuseBox()->setChecked(c.reuse);
            EXPECT_EQ(form.Button(c.answer)->text(), QString::fromLatin1(c.button));
            form.Button(c.answer)->click();
        });
        // Ask puts the given name into the second label and returns the clicked answer together
        // with the box's state.
        const TDupeStudForm::Choice choice = form.Ask(QStringLiteral("Avery Brooks"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Add Student?"));
        EXPECT_EQ(texts,
                  (QStringList{"The following student:", "Avery Brooks",
                               "is already in your gradebook, but the same name was found to be imported.",
                               "Please use my same selection for any other duplicates."}));
        EXPECT_EQ(choice.answer, c.answer);
        EXPECT_EQ(choice.reuse, c.reuse);
    }
}

TEST(DupeStudForm, ClosingTheWindowImportsNothing)
{
    TDupeStudForm form;
    QTimer::singleShot(0, &form, [&] {
        form.ReuseBox()->setChecked(true);
        // Rejecting the dialog gives Skip and drops the reuse box even though it was checked.
        form.reject();
    });
    const TDupeStudForm::Choice choice = form.Ask(QStringLiteral("Sam"));
    EXPECT_EQ(choice.answer, TDupeStudForm::Skip);
    EXPECT_FALSE(choice.reuse);
}

class SelectClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Catalogues three gradebook classes, each with its path under GBOOKS, its display name
        // and an empty third field.
        for (const char* name : {"Biology 9", "Chemistry 10", "Physics 11"})
            folder.Catalogue(
                Category::Gbooks,
                {folder.Path(QStringLiteral("GBOOKS/%1.CSF").arg(name)), QString::fromLatin1(name), {}});
    }
    QStringList Names(const TSelectClasses& picker)
    {
        QStringList names;
        for (int row = 0; row < picker.List()->count(); ++row)
            names << picker.List()->item(row)->text();
        return names;
    }
    ClassWindowsFolder folder;
};

TEST_F(SelectClassesTest, CheckList)
{
    TSelectClasses picker(folder.Ctx());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Classes"));
    picker.Open(TSelectClasses::Mode::CheckList);
    EXPECT_EQ(picker.Prompt()->text(), QStringLiteral("Make your selection and then click ok."));
    EXPECT_EQ(Names(picker), (QStringList{"Biology 9", "Chemistry 10", "Physics 11"}));
    // Nothing is checked yet, so the selection counts as not chosen.
    EXPECT_FALSE(picker.Current().chosen);
    picker.List()->item(0)->setCheckState(Qt::Checked);
    picker.List()->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(picker.Current().chosen);
    // Selected classes are numbered from 1 in list order, so checking items 0 and 2 gives 1 and 3.
    EXPECT_EQ(picker.Current().classes, (std::vector<int>{1, 3}));
}

TEST_F(SelectClassesTest, SingleChoiceStartsOnAllClasses)
{
    TSelectClasses picker(folder.Ctx());
    QTimer::singleShot(0, &picker, [&] {
        // In single choice "All Classes" sits at row 0, so each row number equals its class
        // number.
        EXPECT_EQ(Names(picker), (QStringList{"All Classes", "Biology 9", "Chemistry 10", "Physics 11"}));
        EXPECT_EQ(picker.Prompt()->text(), QStringLiteral("Print for which class?"));
        picker.accept();
    });
    TSelectClasses::Selection all =
        picker.Choose(TSelectClasses::Mode::SingleChoice, QStringLiteral("Print for which class?"));
    EXPECT_TRUE(all.chosen);
    // Accepting without moving leaves row 0, so the choice is 0 for all classes.
    EXPECT_EQ(all.classes, std::vector<int>{0});

    QTimer::singleShot(0, &picker, [&] {
        picker.List()->setCurrentRow(2);
        picker.accept();
    });
    TSelectClasses::Selection one = picker.Choose(TSelectClasses::Mode::SingleChoice);
    // Row 2 is Chemistry 10, class 2.
    EXPECT_EQ(one.classes, std::vector<int>{2});

    QTimer::singleShot(0, &picker, [&] { picker.reject(); });
    // Rejecting leaves nothing chosen.
    EXPECT_FALSE(picker.Choose(TSelectClasses::Mode::SingleChoice).chosen);
}

TEST_F(SelectClassesTest, LooksRight)
{
    TSelectClasses picker(folder.Ctx());
    picker.Open(TSelectClasses::Mode::CheckList);
    picker.List()->item(1)->setCheckState(Qt::Checked);
    Snapshot(picker, QStringLiteral("selectclasses"));
    TDupeStudForm form;
    // Open shows the form without waiting for an answer, so it can be snapshot directly.
    form.Open(QStringLiteral("Avery Brooks"));
    Snapshot(form, QStringLiteral("dupestudent"));
}

} // namespace
