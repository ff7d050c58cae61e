// The planner window driven through its controls: events added, edited and
// deleted through the event editor, the views' lines and mouse, keyboard
// navigation, the forms editor, and closing that saves without asking.

#include "plannertestsupport.h"

#include "core/inidocument.h"
#include "gradebook/classfile.h"
#include "lessons/lessonfile.h"
#include "richtext/richtext.h"
#include "ui/lessons/calendarviews.h"
#include "ui/lessons/lessoncommands.h"
#include "ui/richtext/richtexteditor.h"

#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDate kMonday(2026, 9, 14);

// Keeps the views' line order, which is the drawn order.
QStringList LineTexts(const std::vector<DisplayedEvent>& lines)
{
    QStringList texts;
    for (const DisplayedEvent& line : lines)
        texts << line.text;
    return texts;
}

// Paints the window so that the views record their lines.
void Paint(TLessons& planner)
{
    planner.show();
    planner.grab();
}

// Returns a pointer to the first line whose text matches exactly, or null. The pointer is into the
// vector passed in.
const DisplayedEvent* LineOf(const std::vector<DisplayedEvent>& lines, const QString& text)
{
    for (const DisplayedEvent& line : lines)
        if (line.text == text)
            return &line;
    return nullptr;
}

TEST(LessonPlanner, AddsEditsAndDeletesEventsAndSavesOnClose)
{
    PlannerDesk desk;
    TLessons& planner = *desk.planner;
    planner.NameField()->setText(QStringLiteral("Science 7"));
    // setText does not emit textEdited, so the signal is emitted by hand to run the planner's
    // reaction to a user edit.
    planner.NameField()->textEdited(QStringLiteral("Science 7"));
    // Entered in mixed order: timed, untimed, timed earlier, untimed.
    desk.Add(kMonday, {QStringLiteral("Fractions"), 9, 30, 45, {QStringLiteral("Halves and quarters")}});
    desk.Add(kMonday, {QStringLiteral("Reading"), -1});
    desk.Add(kMonday, {QStringLiteral("Lab"), 8, 0});
    desk.Add(kMonday, {QStringLiteral("Quiet time"), -1});
    // Untimed first, then by time, wherever they were entered.
    EXPECT_EQ(desk.DayTitles(kMonday), QStringList({"Reading", "Quiet time", "Lab", "Fractions"}));

    Paint(planner);
    // After painting, both views list the day's events in the stored order.
    EXPECT_EQ(LineTexts(planner.Day()->Lines()), QStringList({"Reading", "Quiet time", "Lab", "Fractions"}));
    EXPECT_EQ(LineTexts(planner.Month()->Lines()),
              QStringList({"Reading", "Quiet time", "Lab", "Fractions"}));

    // A click on a title in the day view opens that event.
    desk.onEditor = [](TLessonEventEditor& editor) {
        EXPECT_EQ(editor.Heading()->text(), QStringLiteral("Edit Event"));
        EXPECT_EQ(editor.TitleField()->text(), QStringLiteral("Lab"));
        EXPECT_TRUE(editor.HourList()->isEnabled());
        EXPECT_FALSE(editor.DurationList()->isEnabled());
        // The trailing spaces are dropped on storing, as the titles checked below show "Lab
        // safety".
        editor.TitleField()->setText(QStringLiteral("Lab safety   "));
        // Index 10 gives hour 10, as checked after reopening, which moves the event after
        // Fractions at 9:30.
        editor.HourList()->setCurrentIndex(10);
        editor.OkButton()->click();
    };
    const DisplayedEvent* lab = LineOf(planner.Day()->Lines(), QStringLiteral("Lab"));
    ASSERT_NE(lab, nullptr);
    // Clicks the middle of the rectangle the day view recorded for "Lab".
    QTest::mouseClick(planner.Day(), Qt::LeftButton, {}, lab->rect.center());
    EXPECT_EQ(desk.DayTitles(kMonday), QStringList({"Reading", "Quiet time", "Fractions", "Lab safety"}));

    // Deleting asks first; No keeps the event.
    desk.onEditor = [](TLessonEventEditor& editor) {
        ASSERT_FALSE(editor.DeleteButton()->isHidden());
        // The prompter's first answer is No, so this press leaves the editor open with the result
        // Cancelled. The second press gets Yes and deletes.
        editor.DeleteButton()->click();
        EXPECT_EQ(editor.Result(), TLessonEventEditor::Outcome::Cancelled);
        editor.DeleteButton()->click();
    };
    desk.prompter.ThenNo().ThenYes();
    // Index 1 in the sorted day is "Quiet time", the event that disappears.
    planner.EditEvent(1);
    EXPECT_EQ(desk.DayTitles(kMonday), QStringList({"Reading", "Fractions", "Lab safety"}));
    EXPECT_EQ(desk.prompter.Questions(), QStringList(2, "Are you sure you want to delete this event?"));

    desk.prompter.Clear();
    // close() must succeed without any question or message, and it saves the plan as a catalogue
    // entry.
    ASSERT_TRUE(planner.close());
    EXPECT_TRUE(desk.prompter.Texts().isEmpty()) << desk.prompter.Texts().join('|').toStdString();
    const FileIoObj& lessons = desk.Ctx().Catalogue(Category::Lessons);
    ASSERT_EQ(lessons.Count(), 1);
    // The catalogue entry takes the plan's name field.
    EXPECT_EQ(lessons.GetEntry(1).name, QStringLiteral("Science 7"));

    // Reopened, the plan is as entered.
    ASSERT_TRUE(planner.OpenPlan(lessons.GetEntry(1).fileName));
    const std::vector<EventData>& events = planner.Document().Plan().events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].title, QStringLiteral("Fractions"));
    EXPECT_TRUE(events[1].hasTime && events[1].hasDuration);
    EXPECT_EQ(std::tuple(events[1].hour, events[1].minute, events[1].duration), std::tuple(9, 30, 45));
    // Only one value was typed, yet the stored list has one entry per default-form caption.
    EXPECT_EQ(events[1].fieldValues.size(), DefaultLessonForm().captions.size());
    EXPECT_TRUE(events[1].fieldValues[0].contains(QStringLiteral("Halves and quarters")));
    EXPECT_EQ(events[2].title, QStringLiteral("Lab safety"));
    EXPECT_EQ(events[2].hour, 10);
    EXPECT_EQ(planner.NameField()->text(), QStringLiteral("Science 7"));
}

TEST(LessonPlanner, CancellingTheEditorAsksAndKeepsThePlan)
{
    PlannerDesk desk;
    desk.onEditor = [](TLessonEventEditor& editor) {
        bool finished = false;
        // Records whether the dialog ended. After a No to the cancel question it stays open, and
        // OK then stores "Draft".
        QObject::connect(&editor, &QDialog::finished, [&finished] { finished = true; });
        editor.TitleField()->setText(QStringLiteral("Draft"));
        editor.CancelButton()->click();
        // Still open after No: OK stores.
        if (!finished)
            editor.OkButton()->click();
    };
    desk.prompter.ThenNo();
    desk.planner->AddEvent(kMonday);
    EXPECT_EQ(desk.DayTitles(kMonday), QStringList{"Draft"});
    desk.prompter.ThenYes();
    desk.planner->AddEvent(kMonday);
    // The second add was cancelled with Yes, so nothing was added.
    EXPECT_EQ(desk.DayTitles(kMonday), QStringList{"Draft"});
    EXPECT_EQ(desk.prompter.Questions(), QStringList(2, "Are you sure you want to cancel?"));
}

TEST(LessonPlanner, EditorShowsTheFormAndKeepsValuesOfAMissingForm)
{
    PlannerDesk desk;
    // Copies the forms file and a plan file from the test data into the desk's folders before
    // opening the plan.
    desk.WriteFile(QStringLiteral("FDATA.TST"), [] {
        QFile file(QStringLiteral(MW_TEST_DATA_DIR "/lessons/FDATA.TST"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    const QString path = desk.WriteFile(QStringLiteral("LESSONS/BIO.LSN"), [] {
        QFile file(QStringLiteral(MW_TEST_DATA_DIR "/lessons/original.LSN"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    TLessons& planner = *desk.planner;
    ASSERT_TRUE(planner.OpenPlan(path));
    const std::vector<EventData>& events = planner.Document().Plan().events;
    // Finds the event that uses form 7. The copied forms file has fewer forms, so form 7 cannot be
    // found.
    int missing = -1;
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].form == 7)
            missing = int(i);
    ASSERT_GE(missing, 0);
    const QStringList before = events[size_t(missing)].fieldValues;
    ASSERT_GT(before.size(), DefaultLessonForm().captions.size());

    desk.onEditor = [](TLessonEventEditor& editor) {
        // The editor falls back to form 0 and shows only as many field editors as the default form
        // has captions.
        EXPECT_EQ(editor.FormList()->currentIndex(), 0);
        EXPECT_EQ(int(editor.FieldEditors().size()), int(DefaultLessonForm().captions.size()));
        EXPECT_EQ(editor.FieldEditors()[0]->PlainText(), QStringLiteral("Overview text"));
        editor.TitleField()->setText(QStringLiteral("Renamed"));
        editor.OkButton()->click();
    };
    planner.EditEvent(missing);
    ASSERT_TRUE(planner.SavePlan());

    LessonDocument reread;
    ASSERT_TRUE(reread.Load(desk.Ctx(), path).Ok());
    const auto it = std::find_if(reread.Plan().events.begin(), reread.Plan().events.end(),
                                 [](const EventData& e) { return e.title == QLatin1String("Renamed"); });
    ASSERT_NE(it, reread.Plan().events.end());
    // Saving kept form number 7 and every stored value, including those past the shown fields.
    // Value 1 is still the untouched text.
    EXPECT_EQ(it->form, 7);
    ASSERT_EQ(it->fieldValues.size(), before.size());
    EXPECT_EQ(it->fieldValues.last(), before.last());
    EXPECT_EQ(RichText::ToPlainText(it->fieldValues[1]).trimmed(), QStringLiteral("Goals text"));
}

TEST(LessonPlanner, MonthViewSelectsAddsAndSendsOverflowToTheDayView)
{
    PlannerDesk desk;
    TLessons& planner = *desk.planner;
    planner.SelectDay(kMonday);
    for (int i = 1; i <= 9; ++i)
        desk.Add(kMonday, {QStringLiteral("Lesson %1").arg(i), -1});
    // A fixed window size fixes the month cell height, so fewer than ten lines fit and the last
    // one reads "More...".
    planner.resize(900, 620);
    Paint(planner);
    MonthView& month = *planner.Month();
    const QStringList lines = LineTexts(month.Lines());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_LT(lines.size(), 10);
    EXPECT_EQ(lines.last(), QStringLiteral("More..."));
    // The day view lists them all.
    EXPECT_EQ(planner.Day()->Lines().size(), 9u);

    // Pressing "More..." only points to the day view. No editor opens.
    QTest::mouseClick(&month, Qt::LeftButton, {}, month.Lines().back().rect.center());
    EXPECT_EQ(desk.prompter.Messages(),
              QStringList{"Please use the day frame on the right side of this screen to edit other events."});

    // A day that is not selected is selected by a press; a second press
    // adds an event on it.
    const QRect tuesday = LessonCalendar::DayCell(month.rect(), 9, 2026, kMonday.addDays(1));
    QTest::mouseClick(&month, Qt::LeftButton, {}, tuesday.bottomRight() - QPoint(6, 6));
    EXPECT_EQ(planner.SelectedDay(), kMonday.addDays(1));
    // Still nine, the number of events added above: neither the More... press nor the selecting
    // press opened an editor.
    EXPECT_EQ(desk.dialogs, 9);
    desk.onEditor = [](TLessonEventEditor& editor) {
        EXPECT_EQ(editor.Heading()->text(), QStringLiteral("New Event"));
        FillEditor(editor, {QStringLiteral("Tuesday talk"), -1});
        editor.OkButton()->click();
    };
    QTest::mouseClick(&month, Qt::LeftButton, {}, tuesday.bottomRight() - QPoint(6, 6));
    EXPECT_EQ(desk.DayTitles(kMonday.addDays(1)), QStringList{"Tuesday talk"});
}

TEST(LessonPlanner, KeyboardMovesTheDayAndTheMonth)
{
    PlannerDesk desk;
    TLessons& planner = *desk.planner;
    // The 30th is the last day of September, so the first step right crosses into October.
    planner.SelectDay(QDate(2026, 9, 30));
    struct Step
    {
        Qt::Key key;
        QDate expected;
    };
    // Left and Right move one day, Up and Down seven days, PageUp and PageDown one month, on the
    // same day number.
    const Step steps[] = {
        {Qt::Key_Right, QDate(2026, 10, 1)},     {Qt::Key_Left, QDate(2026, 9, 30)},
        {Qt::Key_Up, QDate(2026, 9, 23)},        {Qt::Key_Down, QDate(2026, 9, 30)},
        {Qt::Key_PageDown, QDate(2026, 10, 30)}, {Qt::Key_PageUp, QDate(2026, 9, 30)},
    };
    for (const Step& step : steps) {
        QTest::keyClick(planner.Month(), step.key);
        EXPECT_EQ(planner.SelectedDay(), step.expected) << step.key;
        // The month list is indexed from zero and follows the selection into the next month.
        EXPECT_EQ(planner.MonthList()->currentIndex() + 1, step.expected.month());
    }
    desk.onEditor = [](TLessonEventEditor& editor) {
        FillEditor(editor, {QStringLiteral("By keyboard"), -1});
        editor.OkButton()->click();
    };
    // Return on a day without events opens a new event. Enter on the same day then opens the event
    // just added, as the title check shows.
    QTest::keyClick(planner.Month(), Qt::Key_Return);
    EXPECT_EQ(desk.DayTitles(QDate(2026, 9, 30)), QStringList{"By keyboard"});
    desk.onEditor = [](TLessonEventEditor& editor) {
        EXPECT_EQ(editor.TitleField()->text(), QStringLiteral("By keyboard"));
        editor.OkButton()->click();
    };
    QTest::keyClick(planner.Month(), Qt::Key_Enter);
    EXPECT_EQ(desk.dialogs, 2);

    // The month and year lists show another month.
    planner.YearList()->setCurrentIndex(planner.YearList()->findText(QStringLiteral("2027")));
    // setCurrentIndex does not emit activated, so it is emitted by hand to run the planner's
    // handler.
    planner.YearList()->activated(planner.YearList()->currentIndex());
    EXPECT_EQ(planner.Scene().year, 2027);
    EXPECT_EQ(planner.YearList()->count(), 21);
}

TEST(LessonPlanner, HideMonthLeavesTheDayView)
{
    PlannerDesk desk;
    TLessons& planner = *desk.planner;
    planner.show();
    // After hiding, the button reads "Show Month" and brings the month view back.
    planner.Button(QStringLiteral("Hide Month"))->click();
    EXPECT_FALSE(planner.Month()->isVisible());
    EXPECT_TRUE(planner.Day()->isVisible());
    EXPECT_EQ(planner.Button(QStringLiteral("Show Month")), planner.Button(QStringLiteral("Show Month")));
    ASSERT_NE(planner.Button(QStringLiteral("Show Month")), nullptr);
    planner.Button(QStringLiteral("Show Month"))->click();
    EXPECT_TRUE(planner.Month()->isVisible());
}

TEST(LessonForms, CreatesEditsAndDeletesFormsWithTheirRules)
{
    PlannerDesk desk;
    desk.onForms = [&desk](TLessonForms& forms) {
        // Form 0 cannot be changed.
        forms.SelectForm(0);
        // Each attempt on form 0 produces one of the first two messages instead of a change.
        forms.Captions()->item(0, 0)->setText(QStringLiteral("Changed"));
        forms.DeleteForm();
        // Names are consumed in order. "Lab Sheet  " is stored trimmed. The second create's "Lab
        // Sheet" clashes, gives the third message and is asked again, getting "Field Trip".
        // "Spare" is created and then deleted after the Yes.
        desk.prompter.Then(std::optional<QString>(QStringLiteral("Lab Sheet  ")))
            .Then(std::optional<QString>(QStringLiteral("Lab Sheet")))
            .Then(std::optional<QString>(QStringLiteral("Field Trip")))
            .Then(std::optional<QString>(QStringLiteral("Spare")));
        forms.CreateForm();
        forms.CreateForm();
        EXPECT_EQ(forms.FormList()->currentText(), QStringLiteral("Field Trip"));
        forms.SelectForm(1);
        QTableWidget& grid = *forms.Captions();
        // A new form holds "Description" plus one empty row. Filling that row adds another empty
        // row, which is not stored.
        ASSERT_EQ(grid.rowCount(), 2);
        grid.item(1, 0)->setText(QStringLiteral("Materials"));
        // The extra row only appears once the queued change has been handled.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.rowCount(), 3);
        forms.CreateForm();
        desk.prompter.ThenYes();
        forms.DeleteForm();
        forms.OkButton()->click();
    };
    desk.planner->EditForms();
    EXPECT_EQ(desk.prompter.Messages(),
              QStringList(
                  {"You may not edit the default form.  Click the add button to create your own.",
                   "You may not delete the default form.",
                   "The Name, Lab Sheet, is already in use by another Form.  Please use a different name."}));
    const std::vector<FieldData>& forms = desk.planner->Document().Forms();
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0], DefaultLessonForm());
    EXPECT_EQ(forms[1], (FieldData{"Lab Sheet", {"Description", "Materials"}}));
    EXPECT_EQ(forms[2], (FieldData{"Field Trip", {"Description"}}));

    // Cancel, answered Yes, hands back nothing.
    desk.onForms = [&desk](TLessonForms& forms) {
        // "Never kept" names a new form, and Yes confirms the cancel, so the dialog hands back the
        // three forms unchanged.
        desk.prompter.Then(std::optional<QString>(QStringLiteral("Never kept"))).ThenYes();
        forms.CreateForm();
        forms.CancelButton()->click();
    };
    desk.planner->EditForms();
    EXPECT_EQ(desk.planner->Document().Forms().size(), 3u);

    // The forms file is written with the plan.
    ASSERT_TRUE(desk.planner->SavePlan());
    const TMemIniFile2 store(desk.Path(QStringLiteral("FDATA.TST")),
                             TMemIniFile2::OpenOptions{desk.Ctx().DataFolder(), false});
    // forms refers to the document's list, which must equal what is read back from FDATA.TST.
    EXPECT_EQ(ReadLessonForms(store), forms);
}

TEST(LessonPlanner, EditFormsFromTheEditorReselectsTheFormByName)
{
    PlannerDesk desk;
    desk.onForms = [&desk](TLessonForms& forms) {
        desk.prompter.Then(std::optional<QString>(QStringLiteral("Quick")));
        forms.CreateForm();
        forms.OkButton()->click();
    };
    desk.onEditor = [](TLessonEventEditor& editor) {
        // The forms dialog runs from inside the editor. On return the editor lists both forms and
        // keeps the default selected.
        editor.EditFormsButton()->click();
        EXPECT_EQ(editor.FormList()->count(), 2);
        EXPECT_EQ(editor.FormList()->currentIndex(), 0);
        editor.FormList()->setCurrentIndex(1);
        // activated is emitted by hand, as setCurrentIndex does not emit it, so the editor
        // switches to Quick's one field.
        editor.FormList()->activated(1);
        ASSERT_EQ(editor.FieldEditors().size(), 1u);
        editor.FieldEditors()[0]->SetText(QStringLiteral("Short note"));
        // An empty title is stored as "No Name".
        editor.TitleField()->setText(QString());
        editor.OkButton()->click();
    };
    desk.planner->AddEvent(kMonday);
    const EventData& event = desk.planner->Document().Plan().events.at(0);
    EXPECT_EQ(event.title, QStringLiteral("No Name"));
    EXPECT_EQ(event.form, 1);
    EXPECT_EQ(RichText::ToPlainText(event.fieldValues.value(0)).trimmed(), QStringLiteral("Short note"));
}

TEST(LessonPlanner, CommandsReachThePlannerThroughTheDispatch)
{
    UiTestFolder folder;
    QWidget owner;
    RegisterLessonPlanner(folder.Ctx(), &owner);
    FeatureDispatch& dispatch = FeatureDispatch::Of(folder.Ctx());

    // A new-plan request opens the planner, which is handed back as the result's editor.
    FeatureResult opened = dispatch.Run(folder.Ctx(), NewLessonPlanRequest{}, nullptr);
    ASSERT_TRUE(opened.done);
    auto* planner = qobject_cast<TLessons*>(opened.editor);
    ASSERT_NE(planner, nullptr);
    EXPECT_EQ(planner->windowTitle(), QStringLiteral("Lesson Planner"));
    EXPECT_EQ(planner->NameField()->text(), QStringLiteral("LESSONNONAME"));
    planner->close();

    const QString missing = folder.Path(QStringLiteral("LESSONS/GONE.LSN"));
    // A missing plan file ends the request unfinished, with one message naming the path in
    // brackets.
    EXPECT_FALSE(dispatch.Run(folder.Ctx(), OpenLessonPlanRequest{missing, 1}, nullptr).done);
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Could not find file on disk [" + missing + "]"});

    // A class's planner: a new plan bound to the class, the day view only,
    // without printing and posting, the class's exams listed.
    classtype doc;
    // Builds a class that pops up its planner and has one dated exam, then saves it under GBOOKS.
    NewClass(doc, folder.Ctx());
    doc.className = QStringLiteral("Biology 2");
    doc.popupLesson = true;
    doc.exams.push_back(ExamType{QStringLiteral("Cells quiz"), {}});
    doc.SetExamFieldValue(1, kExamDate, QStringLiteral("09-01-2026"));
    const QString classPath = folder.Path(QStringLiteral("GBOOKS/BIO.CSF"));
    QDir().mkpath(folder.Path(QStringLiteral("GBOOKS")));
    ASSERT_TRUE(SaveClass(doc, classPath, folder.Ctx()).Ok());
    const FeatureResult forClass =
        dispatch.Run(folder.Ctx(), ClassPlannerRequest{QStringLiteral("Biology 2"), classPath}, nullptr);
    ASSERT_TRUE(forClass.done);
    // The request reuses the planner opened earlier, which close() did not destroy, and switches
    // it to the class layout.
    EXPECT_EQ(planner->windowTitle(), QStringLiteral("Lesson Planner - Biology 2"));
    EXPECT_EQ(planner->Document().Plan().name, QStringLiteral("Planner for Biology 2"));
    EXPECT_EQ(planner->Document().Plan().className, QStringLiteral("Biology 2"));
    EXPECT_FALSE(planner->MonthShown());
    EXPECT_TRUE(planner->Button(QStringLiteral("Print Month"))->isHidden());
    EXPECT_TRUE(planner->Button(QStringLiteral("Post To Internet"))->isHidden());
    // Painting fills the scene, which then holds the class's one exam.
    planner->grab();
    EXPECT_EQ(planner->Scene().exams.size(), 1u);

    // "Do Not Show at Start" clears the class's flag and closes, saving the
    // new plan; the next time the class finds its plan by name.
    planner->DoNotShowBox()->setChecked(true);
    classtype reread;
    ASSERT_TRUE(LoadClass(reread, classPath, false, folder.Ctx()).Ok());
    EXPECT_FALSE(reread.popupLesson);
    EXPECT_TRUE(planner->MonthShown());
    EXPECT_EQ(planner->windowTitle(), QStringLiteral("Lesson Planner"));
    ASSERT_EQ(folder.Ctx().Catalogue(Category::Lessons).Count(), 1);
    // The class name in capitals still finds the plan saved for this class, as entry 1 of the
    // Lessons catalogue.
    dispatch.Run(folder.Ctx(), ClassPlannerRequest{QStringLiteral("BIOLOGY 2"), classPath}, nullptr);
    EXPECT_EQ(planner->Document().Path(), folder.Ctx().Catalogue(Category::Lessons).GetEntry(1).fileName);
    planner->close();
}

} // namespace
