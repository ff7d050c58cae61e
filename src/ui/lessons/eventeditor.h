#pragma once

#include "lessons/lessontypes.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <vector>

class AppContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class RichTextEditor;

// The event editor: title, sharing, time and duration, and the rich-text
// fields of the chosen lesson form. The forms belong to the planner, which
// also runs the forms editor when asked.
class TLessonEventEditor : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome { Cancelled, Stored, Deleted };

    // `isNew` decides the heading and whether the event can be deleted.
    TLessonEventEditor(AppContext& context, const std::vector<FieldData>& forms, const EventData& event,
                       bool isNew, const QString& siteName, QWidget* parent = nullptr);

    void SetFormsEditor(std::function<void()> editForms) { m_editForms = std::move(editForms); }

    // Chooses the form and shows `html` as the text of its first field (a
    // lesson brought in from outside; never run, never fetching pictures).
    void ShowImported(int form, const QString& html);

    // The event as the controls hold it.
    EventData Event() const;
    Outcome Result() const { return m_outcome; }

    // Controls, for the planner's tests.
    QLineEdit* TitleField() const { return m_title; }
    QCheckBox* ShareBox() const { return m_share; }
    QRadioButton* TimeAt() const { return m_timeAt; }
    QRadioButton* NoTime() const { return m_noTime; }
    QComboBox* HourList() const { return m_hour; }
    QComboBox* MinuteList() const { return m_minute; }
    QRadioButton* MaxTime() const { return m_maxTime; }
    QComboBox* DurationList() const { return m_duration; }
    QComboBox* FormList() const { return m_form; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* EditFormsButton() const { return m_editFormsButton; }
    const std::vector<RichTextEditor*>& FieldEditors() const { return m_fields; }
    QLabel* Heading() const { return m_heading; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow(const QString& siteName);
    void FillForms();
    void BuildFields(const QStringList& texts);
    void SyncValues() const;
    void UpdateTimeControls();
    void Store();
    void Delete();
    void EditForms();

    AppContext& m_context;
    const std::vector<FieldData>& m_forms;
    EventData m_event;
    bool m_isNew;
    Outcome m_outcome = Outcome::Cancelled;
    std::function<void()> m_editForms;
    // Every value of the event: the shown form's fields come first, values
    // beyond its captions ride along untouched.
    mutable QStringList m_values;
    int m_shownForm = 0;
    bool m_closing = false;

    QLabel* m_heading = nullptr;
    QLineEdit* m_title = nullptr;
    QCheckBox* m_share = nullptr;
    QRadioButton* m_noTime = nullptr;
    QRadioButton* m_timeAt = nullptr;
    QComboBox* m_hour = nullptr;
    QComboBox* m_minute = nullptr;
    QRadioButton* m_noLimit = nullptr;
    QRadioButton* m_maxTime = nullptr;
    QComboBox* m_duration = nullptr;
    QComboBox* m_form = nullptr;
    QScrollArea* m_fieldArea = nullptr;
    std::vector<RichTextEditor*> m_fields;
    QPushButton* m_ok = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_editFormsButton = nullptr;
};

// The text of an outside page made safe to show: scripts, styles, frames,
// objects and pictures removed, so showing it runs and fetches nothing.
QString InertLessonHtml(const QString& html);
