/*
 * Edits the current test document's sections, and reports that the question editor is unavailable.
 */
#include "ui/testeditor/itemeditors.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"

#include <QWidget>

bool EditSectionDialog(AppContext& context, QWidget*, int s)
{
    TestDocument& document = CurrentTestDocument(context);
    testtype& test = document.Test();
    // Any s outside 1..SectionCount means a new section, so 0 appends. Editing works on a copy, so
    // cancelling leaves the test untouched.
    const bool isNew = s < 1 || s > test.SectionCount();
    sectiontype section = isNew ? sectiontype{} : GetSectionCopy(test, s);
    const std::optional<QString> name =
        context.GetPrompter().AskText(QStringLiteral("Section"), QStringLiteral("Section Name:"), section.N);
    if (!name)
        return false;
    section.N = *name;
    document.DiscardUndo();
    if (isNew)
        AppendSection(test, section);
    else
        ReplaceSection(test, section, s);
    return true;
}

bool EditQuestionDialog(AppContext& context, QWidget*, int, bool, int)
{
    context.GetPrompter().Inform(
        QStringLiteral("The question editor is not available yet in this version of ") + Build::kProductName +
        QLatin1Char('.'));
    return false;
}
