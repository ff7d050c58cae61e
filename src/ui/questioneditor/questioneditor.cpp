/*
 * Runs the modal editors for questions, sections and rich text, and turns how each ended into an
 * EditOutcome or an optional text.
 */
#include "ui/questioneditor/questioneditor.h"

#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "ui/questioneditor/questioneditordialog.h"
#include "ui/questioneditor/richtextwindow.h"
#include "ui/questioneditor/sectioneditor.h"

EditOutcome EditQuestion(AppContext& context, TestDocument& document, QuestionPosition position,
                         QWidget* parent)
{
    const testtype& test = document.Test();
    // Refuses before any dialog opens when the test has no section or an existing position lies
    // outside it; the section of a new position is not checked here.
    if (SectionCount(test) == 0 ||
        (!position.IsNew() && (position.section > SectionCount(test) || position.section < 1 ||
                               position.question > QuestionCount(test, position.section))))
        return EditOutcome::Cancelled;
    TQuestionEditor editor(context, document, parent);
    if (position.IsNew())
        editor.OpenNew(position.section, position.newKind);
    else
        editor.OpenExisting(position.section, position.question);
    editor.exec();
    // The outcome depends on whether any store happened during the run, not on how the dialog
    // closed, so a Next followed by Cancel still reports Stored.
    return editor.AnythingStored() ? EditOutcome::Stored : EditOutcome::Cancelled;
}

EditOutcome EditSection(AppContext& context, TestDocument& document, int s, QWidget* parent)
{
    TSectionEditor editor(context, document, parent);
    editor.Open(s);
    // For sections only an accepted dialog counts as a store.
    return editor.exec() == QDialog::Accepted ? EditOutcome::Stored : EditOutcome::Cancelled;
}

std::optional<QString> EditRichText(AppContext& context, const QString& stored, const QString& title,
                                    QWidget* parent)
{
    TRichTextWindow window(context, stored, parent);
    window.setWindowTitle(title);
    // A cancelled window gives no text, which differs from an accepted one whose result is empty.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Result();
}
