// The notes editor keeps whatever was typed on every way out of the note
// (focus loss, each button, closing by any path), creates a note for an
// empty list, and deletes a note with its question; the general comments
// picker lists the comments and writes the ticked numbers.

#include "classwindowsfixture.h"

#include "richtext/richtext.h"
#include "ui/classwindows/editmemos.h"
#include "ui/classwindows/gennotesform.h"
#include "ui/richtext/richtexteditor.h"

#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

// Members are initialised in declaration order, so the folder is set up before the two-student
// class is built from it.
class NotesTest : public ::testing::Test
{
protected:
    ClassWindowsFolder folder;
    classtype doc = folder.ClassWith({"Ana Lima", "Ben Cole"});

    // Notes are stored as rich text. Converting them to plain text lets a test compare only the
    // words.
    QString PlainNote(int student, int k) const
    {
        return RichText::ToPlainText(doc.StudentAt(student)->Note(k));
    }
};

// Each way of leaving must save the edited first note and leave the second untouched, mark the
// class modified and emit classChanged at least once.
TEST_F(NotesTest, TypedTextIsStoredOnEveryWayOut)
{
    const struct
    {
        const char* name;
        std::function<void(TEditMemos&)> leave;
    } cases[] = {
        {"focus loss",
         [](TEditMemos& m) {
             QFocusEvent out(QEvent::FocusOut);
             QApplication::sendEvent(m.Editor()->Edit(), &out);
         }},
        {"next", [](TEditMemos& m) { m.NextButton()->click(); }},
        {"create", [](TEditMemos& m) { m.NewButton()->click(); }},
        {"delete answered no", [](TEditMemos& m) { m.DeleteButton()->click(); }},
        {"close button",
         [](TEditMemos& m) {
             // Finds the close button by its label among the dialog's push buttons.
             for (QPushButton* button : m.findChildren<QPushButton*>())
                 if (button->text() == QStringLiteral("&Close"))
                     button->click();
         }},
        {"window closed", [](TEditMemos& m) { m.close(); }},
        {"escape", [](TEditMemos& m) { m.reject(); }},
    };
    // Each pass rebuilds a one-student class with two notes and queues a single No. Only the
    // delete case uses that No, which answers the delete question, so nothing is removed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = folder.ClassWith({"Ana Lima"});
        doc.AddNote(1, QStringLiteral("First note"));
        doc.AddNote(1, QStringLiteral("Second note"));
        doc.modified = false;
        folder.prompter.Clear();
        folder.prompter.ThenNo();
        TEditMemos memos(folder.Ctx(), doc);
        memos.Open(1, 1, QStringLiteral("Notes for Ana Lima"));
        memos.show();
        int changes = 0;
        QObject::connect(&memos, &TEditMemos::classChanged, [&] { ++changes; });
        memos.Editor()->Edit()->setPlainText(QStringLiteral("Needs a seat near the front"));
        c.leave(memos);
        EXPECT_EQ(PlainNote(1, 1), QStringLiteral("Needs a seat near the front"));
        EXPECT_EQ(PlainNote(1, 2), QStringLiteral("Second note"));
        EXPECT_TRUE(doc.modified);
        EXPECT_GE(changes, 1);
    }
}

// Accepting without typing must leave the stored note exactly as it was, not rewritten as rich
// text, and must leave the class unmodified.
TEST_F(NotesTest, LeavingAnUntouchedNoteChangesNothing)
{
    doc.AddNote(1, QStringLiteral("Kept as typed"));
    doc.modified = false;
    TEditMemos memos(folder.Ctx(), doc);
    memos.Open(1, 1, QStringLiteral("Notes"));
    memos.show();
    memos.accept();
    EXPECT_EQ(doc.StudentAt(1)->Note(1), QStringLiteral("Kept as typed"));
    EXPECT_FALSE(doc.modified);
}

// Ben has no notes, so opening them creates one and marks the class modified. With one note both
// arrows are hidden. After New the editor shows note 2 with only Previous visible. After Previous
// it is back on note 1 with only Next visible.
TEST_F(NotesTest, AnEmptyListGetsANoteAndTheButtonsFollowThePosition)
{
    TEditMemos memos(folder.Ctx(), doc);
    memos.Open(2, 1, QStringLiteral("Notes for Ben Cole"));
    EXPECT_EQ(memos.windowTitle(), QStringLiteral("Notes for Ben Cole"));
    EXPECT_EQ(doc.StudentAt(2)->NoteCount(), 1);
    EXPECT_TRUE(doc.modified);
    EXPECT_TRUE(memos.PreviousButton()->isHidden());
    EXPECT_TRUE(memos.NextButton()->isHidden());
    EXPECT_EQ(memos.NewButton()->text(), QStringLiteral("Create A New Note"));
    EXPECT_EQ(memos.DeleteButton()->text(), QStringLiteral("Delete Current Note"));
    memos.NewButton()->click();
    EXPECT_EQ(memos.CurrentNote(), 2);
    EXPECT_FALSE(memos.PreviousButton()->isHidden());
    EXPECT_TRUE(memos.NextButton()->isHidden());
    memos.PreviousButton()->click();
    EXPECT_EQ(memos.CurrentNote(), 1);
    EXPECT_TRUE(memos.PreviousButton()->isHidden());
    EXPECT_FALSE(memos.NextButton()->isHidden());
}

TEST_F(NotesTest, DeletingNotes)
{
    // Worked cases: deleting the middle of three notes leaves 2 and shows the note that moved into
    // position 2. Deleting the last of three shows the new last note, note 2. Deleting the only
    // note still leaves one note. A declined question keeps all three and stays on note 2.
    const struct
    {
        const char* name;
        int notes, at;
        bool yes;
        int left, shown;
    } cases[] = {
        {"middle", 3, 2, true, 2, 2},
        {"last", 3, 3, true, 2, 2},
        {"only", 1, 1, true, 1, 1},
        {"declined", 3, 2, false, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = folder.ClassWith({"Ana Lima"});
        for (int k = 1; k <= c.notes; ++k)
            doc.AddNote(1, QStringLiteral("Note %1").arg(k));
        folder.prompter.Clear();
        folder.prompter.Then(c.yes);
        TEditMemos memos(folder.Ctx(), doc);
        memos.Open(1, c.at, QStringLiteral("Notes"));
        memos.DeleteButton()->click();
        EXPECT_EQ(folder.prompter.Questions(),
                  QStringList{"Are you sure you would like to delete this note?"});
        EXPECT_EQ(doc.StudentAt(1)->NoteCount(), c.left);
        EXPECT_EQ(memos.CurrentNote(), c.shown);
        // The editor must show the note now at the shown position, not the deleted text.
        EXPECT_EQ(RichText::ToPlainText(memos.Editor()->Rtf()),
                  RichText::ToPlainText(doc.StudentAt(1)->Note(c.shown)));
    }
}

// Student 0 opens the general comments. Deleting comment 2 of "1,2,3" drops the 2 and renumbers
// the 3 as 2, giving "1,2".
TEST_F(NotesTest, DeletingAGeneralCommentRenumbersTheStudentsChoices)
{
    doc.generalNotes = QStringList{"Works hard", "Talks in class", "Great effort"};
    const int field = doc.FieldIndex(kGeneralNotesField);
    doc.StudentAt(1)->SetField(field, QStringLiteral("1,2,3"));
    folder.prompter.ThenYes();
    TEditMemos memos(folder.Ctx(), doc);
    memos.Open(0, 2, QStringLiteral("General Comments"));
    memos.DeleteButton()->click();
    EXPECT_EQ(doc.generalNotes, (QStringList{"Works hard", "Great effort"}));
    EXPECT_EQ(doc.StudentAt(1)->Field(field), QStringLiteral("1,2"));
}

// Rows read "n.  text", with two spaces after the number. Ticks come from the student's field, and
// a field of "2" ticks only the second row.
TEST_F(NotesTest, GeneralCommentsPickerListsAndWritesTicks)
{
    doc.generalNotes = QStringList{"Works hard", "Talks in class", "Great effort"};
    const int field = doc.FieldIndex(kGeneralNotesField);
    doc.StudentAt(1)->SetField(field, QStringLiteral("2"));
    doc.modified = false;
    TGenNotesForm picker(folder.Ctx(), doc);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("General Comments"));
    picker.Open(1);
    QStringList texts;
    QList<Qt::CheckState> ticks;
    for (int row = 0; row < picker.List()->count(); ++row) {
        texts << picker.List()->item(row)->text();
        ticks << picker.List()->item(row)->checkState();
    }
    EXPECT_EQ(texts, (QStringList{"1.  Works hard", "2.  Talks in class", "3.  Great effort"}));
    EXPECT_EQ(ticks, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));

    // Ticking row 0 and pressing OK writes the ticked numbers in ascending order, giving "1,2".
    picker.List()->item(0)->setCheckState(Qt::Checked);
    picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(doc.StudentAt(1)->Field(field), QStringLiteral("1,2"));
    EXPECT_TRUE(doc.modified);

    // Cancel keeps the value as it was.
    picker.Open(1);
    picker.List()->item(0)->setCheckState(Qt::Unchecked);
    picker.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(doc.StudentAt(1)->Field(field), QStringLiteral("1,2"));
}

TEST_F(NotesTest, GeneralCommentsPickerEditsTheCommentsInTheNotesEditor)
{
    doc.generalNotes = QStringList{"Works hard", "Talks in class"};
    const int field = doc.FieldIndex(kGeneralNotesField);
    TGenNotesForm picker(folder.Ctx(), doc);
    picker.Open(1);
    picker.List()->item(1)->setCheckState(Qt::Checked);
    picker.List()->setCurrentRow(1);
    int seenNote = 0;
    // A zero-delay timer fires only once an event loop runs. This happens while the Edit click is
    // still inside the notes editor, so the timer finds the editor as a child of the picker, edits
    // it and accepts it.
    QTimer::singleShot(0, &picker, [&] {
        auto* memos = picker.findChild<TEditMemos*>();
        ASSERT_NE(memos, nullptr);
        seenNote = memos->CurrentNote();
        memos->Editor()->Edit()->setPlainText(QStringLiteral("Often talks in class"));
        memos->accept();
    });
    picker.EditButton()->click();
    // Current row 1 opens comment 2 in the editor.
    EXPECT_EQ(seenNote, 2);
    // The ticks were applied before editing, and the list shows the new text.
    EXPECT_EQ(doc.StudentAt(1)->Field(field), QStringLiteral("2"));
    EXPECT_EQ(picker.List()->item(1)->text(), QStringLiteral("2.  Often talks in class"));
    EXPECT_EQ(picker.List()->item(1)->checkState(), Qt::Checked);
}

// Only saves pictures of both windows with the installed sample class. Nothing is compared beyond
// loading that class.
TEST_F(NotesTest, LooksRightWithTheSampleClass)
{
    doc = folder.SampleClass();
    doc.AddNote(1, QStringLiteral("Asked for extra reading on cells."));
    TEditMemos memos(folder.Ctx(), doc);
    memos.Open(1, 1, QStringLiteral("Notes for ") + doc.StudentAt(1)->Field(1));
    Snapshot(memos, QStringLiteral("notes"));
    TGenNotesForm picker(folder.Ctx(), doc);
    picker.Open(1);
    Snapshot(picker, QStringLiteral("generalcomments"));
}

} // namespace
