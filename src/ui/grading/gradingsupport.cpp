/*
 * Helpers shared by the grading UI: dialog and printer hooks kept in the application context's
 * state, loading the test that exams refer to, exam labels, and merging the handed-in exam list.
 * Grading code runs dialogs through RunGradingDialog and picks printers through choosePrinter, so
 * swapping a hook changes how every grading dialog is shown.
 */
#include "ui/grading/gradingsupport.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
const StateKey<GradingHooks> kGradingHooks{"grading dialogs"};
} // namespace

// Only hooks that are still unset get the defaults (a modal exec and a QPrintDialog), so a hook
// installed earlier is kept.
GradingHooks& GradingHooksOf(AppContext& context)
{
    GradingHooks& hooks = context.State(kGradingHooks);
    if (!hooks.runDialog)
        hooks.runDialog = [](QDialog& dialog) { return dialog.exec(); };
    if (!hooks.choosePrinter)
        hooks.choosePrinter = [](QPrinter& printer, QWidget* parent) {
            QPrintDialog dialog(&printer, parent);
            return dialog.exec() == QDialog::Accepted;
        };
    return hooks;
}

int RunGradingDialog(AppContext& context, QDialog& dialog)
{
    return GradingHooksOf(context).runDialog(dialog);
}

ExamTest LoadExamTest(AppContext& context, const QString& testName)
{
    ExamTest result;
    const FileIoObj& tests = context.Catalogue(Category::Test);
    const int index = tests.FindByName(testName.isEmpty() ? QStringLiteral("~_") : testName);
    // An index below 1 is treated as not found, and so is a catalogue entry whose file is missing.
    if (index < 1 || !FileExists(tests.GetEntry(index).fileName)) {
        result.status = Status::Failure(QStringLiteral("Sorry, could not read the exam name, ") + testName +
                                        QStringLiteral(", to be able to display graded exams for ") +
                                        testName + QStringLiteral("."));
        return result;
    }
    TestDocument document;
    result.path = tests.GetEntry(index).fileName;
    document.Load(context, result.path);
    // Random versions are split in the loaded document before the test is copied out.
    SplitRandomVersions(document.Test());
    result.test = document.Test();
    return result;
}

QString ExamLabel(const HandedInExam& exam, int position)
{
    // The first input, with trailing spaces trimmed, names the exam. Without one the label is "# "
    // plus the position, such as "# 4".
    const QString first = exam.inputs.isEmpty() ? QString() : TrimTrailingSpaces(exam.inputs.constFirst());
    return first.isEmpty() ? QStringLiteral("# ") + QString::number(position) : first;
}

bool FreshExamList(AppContext& context, TestData& list)
{
    // The merge message is shown whenever there is one, even when the merge succeeded, and the
    // result is the merge status.
    const MergeResult merge = MergeHandedInExams(context, list);
    if (!merge.message.isEmpty())
        context.GetPrompter().Inform(merge.message);
    return merge.status.Ok();
}
