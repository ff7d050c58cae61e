/*
 * Creates the single editing-mode test editor, owned by the given widget, and gives it the
 * program's Open Test dialog. It registers dispatch handlers for new, open and switch test
 * requests and sets the shared test-save question to the editor's save prompt. Each handler holds
 * a QPointer, so once the editor is destroyed the handlers return an empty FeatureResult and the
 * save question answers true.
 */
#include "ui/testeditor/testeditorcommands.h"

#include "exams/teststate.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/testeditor/testeditor.h"

#include <QPointer>

namespace {

// Reports whether the editor's entry point succeeded; the editor is attached to the result only on
// success.
FeatureResult Shown(TEditTest* editor, bool done)
{
    FeatureResult result;
    result.done = done;
    if (done)
        result.editor = editor;
    return result;
}

} // namespace

TEditTest* RegisterTestEditor(AppContext& context, QWidget* owner, std::function<void(QWidget*)> showOpenTest)
{
    auto* editor = new TEditTest(context, TestEditorMode::Editing, owner);
    editor->SetOpenTestDialog(std::move(showOpenTest));
    const QPointer<TEditTest> kept(editor);
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    dispatch.Handle<NewTestRequest>([kept](AppContext&, const NewTestRequest&, QWidget*) {
        return kept ? Shown(kept, kept->StartNewTest()) : FeatureResult{};
    });
    dispatch.Handle<OpenTestRequest>([kept](AppContext&, const OpenTestRequest& request, QWidget*) {
        return kept ? Shown(kept, kept->OpenTestFile(request.path)) : FeatureResult{};
    });
    dispatch.Handle<SwitchTestRequest>([kept](AppContext&, const SwitchTestRequest& request, QWidget*) {
        return kept ? Shown(kept, kept->SwitchToTest(request.path)) : FeatureResult{};
    });
    // With no editor left, the save question answers true so the caller may go on; otherwise the
    // editor's own prompt decides.
    context.State(kTestSaveQuestion) = [kept](AppContext&) { return !kept || kept->AskToSaveChanges(); };
    return editor;
}
