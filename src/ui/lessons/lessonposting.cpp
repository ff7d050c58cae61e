/*
 * Posts the open lesson plan to the online account. It may first save the plan, then requires
 * registration and lets the teacher pick one class or all. It sends the plan with its forms as a
 * POSTLESSON form request through the online session. The server's reply decides the result, and
 * any message the reply carries is shown.
 */
#include "ui/lessons/lessonposting.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "lessons/lessondocument.h"
#include "net/encoding.h"
#include "net/interpreters.h"
#include "net/lessonposting.h"
#include "net/onlinerequests.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/online/onlinesession.h"
#include "ui/online/postinghtml.h"

namespace LessonPosting {

bool PostLessonPlan(AppContext& context, LessonDocument& document, QWidget* parent)
{
    Prompter& prompter = context.GetPrompter();
    // Only Yes saves; No and Cancel both carry on to posting, and a failed save is reported
    // without stopping it.
    if (document.IsModified() &&
        prompter.AskYesNoCancel(QStringLiteral("Do you want to save the changes you made to ") +
                                document.Plan().name + QLatin1Char('?')) == Prompter::Answer::Yes) {
        if (const Status saved = document.Save(context); !saved)
            prompter.Inform(saved.Error());
    }
    // This is checked after the save offer, so an unregistered teacher can still save before being
    // turned away.
    if (!context.Settings().registered) {
        prompter.Inform(QStringLiteral("You need an online account to post a lesson plan.  Please register "
                                       "first (Online, Registration)."));
        return false;
    }

    OnlineSession& session = OnlineSession::Of(context);
    TSelectClasses chooser(context, parent);
    chooser.Open(TSelectClasses::Mode::SingleChoice,
                 QStringLiteral("Select Classes to have access to Lesson Plan or All"));
    if (session.RunDialog(chooser) != QDialog::Accepted)
        return false;
    QList<Net::ClassReference> classes;
    const TSelectClasses::Selection selection = chooser.Current();
    // Catalogue positions start at 1, so anything but a positive first entry leaves the class list
    // empty and the plan goes to every class.
    if (!selection.classes.empty() && selection.classes.front() > 0) {
        const CatalogueEntry entry = context.Catalogue(Category::Gbooks).GetEntry(selection.classes.front());
        classtype theClass;
        if (!LoadClass(theClass, entry.fileName, true, context)) {
            // An empty class block would open the plan to every class.
            prompter.Inform(QStringLiteral("Could not load class file ") + entry.name);
            return false;
        }
        classes << Net::ClassReference{theClass.className, theClass.classId};
    }

    const Net::LessonPosting posting =
        Net::BuildLessonPosting(document.Plan(), document.Forms(), RichTextToPostingHtml(context));
    Net::FormRequest request(QStringLiteral("POSTLESSON"));
    request.AddCredentials(context.Settings())
        .Add(QStringLiteral("TESTDATA"), posting.plan)
        .Add(QStringLiteral("TOSHARE"), posting.share)
        .Add(QStringLiteral("CLASSES"), Net::ClassReferenceList(classes));
    const QByteArray body =
        session.Exchange(request.Text(), Net::PostMode::File, QStringLiteral("Sending to Server"), parent);
    // InterpretAction reads the reply body whatever happened in the exchange; its message, when
    // not empty, is shown before the success flag is returned.
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    if (!outcome.message.isEmpty())
        prompter.Inform(outcome.message);
    return outcome.success;
}

} // namespace LessonPosting
