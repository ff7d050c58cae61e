// The rich-text editing widget and the spelling dialog: stored texts load
// and save through the widget, the toolbar formats the selection, pictures
// are inserted at their size, RTF pastes keep formats, and the spelling
// dialog walks the fields and ends with "Spell Check Complete".

#include "common/richtextprobes.h"
#include "richtext/spellchecker.h"
#include "ui/richtext/richtexteditor.h"
#include "ui/richtext/spellcheckdialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One checker is shared by every test in this file. It is built on first use and kept for the
// whole run, so its dictionary is loaded once.
SpellChecker& Checker()
{
    static SpellChecker checker;
    return checker;
}

} // namespace

TEST(RichTextEditor, LoadsAndSavesStoredTexts)
{
    RichTextEditor editor(&Checker());
    // Plain text goes in unchanged and saves as RTF in the default Times New Roman font.
    editor.SetText(QStringLiteral("plain words"));
    EXPECT_EQ(editor.PlainText(), QStringLiteral("plain words"));
    EXPECT_TRUE(editor.Rtf().startsWith(QLatin1String("{\\rtf1")));
    EXPECT_TRUE(editor.Rtf().contains(QLatin1String("Times New Roman")));
    editor.SetText(QStringLiteral("{\\rtf1 {\\b strong} text}"));
    EXPECT_EQ(editor.PlainText(), QStringLiteral("strong text"));
    // RTF that holds only empty paragraphs and spaces saves as an empty string, the same as empty
    // input.
    editor.SetText(QStringLiteral("{\\rtf1 \\par   \\par }"));
    EXPECT_EQ(editor.Rtf(), QString());
    editor.SetText(QString());
    EXPECT_EQ(editor.Rtf(), QString());
}

TEST(RichTextEditor, ToolbarFormatsTheSelection)
{
    // A null checker is accepted: the editor works without spelling support.
    RichTextEditor editor(nullptr);
    editor.SetText(QStringLiteral("make this bold"));
    QTextCursor cursor = editor.Edit()->document()->find(QStringLiteral("bold"));
    editor.Edit()->setTextCursor(cursor);
    // Toolbar actions are found by name. Bold applies only to the selected word, while alignment
    // applies to the whole paragraph.
    editor.Action(QStringLiteral("bold"))->trigger();
    editor.Action(QStringLiteral("alignCenter"))->trigger();
    const QString rtf = editor.Rtf();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\b bold}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QLatin1String("\\qc")));
    EXPECT_FALSE(rtf.contains(QLatin1String("\\b make")));
    // Two undos take back the alignment and then the bold, in the reverse order of the actions.
    editor.Action(QStringLiteral("undo"))->trigger();
    editor.Action(QStringLiteral("undo"))->trigger();
    EXPECT_FALSE(editor.Rtf().contains(QLatin1String("\\b ")));
    // Every other toolbar action must also exist under its name.
    for (const char* name : {"color", "italic", "underline", "alignLeft", "alignRight", "justify", "picture",
                             "redo", "cut", "copy", "paste"})
        EXPECT_NE(editor.Action(QLatin1String(name)), nullptr) << name;
}

TEST(RichTextEditor, PicturesAreInsertedAtTheirSizeAndSavedEmbedded)
{
    QTemporaryDir dir;
    // A 48 x 24 picture has a 2:1 shape, which the size check below depends on.
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString gif = dir.filePath(QStringLiteral("pic.gif"));
    const QString png = dir.filePath(QStringLiteral("pic.png"));
    ASSERT_TRUE(image.save(png, "PNG"));
    QFile(png).copy(gif); // a PNG under a GIF name is still read by its content
    RichTextEditor editor(nullptr);
    EXPECT_TRUE(editor.InsertPicture(png));
    const QList<QTextImageFormat> images = Images(*editor.Edit()->document());
    ASSERT_EQ(images.size(), 1);
    // Not a GIF: fitted into 3000 x 1000 twips, keeping its shape.
    EXPECT_NEAR(images.first().width(), 1000 / 15.0 * 2, 0.01);
    // Fitting 2:1 into 3000 x 1000 twips, the height is the limit: 1000 twips at 15 twips a pixel
    // is 66.67 px high, and the width is twice that, 133.33 px.
    EXPECT_NEAR(images.first().height(), 1000 / 15.0, 0.01);
    // The picture's title names its source file.
    EXPECT_EQ(images.first().property(QTextFormat::ImageTitle).toString(),
              QStringLiteral("Click to load pic.png"));
    // The picture is saved inside the RTF as PNG data, not as a link to the file.
    EXPECT_TRUE(editor.Rtf().contains(QLatin1String("\\pngblip")));
    const QString bad = dir.filePath(QStringLiteral("bad.gif"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // A file with a GIF name but no picture content is refused, and nothing is inserted.
    EXPECT_FALSE(editor.InsertPicture(bad));
}

TEST(RichTextEditor, PastedRtfKeepsItsFormats)
{
    RichTextEditor editor(nullptr);
    editor.SetText(QStringLiteral("x"));
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    // Both RTF and plain text are offered. The italic in the result shows that the paste took the
    // RTF form.
    data->setData(QStringLiteral("text/rtf"), "{\\rtf1 {\\i pasted} words}");
    data->setText(QStringLiteral("pasted words"));
    QApplication::clipboard()->setMimeData(data);
    editor.Edit()->moveCursor(QTextCursor::End);
    editor.Action(QStringLiteral("paste"))->trigger();
    EXPECT_EQ(editor.PlainText(), QStringLiteral("xpasted words"));
    EXPECT_TRUE(editor.Rtf().contains(QLatin1String("\\i pasted}")));
}

TEST(SpellCheckDialog, WalksEveryFieldWithTheUsersChoices)
{
    // The dialog checks below need the shared checker to report ready, with its dictionary loaded.
    ASSERT_TRUE(Checker().IsReady());
    RichTextEditor question(nullptr);
    question.SetText(QStringLiteral("{\\rtf1 Whcih {\\b planet} is teh red one?}"));
    QLineEdit choice(QStringLiteral("Marz or teh Moon"));
    QLineEdit clean(QStringLiteral("Venus"));
    // Only the question is checked here; the two line edits are used by the field check further
    // down.
    QList<QTextDocument*> documents{question.Edit()->document()};
    SpellCheckDialog dialog(Checker());
    // Start returns true when there is a misspelt word to show. The first word comes with its
    // first suggestion in the change box.
    ASSERT_TRUE(dialog.Start(documents));
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("Whcih"));
    EXPECT_EQ(dialog.ChangeTo()->text(), QStringLiteral("Which"));
    // Change replaces only this one word and moves on, while Change All replaces every "teh" in
    // the documents.
    dialog.OnChange();
    EXPECT_EQ(dialog.CurrentWord(), QStringLiteral("teh"));
    dialog.OnChangeAll();
    EXPECT_EQ(question.PlainText(), QStringLiteral("Which planet is the red one?"));
    // Replacing words elsewhere leaves the bold on "planet" untouched.
    EXPECT_TRUE(question.Rtf().contains(QLatin1String("\\b planet}")));

    SpellCheckDialog none(Checker());
    QTextDocument right(QStringLiteral("All words are right."));
    // With nothing to correct, Start returns false and no dialog is needed.
    EXPECT_FALSE(none.Start({&right}));

    // The fields' check ends with the message unless cancelled.
    QString shown;
    int step = 0;
    QTimer driver;
    driver.setInterval(20);
    // The dialogs run modally, so a timer firing inside their event loops drives them. A message
    // box has its text recorded and is accepted. The spelling dialog gets the right word for its
    // current misspelling and is told to change it.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            shown = box->text();
            box->accept();
        } else if (auto* spell = qobject_cast<SpellCheckDialog*>(modal)) {
            ++step;
            spell->ChangeTo()->setText(spell->CurrentWord() == QLatin1String("Marz") ? QStringLiteral("Mars")
                                                                                     : QStringLiteral("the"));
            spell->OnChange();
        }
    });
    driver.start();
    // CheckFieldsAndReport returns true when the check runs to its end.
    EXPECT_TRUE(SpellCheckDialog::CheckFieldsAndReport(nullptr, Checker(), {&choice, &clean}));
    driver.stop();
    EXPECT_EQ(shown, QStringLiteral("Spell Check Complete"));
    EXPECT_EQ(choice.text(), QStringLiteral("Mars or the Moon"));
    // The two misspellings in the choice field, "Marz" and "teh", take two steps; the clean field
    // adds none.
    EXPECT_EQ(step, 2);

    // Cancel: no message.
    shown.clear();
    QLineEdit wrong(QStringLiteral("wrnog"));
    // The single shot rejects the spelling dialog once it is showing.
    QTimer::singleShot(50, [] {
        if (auto* spell = qobject_cast<SpellCheckDialog*>(QApplication::activeModalWidget()))
            spell->reject();
    });
    EXPECT_FALSE(SpellCheckDialog::CheckFieldsAndReport(nullptr, Checker(), {&wrong}));
    // Cancelling shows no message and leaves the field as it was.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(wrong.text(), QStringLiteral("wrnog"));
}
