/*
 * Test helpers for the lesson planner. FillEditor copies an EventEntry into an event editor's
 * widgets. PlannerDesk copies the Lesson Plan report into the data folder and builds one planner
 * window whose dialogs go through a runner; the runner counts each dialog and hands an event
 * editor or forms dialog to whichever callback the test has set. Add sets onEditor before calling
 * AddEvent, so the editor the planner opens is filled and confirmed with OK. DayTitles then reads
 * back the titles the plan holds for one date.
 */
#pragma once

#include "../uitestsupport.h"
#include "core/fileioobj.h"
#include "lessons/lessondocument.h"
#include "reports/reportdocument.h"
#include "ui/lessons/eventeditor.h"
#include "ui/lessons/formseditor.h"
#include "ui/lessons/lessonsform.h"
#include "ui/richtext/richtexteditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

// What the teacher enters in the event editor.
struct EventEntry
{
    QString title;
    int hour = -1; // -1: "No Time"
    int minute = 0;
    int duration = -1; // -1: "No Limit"
    QStringList fields;
    bool share = false;
};

inline void FillEditor(TLessonEventEditor& editor, const EventEntry& entry)
{
    editor.TitleField()->setText(entry.title);
    editor.ShareBox()->setChecked(entry.share);
    // A negative hour selects "No Time" and leaves the time lists alone, so minute and duration
    // are ignored in that case.
    if (entry.hour < 0) {
        editor.NoTime()->setChecked(true);
    } else {
        editor.TimeAt()->setChecked(true);
        // Hour and minute are used directly as combo indexes, not looked up as values in the
        // lists.
        editor.HourList()->setCurrentIndex(entry.hour);
        editor.MinuteList()->setCurrentIndex(entry.minute);
        // A negative duration leaves the limit option as the editor had it, which the struct calls
        // "No Limit".
        if (entry.duration >= 0) {
            editor.MaxTime()->setChecked(true);
            editor.DurationList()->setCurrentIndex(entry.duration);
        }
    }
    // Texts beyond the editor's field count are dropped, and fields with no text are left
    // untouched.
    for (int i = 0; i < entry.fields.size() && i < int(editor.FieldEditors().size()); ++i)
        editor.FieldEditors()[size_t(i)]->SetText(entry.fields[i]);
}

// A started data folder with the sample "Lesson Plan" report catalogued
// and one planner window whose dialogs the test answers.
struct PlannerDesk : UiTestFolder
{
    std::unique_ptr<TLessons> planner;
    std::function<void(TLessonEventEditor&)> onEditor;
    std::function<void(TLessonForms&)> onForms;
    int dialogs = 0;

    PlannerDesk()
    {
        const QString report = Ctx().Catalogue(Category::Reports).Folder() + QStringLiteral("/LESSONPL.RPT");
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(report);
        EXPECT_TRUE(QFile::copy(QStringLiteral(MW_TEST_DATA_DIR "/../../data/REPORTS/LESSONPL.RPT"), report));
        // The report is catalogued only when FindReport returns below 1, so a folder that already
        // lists it gets no second entry.
        if (FindReport(Ctx(), kLessonPlanReportName) < 1)
            Catalogue(Category::Reports, CatalogueEntry{report, kLessonPlanReportName, {}});
        planner = std::make_unique<TLessons>(Ctx());
        // The unique_ptr owns the window, so closing it must not also delete it.
        planner->setAttribute(Qt::WA_DeleteOnClose, false);
        // Whatever result the callback leaves (for example, by clicking OK) is returned as the
        // dialog's outcome; dialogs with no matching callback return their result unchanged.
        planner->SetDialogRunner([this](QDialog& dialog) {
            ++dialogs;
            if (auto* editor = qobject_cast<TLessonEventEditor*>(&dialog); editor && onEditor)
                onEditor(*editor);
            else if (auto* forms = qobject_cast<TLessonForms*>(&dialog); forms && onForms)
                onForms(*forms);
            return dialog.result();
        });
    }

    // Adds an event through the editor and its OK button.
    void Add(const QDate& date, const EventEntry& entry)
    {
        // The entry is captured by value, so the callback stays valid after Add returns; it also
        // stays set for any later editor dialog.
        onEditor = [entry](TLessonEventEditor& editor) {
            FillEditor(editor, entry);
            editor.OkButton()->click();
        };
        planner->AddEvent(date);
    }

    QStringList DayTitles(const QDate& date) const
    {
        QStringList titles;
        for (const EventData& event : planner->Document().Plan().events)
            if (event.Date() == date)
                titles << event.title;
        return titles;
    }
};
