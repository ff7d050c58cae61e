/*
 * Turns a LessonPlan and the forms list into keys of a TMemIniFile2 store and back. The public
 * functions wrap the store in a Reader or a Writer and hand it to VisitPlan or VisitForm. Events
 * sit in sections "Lesson1", "Lesson2" and so on, forms in "Forms1", "Forms2" and so on, and
 * numbered keys start at 1. Writing clears the store first, so no key of earlier content survives.
 * Reading a plan needs the forms list, since the forms decide how many field values each event
 * reads.
 */
#include "lessons/lessonfile.h"

#include "core/inidocument.h"
#include "core/textutil.h"

#include <algorithm>

// Each file's keys are named once, in a Visit function that a reader and a
// writer both walk; what only the reader does (sizing lists from counts,
// decoding the date) sits in `if constexpr (IO::kReading)`.

namespace {

const QString kLesson = QStringLiteral("Lesson");
const QString kForms = QStringLiteral("Forms");

// Counts are bounded so that a damaged file cannot ask for a huge list.
constexpr int kMaxEvents = 1'000'000;
constexpr int kMaxForms = 10'000;
constexpr int kMaxCaptions = 10'000;

// Numbered("FREC", 3) is "FREC3".
QString Numbered(const char* head, int n)
{
    return QLatin1String(head) + QString::number(n);
}

class Reader
{
public:
    static constexpr bool kReading = true;
    explicit Reader(const TMemIniFile2& store) : m_store(store) {}

    void Text(const QString& section, const QString& key, QString& value, const QString& def = {})
    {
        value = m_store.ReadRaw(section, key, def);
    }
    void Int(const QString& section, const QString& key, int& value, int def = 0)
    {
        // The default is passed as text through the same ToIntLoose parse as a stored value.
        value = ToIntLoose(m_store.ReadRaw(section, key, QString::number(def)));
    }
    void Count(const QString& section, const QString& key, int& value, int max)
    {
        Int(section, key, value);
        // A negative count reads as 0 and one above `max` reads as `max`, so NumL = -3 gives no
        // events.
        value = std::clamp(value, 0, max);
    }
    void Flag(const QString& section, const QString& key, bool& value, bool def = false)
    {
        value = m_store.ReadFlag(section, key, def);
    }
    void Escaped(const QString& section, const QString& key, QString& value)
    {
        value = ReadEscaped(m_store, section, key, QString());
    }
    bool Has(const QString& section, const QString& key) const { return m_store.KeyExists(section, key); }
    // A damaged count never asks for more events than the file has sections.
    int Room() const { return m_store.SectionCount(); }

private:
    const TMemIniFile2& m_store;
};

class Writer
{
public:
    static constexpr bool kReading = false;
    explicit Writer(TMemIniFile2& store) : m_store(store) {}

    // Each Writer method takes the Reader's arguments and ignores defaults and limits, so one
    // Visit body compiles for both.
    void Text(const QString& section, const QString& key, const QString& value, const QString& = {})
    {
        m_store.WriteRaw(section, key, value);
    }
    void Int(const QString& section, const QString& key, int value, int = 0)
    {
        m_store.WriteRaw(section, key, QString::number(value));
    }
    void Count(const QString& section, const QString& key, int value, int) { Int(section, key, value); }
    void Flag(const QString& section, const QString& key, bool value, bool = false)
    {
        m_store.WriteFlag(section, key, value);
    }
    void Escaped(const QString& section, const QString& key, const QString& value)
    {
        WriteEscaped(m_store, section, key, value);
    }

private:
    TMemIniFile2& m_store;
};

template <class IO, class Event>
void VisitEvent(IO& io, const QString& section, Event& event, const std::vector<FieldData>* forms)
{
    // The date text is read and written as it stands; only the reader derives month, day and year
    // from it.
    io.Text(section, QStringLiteral("Date"), event.date);
    if constexpr (IO::kReading) {
        DecodeEventDate(event.date, event.month, event.day, event.year);
    }
    io.Text(section, QStringLiteral("Desc"), event.title);
    if constexpr (IO::kReading) {
        // Blanks at the end never count; an empty title is shown under a name.
        while (!event.title.isEmpty() && event.title.back() == QLatin1Char(' '))
            event.title.chop(1);
        if (event.title.isEmpty())
            event.title = QStringLiteral("No Name");
    }
    io.Flag(section, QStringLiteral("HasT"), event.hasTime);
    io.Int(section, QStringLiteral("HasTH"), event.hour);
    io.Int(section, QStringLiteral("HasTM"), event.minute);
    io.Flag(section, QStringLiteral("HasD"), event.hasDuration);
    io.Int(section, QStringLiteral("HasDM"), event.duration);
    io.Flag(section, QStringLiteral("SHARELP"), event.share);
    io.Int(section, QStringLiteral("FRECN"), event.form);

    int values = int(event.fieldValues.size());
    if constexpr (IO::kReading) {
        // The shown form's captions, and any value stored beyond them (a
        // form deleted or shortened since): nothing the teacher wrote is
        // dropped by the next save.
        const int formCount = int(forms->size());
        // `forms` must be non-null and hold form 0 here. For example, if the shown form has 11
        // captions and the file has FREC12 and FREC14 but no FREC13, values stops at 12 and FREC14
        // is not read.
        values = int((*forms)[size_t(event.ShownForm(formCount))].captions.size());
        while (values < kMaxCaptions && io.Has(section, Numbered("FREC", values + 1)))
            ++values;
        event.fieldValues = QStringList(values, QString());
    }
    // Keys are 1-based, so FREC1 goes to fieldValues[0].
    for (int j = 1; j <= values; ++j)
        io.Escaped(section, Numbered("FREC", j), event.fieldValues[j - 1]);
}

template <class IO, class Plan> void VisitPlan(IO& io, Plan& plan, const std::vector<FieldData>* forms)
{
    int count = int(plan.events.size());
    if constexpr (IO::kReading)
        io.Count(kLesson, QStringLiteral("NumL"), count, std::min(kMaxEvents, io.Room()));
    else
        io.Count(kLesson, QStringLiteral("NumL"), count, kMaxEvents);
    io.Text(kLesson, QStringLiteral("CNAME"), plan.className);
    // A plan file without LNAME reads with the same name a new plan has.
    io.Text(kLesson, QStringLiteral("LNAME"), plan.name, QStringLiteral("LESSONNONAME"));
    if constexpr (IO::kReading)
        plan.events.assign(size_t(count), EventData{});
    for (int i = 1; i <= count; ++i)
        VisitEvent(io, kLesson + QString::number(i), plan.events[size_t(i - 1)], forms);
}

template <class IO, class Form> void VisitForm(IO& io, const QString& section, Form& form)
{
    io.Text(section, QStringLiteral("FNAME"), form.name, QStringLiteral("No Name"));
    int captions = int(form.captions.size());
    io.Count(section, QStringLiteral("NITEMS"), captions, kMaxCaptions);
    if constexpr (IO::kReading)
        form.captions = QStringList(captions, QString());
    for (int j = 1; j <= captions; ++j)
        io.Text(section, Numbered("CAP", j), form.captions[j - 1]);
}

} // namespace

void ReadLessonPlan(LessonPlan& plan, const TMemIniFile2& store, const std::vector<FieldData>& forms)
{
    Reader reader(store);
    VisitPlan(reader, plan, &forms);
}

void WriteLessonPlan(const LessonPlan& plan, TMemIniFile2& store)
{
    store.Clear();
    Writer writer(store);
    VisitPlan(writer, plan, nullptr);
}

std::vector<FieldData> ReadLessonForms(const TMemIniFile2& store)
{
    Reader reader(store);
    int count = 0;
    // NumF counts form 0 too, as Forms1, so reading starts at Forms2. NumF = 3 gives the built-in
    // form plus Forms2 and Forms3, and NumF of 0 or 1 gives the built-in form alone.
    reader.Count(kForms, QStringLiteral("NumF"), count, kMaxForms);
    std::vector<FieldData> forms{DefaultLessonForm()};
    for (int k = 2; k <= count; ++k) {
        FieldData form;
        VisitForm(reader, kForms + QString::number(k), form);
        forms.push_back(std::move(form));
    }
    return forms;
}

void WriteLessonForms(const std::vector<FieldData>& forms, TMemIniFile2& store)
{
    store.Clear();
    Writer writer(store);
    // forms[0] is written as Forms1, the section the reader skips.
    writer.Count(kForms, QStringLiteral("NumF"), int(forms.size()), kMaxForms);
    for (size_t k = 0; k < forms.size(); ++k)
        VisitForm(writer, kForms + QString::number(k + 1), forms[k]);
}
