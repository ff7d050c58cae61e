/*
 * Hooks the seating chart window into the feature dispatcher. A seating chart request opens the
 * window over the caller and makes it application modal. When the request carries a callback, the
 * window's edit-student signal is forwarded to it.
 */
#include "ui/seating/seatingcommands.h"

#include "ui/dispatch/featuredispatch.h"
#include "ui/seating/seatingchartform.h"

void RegisterSeatingChart(AppContext& context, QWidget*)
{
    FeatureDispatch::Of(context).Handle<SeatingChartRequest>(
        [](AppContext& ctx, const SeatingChartRequest& request, QWidget* parent) {
            FeatureResult result;
            result.available = true;
            // With no class, or when Open refuses the class, the result reports the feature as
            // available but not done.
            if (!request.doc)
                return result;
            TSeatingChartForm* form = TSeatingChartForm::Open(ctx, *request.doc, parent);
            if (!form)
                return result;
            // The class stays open in the gradebook while its charts are
            // edited, so the gradebook waits for this window.
            form->setWindowModality(Qt::ApplicationModal);
            if (request.studentChosen)
                QObject::connect(form, &TSeatingChartForm::editStudentRequested, form,
                                 [chosen = request.studentChosen](int student) { chosen(student); });
            form->show();
            result.done = true;
            return result;
        });
}
