/*
 * Registers three feature handlers that share one planner window, created on first use. Each
 * handler gets or creates the window, runs its request on it, and, when that succeeds, shows and
 * raises it.
 */
#include "ui/lessons/lessoncommands.h"

#include "ui/dispatch/featuredispatch.h"
#include "ui/lessons/lessonsform.h"

#include <QPointer>
#include <memory>

void RegisterLessonPlanner(AppContext& context, QWidget* owner)
{
    // The shared_ptr lets all three handlers hold the same QPointer. The QPointer turns null when
    // the window is destroyed, so the next request builds a new one.
    auto window = std::make_shared<QPointer<TLessons>>();
    auto open = [window, owner](AppContext& ctx) -> TLessons* {
        if (!*window) {
            *window = new TLessons(ctx, owner);
            (*window)->setWindowFlag(Qt::Window);
        }
        return *window;
    };
    auto shown = [](TLessons* planner, bool done) {
        FeatureResult result;
        result.available = true;
        result.done = done;
        if (done) {
            planner->show();
            planner->raise();
            result.editor = planner;
        }
        return result;
    };
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    dispatch.Handle<NewLessonPlanRequest>(
        [open, shown](AppContext& ctx, const NewLessonPlanRequest&, QWidget*) {
            TLessons* planner = open(ctx);
            planner->OpenNew();
            return shown(planner, true);
        });
    dispatch.Handle<OpenLessonPlanRequest>(
        [open, shown](AppContext& ctx, const OpenLessonPlanRequest& request, QWidget*) {
            TLessons* planner = open(ctx);
            // When OpenPlan fails, the window is neither shown nor returned, though the result
            // still reports the feature as available.
            return shown(planner, planner->OpenPlan(request.path));
        });
    dispatch.Handle<ClassPlannerRequest>(
        [open, shown](AppContext& ctx, const ClassPlannerRequest& request, QWidget*) {
            TLessons* planner = open(ctx);
            planner->OpenForClass(request.className, request.classPath);
            // The gradebook stays open beside its planner.
            FeatureResult result = shown(planner, true);
            result.editor = nullptr;
            return result;
        });
}
