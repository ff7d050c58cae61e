// "Import a Word Document": its caption and texts, the default markers put
// back each time it opens (whatever was typed before), and what OK and
// Cancel hand back.

#include "ui/io/importrtfdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects the text of every label and group-box title. Labels with a buddy lose their '&'
// mnemonic signs so they compare as shown; other labels are taken as they are. A doubled "&&"
// would also vanish.
QStringList Texts(const TImportRTF& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << (label->buddy() ? QString(label->text()).remove(QLatin1Char('&'))
                                 : label->text()); // as shown
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        texts << box->title();
    return texts;
}

} // namespace

TEST(ImportRtfDialog, ShowsItsTextsAndTheDefaultMarkers)
{
    TImportRTF dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import a Word Document"));
    const QStringList texts = Texts(dialog);
    // Each expected text only has to be present among the collected texts; their order and any
    // extra texts are not checked.
    for (const char* expected :
         {"Markwright allows you to import Word files.  This feature allows you to import a ready made exam "
          "and "
          "create a Markwright exam.",
          "Special Codes:", "<#>",
          "Use this to signify any number.  For example <#>. for 1. 2. 3. 4. 15. etc", "<L>",
          "Use for letter A to Z only.",
          "Please type the sequence of characters to mark the start of a section:",
          "Please type the sequence of characters to mark the start of a question:",
          "Please type the sequence of characters to mark the start of a choice inside a question:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(dialog.SectionEdit()->text(), QStringLiteral("$S$"));
    EXPECT_EQ(dialog.QuestionEdit()->text(), QStringLiteral("<#>."));
    EXPECT_EQ(dialog.ChoiceEdit()->text(), QStringLiteral("<L>."));
}

// The same typed values are submitted with OK and with Cancel, so only the button decides the
// outcome.
TEST(ImportRtfDialog, OpensWithTheDefaultsAndHandsBackWhatWasTyped)
{
    const struct
    {
        const char* name;
        QDialogButtonBox::StandardButton button;
        bool accepted;
    } cases[] = {{"ok", QDialogButtonBox::Ok, true}, {"cancel", QDialogButtonBox::Cancel, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TImportRTF dialog;
        // Left over from an earlier use: the dialog starts from the defaults again.
        dialog.SectionEdit()->setText(QStringLiteral("Part"));
        dialog.ChoiceEdit()->clear();
        QStringList seen;
        // The zero-delay timer fires only once AskMarkers is waiting for events. It records the
        // fields as shown, types new markers and presses the case's button.
        QTimer::singleShot(0, &dialog, [&] {
            seen << dialog.SectionEdit()->text() << dialog.QuestionEdit()->text()
                 << dialog.ChoiceEdit()->text();
            dialog.SectionEdit()->setText(QStringLiteral("##"));
            dialog.QuestionEdit()->setText(QStringLiteral("Q<#>)  "));
            dialog.ChoiceEdit()->setText(QStringLiteral("(<L>)"));
            dialog.findChild<QDialogButtonBox*>()->button(c.button)->click();
        });
        // A value is returned only when OK is pressed. Cancel gives an empty optional.
        const std::optional<ImportMarkers> markers = dialog.AskMarkers();
        // The fields show the defaults, not "Part" and an empty choice, so they are put back on
        // every open.
        EXPECT_EQ(seen, (QStringList{"$S$", "<#>.", "<L>."}));
        ASSERT_EQ(markers.has_value(), c.accepted);
        if (markers) {
            EXPECT_EQ(markers->section, QStringLiteral("##"));
            // Trailing blanks are the matcher's business, not the dialog's.
            EXPECT_EQ(markers->question, QStringLiteral("Q<#>)  "));
            EXPECT_EQ(markers->choice, QStringLiteral("(<L>)"));
        }
    }
}
