/*
 * Defines the lesson-event dialog and a helper that strips active HTML from imported lesson text.
 * The dialog copies the event and its field values. It builds the title, share, time and duration
 * controls, and one rich-text editor for each caption of the chosen description form. Field texts
 * live in m_values, and SyncValues pulls them from the editors before any rebuild, so changing or
 * editing forms keeps what was typed. OK, Delete and Cancel set the outcome and close. Event()
 * reads the controls back into a copy of the original event.
 */
#include "ui/lessons/eventeditor.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "lessons/eventorder.h"
#include "richtext/richtext.h"
#include "richtext/spellchecker.h"
#include "ui/lessons/lessoncalendar.h"
#include "ui/richtext/richtexteditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The largest duration in minutes. The duration list runs from 0 to 800 with one entry per minute,
// so an entry's index equals its minutes.
constexpr int kMaxDuration = 800;

QString HourText(int hour)
{
    // Maps 0 to 23 onto a 12-hour clock: 0 gives "12 am", 11 gives "11 am", 12 gives "12 pm" and
    // 13 gives "1 pm".
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(shown) + (hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
}

} // namespace

QString InertLessonHtml(const QString& html)
{
    QString text = html;
    // Removes whole blocks from an opening tag to a closing tag of the same name, which the
    // backreference \1 enforces. The lazy match ends each block at its first such close, and
    // DotMatchesEverything lets a block span lines.
    static const QRegularExpression blocks(
        QStringLiteral("<(script|style|iframe|object|embed|applet|noscript)\\b.*?</\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    text.remove(blocks);
    // A second pass removes any remaining single tags with these names, including an unclosed
    // opening script tag. Only the tag itself goes; any text after it stays.
    static const QRegularExpression single(
        QStringLiteral("<(img|script|iframe|object|embed|link|meta|base|input|image)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    text.remove(single);
    return text;
}

TLessonEventEditor::TLessonEventEditor(AppContext& context, const std::vector<FieldData>& forms,
                                       const EventData& event, bool isNew, const QString& siteName,
                                       QWidget* parent)
    : QDialog(parent), m_context(context), m_forms(forms), m_event(event), m_isNew(isNew),
      m_values(event.fieldValues)
{
    setWindowTitle(QStringLiteral("Lesson Planner: Edit Event"));
    BuildWindow(siteName);
    m_title->setText(event.title);
    m_share->setChecked(event.share);
    (event.hasTime ? m_timeAt : m_noTime)->setChecked(true);
    // The list indexes equal the hours and minutes because both lists start at 0. Clamping keeps a
    // stored value that is out of range on a valid entry.
    m_hour->setCurrentIndex(std::clamp(event.hour, 0, 23));
    m_minute->setCurrentIndex(std::clamp(event.minute, 0, 59));
    (event.hasDuration ? m_maxTime : m_noLimit)->setChecked(true);
    m_duration->setCurrentIndex(std::clamp(event.duration, 0, kMaxDuration));
    // The combo must hold the forms before its index is set. m_shownForm must be set before
    // BuildFields, which indexes m_forms with it.
    FillForms();
    m_shownForm = event.ShownForm(int(forms.size()));
    m_form->setCurrentIndex(m_shownForm);
    BuildFields(m_values);
    UpdateTimeControls();
    resize(640, 680);
}

void TLessonEventEditor::BuildWindow(const QString& siteName)
{
    auto* layout = new QVBoxLayout(this);
    m_heading = new QLabel(m_isNew ? QStringLiteral("New Event") : QStringLiteral("Edit Event"));
    QFont headingFont = m_heading->font();
    headingFont.setPointSize(14);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_heading->setStyleSheet(m_isNew ? QStringLiteral("color: rgb(128, 0, 0)")
                                     : QStringLiteral("color: rgb(0, 128, 0)"));
    auto* top = new QHBoxLayout;
    top->addWidget(m_heading);
    top->addStretch();
    top->addWidget(new QLabel(LessonCalendar::EditorDateLine(m_event.Date())));
    layout->addLayout(top);

    auto* form = new QFormLayout;
    m_title = new QLineEdit;
    m_title->setMaxLength(250);
    form->addRow(QStringLiteral("Title"), m_title);
    layout->addLayout(form);
    const QString share =
        QStringLiteral("If this is a Lesson Plan, check the box to automatically share your "
                       "plan with other educators");
    // Without a site name the sentence simply ends; with one, it names the site.
    m_share = new QCheckBox(siteName.isEmpty() ? share + QLatin1Char('.')
                                               : share + QStringLiteral(" on ") + siteName);
    layout->addWidget(m_share);

    auto* time = new QHBoxLayout;
    time->addWidget(new QLabel(QStringLiteral(" Scheduled At: ")));
    m_noTime = new QRadioButton(QStringLiteral("No Time"));
    m_timeAt = new QRadioButton(QStringLiteral("Time At:"));
    auto* timeGroup = new QButtonGroup(this);
    timeGroup->addButton(m_noTime);
    timeGroup->addButton(m_timeAt);
    m_hour = new QComboBox;
    for (int hour = 0; hour < 24; ++hour)
        m_hour->addItem(HourText(hour));
    m_minute = new QComboBox;
    for (int minute = 0; minute < 60; ++minute)
        m_minute->addItem(QString::number(minute) + QStringLiteral(" mins"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_noTime, m_timeAt, m_hour, m_minute})
        time->addWidget(w);
    time->addSpacing(16);
    time->addWidget(new QLabel(QStringLiteral(" Duration: ")));
    m_noLimit = new QRadioButton(QStringLiteral("No Limit"));
    m_maxTime = new QRadioButton(QStringLiteral("Max Time:"));
    auto* durationGroup = new QButtonGroup(this);
    durationGroup->addButton(m_noLimit);
    durationGroup->addButton(m_maxTime);
    m_duration = new QComboBox;
    for (int minutes = 0; minutes <= kMaxDuration; ++minutes)
        m_duration->addItem(QString::number(minutes) + QStringLiteral(" minutes"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_noLimit, m_maxTime, m_duration})
        time->addWidget(w);
    time->addStretch();
    layout->addLayout(time);
    // Any toggle of the four radio buttons re-evaluates which time and duration controls are
    // enabled.
    for (QRadioButton* button : {m_noTime, m_timeAt, m_noLimit, m_maxTime})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateTimeControls(); });

    auto* fieldsHeading = new QLabel(QStringLiteral("Description Fields"));
    fieldsHeading->setStyleSheet(QStringLiteral("font-weight: bold"));
    layout->addWidget(fieldsHeading);
    auto* formRow = new QHBoxLayout;
    formRow->addWidget(new QLabel(QStringLiteral("Select Description Form:")));
    m_form = new QComboBox;
    formRow->addWidget(m_form, 1);
    m_editFormsButton = new QPushButton(QStringLiteral("Edit Forms"));
    formRow->addWidget(m_editFormsButton);
    layout->addLayout(formRow);
    // activated fires only when the user picks an item, not when code calls setCurrentIndex. The
    // typed texts are saved first, so the new form's fields take them over by position.
    connect(m_form, &QComboBox::activated, this, [this](int chosen) {
        SyncValues();
        m_shownForm = chosen;
        BuildFields(m_values);
    });
    connect(m_editFormsButton, &QPushButton::clicked, this, [this] { EditForms(); });

    m_fieldArea = new QScrollArea;
    m_fieldArea->setWidgetResizable(true);
    layout->addWidget(m_fieldArea, 1);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"));
    m_ok->setDefault(true);
    m_delete = new QPushButton(QStringLiteral("Delete This Event"));
    // Only an existing event can be deleted, so the button is hidden for a new one.
    m_delete->setVisible(!m_isNew);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"));
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // OK and Delete go through their own handlers, which set the outcome before closing.
    connect(m_ok, &QPushButton::clicked, this, [this] { Store(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TLessonEventEditor::FillForms()
{
    m_form->clear();
    for (const FieldData& form : m_forms)
        m_form->addItem(form.name);
}

void TLessonEventEditor::BuildFields(const QStringList& texts)
{
    // A new panel replaces the old one in the scroll area, which deletes the old panel and its
    // editors. m_fields is cleared so it holds only the editors made here.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    m_fields.clear();
    // m_shownForm must be a valid index into m_forms.
    const QStringList captions = m_forms[size_t(m_shownForm)].captions;
    SpellChecker* checker = &SpellChecker::ForContext(m_context);
    for (int i = 0; i < captions.size(); ++i) {
        auto* caption = new QLabel(captions[i]);
        QFont font = caption->font();
        font.setPointSize(10);
        font.setBold(true);
        caption->setFont(font);
        layout->addWidget(caption);
        auto* editor = new RichTextEditor(checker);
        // Texts match captions by position. A missing text starts the editor empty, and texts
        // beyond the captions are left untouched in m_values.
        editor->SetText(i < texts.size() ? texts[i] : QString());
        // One field gets the whole height; several share it equally.
        editor->Edit()->setMinimumHeight(captions.size() == 1 ? 320 : 120);
        layout->addWidget(editor, 1);
        // Only the box being edited shows its tool bar.
        editor->ToolBar()->setVisible(i == 0);
        // The dialog filters each editor's events so it can swap tool bars when focus moves.
        editor->Edit()->installEventFilter(this);
        m_fields.push_back(editor);
    }
    m_fieldArea->setWidget(panel);
}

bool TLessonEventEditor::eventFilter(QObject* watched, QEvent* event)
{
    // When an editor gains focus, its tool bar is shown and every other editor's tool bar is
    // hidden.
    if (event->type() == QEvent::FocusIn)
        for (RichTextEditor* editor : m_fields)
            editor->ToolBar()->setVisible(editor->Edit() == watched);
    return QDialog::eventFilter(watched, event);
}

void TLessonEventEditor::SyncValues() const
{
    // m_values grows to cover every shown field, then those slots are overwritten with each
    // editor's RTF.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        while (m_values.size() <= int(i))
            m_values << QString();
        m_values[int(i)] = m_fields[i]->Rtf();
    }
    // Empty values past the shown fields carry nothing worth keeping.
    while (m_values.size() > int(m_fields.size()) && m_values.last().isEmpty())
        m_values.removeLast();
}

void TLessonEventEditor::UpdateTimeControls()
{
    // The duration controls follow the time choice. Both duration buttons are enabled only when a
    // time is set, and the duration list only when Max Time is also chosen.
    const bool timed = m_timeAt->isChecked();
    m_hour->setEnabled(timed);
    m_minute->setEnabled(timed);
    m_noLimit->setEnabled(timed);
    m_maxTime->setEnabled(timed);
    m_duration->setEnabled(timed && m_maxTime->isChecked());
}

void TLessonEventEditor::ShowImported(int form, const QString& html)
{
    FillForms();
    // The requested form index is clamped to the first or last form.
    m_shownForm = std::clamp(form, 0, int(m_forms.size()) - 1);
    m_form->setCurrentIndex(m_shownForm);
    // The fields start empty, and the imported HTML goes into the first one after active content
    // is stripped.
    BuildFields({});
    if (!m_fields.empty())
        RichText::LoadHtml(*m_fields.front()->Edit()->document(), InertLessonHtml(html));
}

EventData TLessonEventEditor::Event() const
{
    EventData event = m_event;
    QString title = TrimTrailingSpaces(m_title->text());
    // TrimTrailingSpaces runs first, so a blank title, or one of spaces only, is stored as "No
    // Name".
    event.title = title.isEmpty() ? QStringLiteral("No Name") : title;
    event.share = m_share->isChecked();
    event.hasTime = m_timeAt->isChecked();
    // The list indexes are stored directly: hour 0 to 23, minute 0 to 59, duration 0 to 800.
    event.hour = m_hour->currentIndex();
    event.minute = m_minute->currentIndex();
    event.hasDuration = m_maxTime->isChecked();
    event.duration = m_duration->currentIndex();
    // An event whose stored form is gone keeps that index until the
    // teacher picks a form.
    if (m_shownForm != event.ShownForm(int(m_forms.size())))
        event.form = m_shownForm;
    // The editors' current texts are pulled into m_values before being copied out.
    SyncValues();
    event.fieldValues = m_values;
    return event;
}

void TLessonEventEditor::Store()
{
    m_outcome = Outcome::Stored;
    // m_closing makes a later reject skip the cancel confirmation.
    m_closing = true;
    accept();
}

void TLessonEventEditor::Delete()
{
    // Nothing changes unless the user confirms the deletion.
    if (!m_context.GetPrompter().AskYesNoDefaultNo(
            QStringLiteral("Are you sure you want to delete this event?")))
        return;
    m_outcome = Outcome::Deleted;
    m_closing = true;
    accept();
}

void TLessonEventEditor::reject()
{
    // Escape, closing the window and the Cancel button all come through reject. Unless the dialog
    // is already closing, the user must confirm before anything is discarded.
    if (!m_closing && !m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        return;
    m_outcome = Outcome::Cancelled;
    QDialog::reject();
}

void TLessonEventEditor::EditForms()
{
    // Without an edit-forms callback, the button does nothing.
    if (!m_editForms)
        return;
    // The typed texts and the shown form's name are saved before the callback runs. Afterwards the
    // list is refilled and the form is found again by name, falling back to index 0 when no form
    // has that name.
    SyncValues();
    const QString shown = m_forms[size_t(m_shownForm)].name;
    m_editForms();
    FillForms();
    m_shownForm = 0;
    for (size_t i = 0; i < m_forms.size(); ++i)
        if (m_forms[i].name == shown) {
            m_shownForm = int(i);
            break;
        }
    m_form->setCurrentIndex(m_shownForm);
    BuildFields(m_values);
}
