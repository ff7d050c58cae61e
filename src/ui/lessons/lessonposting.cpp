#include "ui/lessons/lessonposting.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "lessons/eventorder.h"
#include "lessons/lessondocument.h"
#include "net/encoding.h"
#include "net/interpreters.h"
#include "net/onlinerequests.h"
#include "richtext/htmlpicturestore.h"
#include "richtext/richtext.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/online/onlinesession.h"

#include <QDate>

namespace LessonPosting {

namespace {

// Builds a block line by line.
struct Lines
{
    QString text;
    Lines& operator<<(const QString& line)
    {
        text += Net::PostingLine(line);
        return *this;
    }
    Lines& operator<<(int number) { return *this << QString::number(number); }
    // A text whose line breaks become the server's break marker.
    Lines& Marked(const QString& line) { return *this << Net::BreaksToBR(line); }
};

QString ValueHtml(const QString& value, const HtmlOf& toHtml)
{
    return Net::IsRichText(value) ? Net::CleanPostingHtml(toHtml(value)) : Net::BreaksToBR(value);
}

} // namespace

QString PlanBlock(const LessonPlan& plan, const std::vector<FieldData>& forms, const HtmlOf& toHtml)
{
    Lines block;
    block << QStringLiteral("-------------") << 1 << plan.name << plan.className;
    std::vector<const EventData*> events;
    for (const EventData& event : plan.events)
        if (event.HasValidDate())
            events.push_back(&event);

    int month = 0, year = 0;
    for (const EventData* event : events) {
        if (event->month == month && event->year == year)
            continue;
        month = event->month;
        year = event->year;
        const QDate first(year, month, 1);
        block << QStringLiteral("M") << month << year << first.daysInMonth() << first.dayOfWeek() % 7 + 1;
    }

    block << QStringLiteral("FF") << int(forms.size());
    for (const FieldData& form : forms) {
        block.Marked(form.name) << int(form.captions.size());
        for (const QString& caption : form.captions)
            block.Marked(caption);
    }

    block << int(events.size());
    for (const EventData* event : events) {
        block << event->month << event->day << event->year;
        block.Marked(event->title);
        block << Net::FlagText(event->hasTime) << event->hour << event->minute
              << Net::FlagText(event->hasDuration) << event->duration << event->form;
        block << (event->hasTime ? ClockText(event->hour, event->minute) : QString());
        block << (event->hasTime && event->hasDuration ? EventTimeText(*event) : QString());
        block << int(event->fieldValues.size());
        for (const QString& value : event->fieldValues)
            block << ValueHtml(value, toHtml);
    }
    return block.text;
}

QString ShareBlock(const LessonPlan& plan, const std::vector<FieldData>& forms, const HtmlOf& toHtml)
{
    std::vector<const EventData*> shared;
    for (const EventData& event : plan.events)
        if (event.share && event.HasValidDate())
            shared.push_back(&event);
    if (shared.empty())
        return {};
    Lines block;
    block << QStringLiteral("-------------") << 1 << int(shared.size());
    for (const EventData* event : shared) {
        block << QStringLiteral("---");
        block.Marked(event->title);
        const QStringList& captions = forms[size_t(event->ShownForm(int(forms.size())))].captions;
        const bool whole = event->fieldValues.size() == captions.size();
        block << (whole ? int(captions.size()) : 0);
        if (!whole)
            continue;
        for (int i = 0; i < captions.size(); ++i) {
            block.Marked(captions[i]);
            block << ValueHtml(event->fieldValues[i], toHtml);
        }
    }
    return block.text;
}

bool PostLessonPlan(AppContext& context, LessonDocument& document, QWidget* parent)
{
    Prompter& prompter = context.GetPrompter();
    if (document.IsModified() &&
        prompter.AskYesNoCancel(QStringLiteral("Do you want to save the changes you made to ") +
                                document.Plan().name + QLatin1Char('?')) == Prompter::Answer::Yes) {
        if (const Status saved = document.Save(context); !saved)
            prompter.Inform(saved.Error());
    }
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

    SortEventsByDate(document.Plan().events);
    HtmlPictureStore& pictures = HtmlPictureStore::ForContext(context);
    const HtmlOf toHtml = [&pictures](const QString& rich) { return RichText::ToHtml(rich, pictures); };
    Net::FormRequest request(QStringLiteral("POSTLESSON"));
    request.AddCredentials(context.Settings())
        .Add(QStringLiteral("TESTDATA"), PlanBlock(document.Plan(), document.Forms(), toHtml))
        .Add(QStringLiteral("TOSHARE"), ShareBlock(document.Plan(), document.Forms(), toHtml))
        .Add(QStringLiteral("CLASSES"), Net::ClassReferenceList(classes));
    const QByteArray body =
        session.Exchange(request.Text(), Net::PostMode::File, QStringLiteral("Sending to Server"), parent);
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    if (!outcome.message.isEmpty())
        prompter.Inform(outcome.message);
    return outcome.success;
}

} // namespace LessonPosting
