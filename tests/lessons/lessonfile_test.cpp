/*
 * Tests loading and saving lesson plans through LessonDocument, together with the forms file they
 * share. OriginalPlan copies a hand-written forms file and lesson file into a temporary data
 * folder. Each test loads or creates a plan, edits it through the document's references and saves
 * it. It then checks the raw INI keys with TMemIniFile2, or reloads the file into a second
 * document and compares. The tests pin down several behaviours. Form indexes out of range are
 * repaired only in what ShownForm returns, and a save writes the stored values back unchanged. The
 * forms file is rewritten only when the forms change. A failed save leaves the document marked
 * modified.
 */
#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "lessons/eventorder.h"
#include "lessons/lessondocument.h"
#include "lessons/lessonfile.h"
#include "lessons/lessontestsupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads the whole file, or returns an empty array when it cannot be opened. A missing fixture then
// shows up as failing comparisons, not as a stop.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// MW_TEST_DATA_DIR is a string-literal macro, joined to "/lessons/" at compile time. The result is
// the path of a checked-in fixture under the lessons subfolder.
QString Fixture(const char* name)
{
    return QStringLiteral(MW_TEST_DATA_DIR "/lessons/") + QLatin1String(name);
}

// A data folder holding the hand-written forms file and lesson file.
struct OriginalPlan : TestDataFolder
{
    // The full path that WriteFile returns. Tests load it and then reload the same file after
    // saving.
    QString lessonPath;
    OriginalPlan()
    {
        // The forms fixture goes under kLessonFormsFile, the name the document reads forms from.
        // The lesson file goes under LESSONS.
        WriteFile(kLessonFormsFile, Bytes(Fixture("FDATA.TST")));
        lessonPath = WriteFile(QStringLiteral("LESSONS/original.LSN"), Bytes(Fixture("original.LSN")));
    }
};

// MakeEvent plus a time of day. For example, Timed(date, title, 23, 59) is used for an event at
// the last minute of the day.
EventData Timed(const QDate& date, const QString& title, int hour, int minute)
{
    EventData event = MakeEvent(date, title);
    event.hasTime = true;
    event.hour = hour;
    event.minute = minute;
    return event;
}

} // namespace

TEST(LessonFile, OriginalLayoutIsReadWithItsRepairs)
{
    OriginalPlan folder;
    LessonDocument doc;
    ASSERT_TRUE(doc.Load(folder.Ctx(), folder.lessonPath).Ok());

    // The file's own copy of form 0 is never read.
    const std::vector<FieldData>& forms = doc.Forms();
    // Three forms: the built-in default in slot 0, then the two other forms from FDATA.TST.
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0], DefaultLessonForm());
    EXPECT_EQ(forms[1].name, QStringLiteral("Lab Sheet"));
    EXPECT_EQ(forms[1].captions, (QStringList{QStringLiteral("Aim:"), QStringLiteral("Method:")}));
    EXPECT_EQ(forms[2].captions, QStringList{QStringLiteral("Notes:")});

    const LessonPlan& plan = doc.Plan();
    EXPECT_EQ(plan.name, QStringLiteral("Autumn Term Biology"));
    EXPECT_EQ(plan.className, QStringLiteral("Biology 2"));
    // The untimed event of 14 September comes before the timed one.
    ASSERT_EQ(Titles(plan.events),
              (QStringList{QStringLiteral("No Name"), QStringLiteral("Cells"), QStringLiteral("Broken date"),
                           QStringLiteral("Microscopes")}));

    const EventData& cells = plan.events[1];
    EXPECT_EQ(cells.Date(), QDate(2026, 9, 14));
    EXPECT_TRUE(cells.hasTime && cells.hasDuration && cells.share);
    // The duration is shown as an end time: 1:05 pm plus the stored 45 minutes gives 1:50 pm.
    EXPECT_EQ(EventTimeText(cells), QStringLiteral("1:05 pm to 1:50 pm"));
    EXPECT_EQ(cells.form, 1);
    // RTF markup and CRLF line breaks inside a value come back from the file exactly as written.
    EXPECT_EQ(cells.fieldValues, (QStringList{QStringLiteral("{\\rtf1 Look at onion skin.}"),
                                              QStringLiteral("Line one\r\nLine two")}));

    // Form 7 of 3 shows form 0 with its eleven captions, keeps its index and
    // the value stored beyond them.
    const EventData& unnamed = plan.events[0];
    EXPECT_EQ(unnamed.form, 7);
    // With 3 forms, index 7 is not below 3, so ShownForm gives 0 for display while form keeps 7.
    EXPECT_EQ(unnamed.ShownForm(int(forms.size())), 0);
    // Twelve values: the eleven captions of form 0 plus the one value stored beyond them.
    ASSERT_EQ(unnamed.fieldValues.size(), 12);
    EXPECT_EQ(unnamed.fieldValues[0], QStringLiteral("Overview text"));
    EXPECT_EQ(unnamed.fieldValues[11], QStringLiteral("beyond the default form"));

    const EventData& broken = plan.events[2];
    // The event's date text does not parse; its stored form is "13-45-2026", as the next test
    // shows. The event is still kept in the plan.
    EXPECT_FALSE(broken.HasValidDate());
    EXPECT_EQ(broken.ShownForm(int(forms.size())), 0);
    // A form-0 event loads with eleven values, one per caption of the default form.
    EXPECT_EQ(broken.fieldValues.size(), 11);

    // More values than the form has captions are all kept.
    EXPECT_EQ(plan.events[3].fieldValues.size(), 2);
    // The repairs made while loading do not mark the document modified.
    EXPECT_FALSE(doc.IsModified());
}

TEST(LessonFile, ASaveKeepsWhatTheRepairsOnlyHide)
{
    OriginalPlan folder;
    LessonDocument doc;
    ASSERT_TRUE(doc.Load(folder.Ctx(), folder.lessonPath).Ok());
    // A copy of the plan as loaded. After the save and a reload, the new plan must equal this copy
    // with only the name changed.
    const LessonPlan loaded = doc.Plan();
    doc.Plan().name = QStringLiteral("Renamed");
    ASSERT_TRUE(doc.Save(folder.Ctx()).Ok());

    TMemIniFile2 store(doc.Path(), {folder.dir.path(), false});
    // The raw keys still hold the stored form 7, the unparsable date and form -2. The save writes
    // back what was loaded, not what ShownForm displayed.
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Lesson1"), QStringLiteral("FRECN"), {}), QStringLiteral("7"));
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Lesson3"), QStringLiteral("Date"), {}),
              QStringLiteral("13-45-2026"));
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Lesson3"), QStringLiteral("FRECN"), {}), QStringLiteral("-2"));

    LessonDocument again;
    ASSERT_TRUE(again.Load(folder.Ctx(), doc.Path()).Ok());
    LessonPlan expected = loaded;
    expected.name = QStringLiteral("Renamed");
    // A reload that equals the loaded plan, apart from the name, shows that the save dropped no
    // event, value or field.
    EXPECT_EQ(again.Plan(), expected);
    // The forms did not change: their file is left as the teacher had it.
    EXPECT_EQ(Bytes(folder.Path(kLessonFormsFile)), Bytes(Fixture("FDATA.TST")));
}

TEST(LessonFile, RoundTripOfEveryField)
{
    TestDataFolder folder;
    LessonDocument doc;
    // New starts without a file. Path stays kNewLessonPlaceholder until the first save gives it a
    // real name.
    doc.New(folder.Ctx());
    doc.Forms().push_back({QStringLiteral("Lab Sheet"), {QStringLiteral("Aim:"), QStringLiteral("Method:")}});
    LessonPlan& plan = doc.Plan();
    // The name holds '=' and '&', so it must pass through the INI file unchanged.
    plan.name = QStringLiteral("Year 8 = Science & more");
    plan.className = QStringLiteral("8B");
    EventData full = Timed(QDate(2027, 2, 28), QStringLiteral("Magnets"), 23, 59);
    full.hasDuration = true;
    // 800 minutes from 23:59 gives an end past midnight. Reloading must still give the same
    // numbers.
    full.duration = 800;
    full.share = true;
    full.form = 1;
    full.fieldValues = {QStringLiteral("{\\rtf1 a\\par b}"), QStringLiteral("x\r\ny = 2")};
    plan.events = {MakeEvent(QDate(2026, 10, 1), QStringLiteral("Plain")), full};
    // Eleven empty values, the count loading gives a form-0 event, so the reloaded plan can
    // compare equal.
    plan.events[0].fieldValues = QStringList(11, QString());
    // Edits made through the Plan() and Forms() references count as changes.
    ASSERT_TRUE(doc.IsModified());

    Status catalogued;
    // Besides the write status, the outcome of the catalogue update is returned in catalogued.
    ASSERT_TRUE(doc.Save(folder.Ctx(), &catalogued).Ok());
    EXPECT_TRUE(catalogued.Ok());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(doc.Path(), kNewLessonPlaceholder);
    EXPECT_TRUE(doc.Path().endsWith(QStringLiteral(".LSN"), Qt::CaseInsensitive));
    // Catalogue entries are numbered from 1. A first save of a new plan adds an entry named after
    // the plan.
    ASSERT_GE(doc.CatalogueIndex(), 1);
    EXPECT_EQ(folder.Ctx().Catalogue(Category::Lessons).GetEntry(doc.CatalogueIndex()).name, plan.name);

    LessonDocument again;
    ASSERT_TRUE(again.Load(folder.Ctx(), doc.Path()).Ok());
    EXPECT_EQ(again.Plan(), doc.Plan());
    EXPECT_EQ(again.Forms(), doc.Forms());
    // The reloaded document refers to the same catalogue entry as the one that saved the file.
    EXPECT_EQ(again.CatalogueIndex(), doc.CatalogueIndex());

    // A second save updates the entry instead of adding one.
    again.Plan().name = QStringLiteral("Renamed");
    ASSERT_TRUE(again.Save(folder.Ctx()).Ok());
    // Still one entry after the second save; the entry's name follows the rename.
    EXPECT_EQ(folder.Ctx().Catalogue(Category::Lessons).Count(), 1);
    EXPECT_EQ(folder.Ctx().Catalogue(Category::Lessons).GetEntry(again.CatalogueIndex()).name,
              QStringLiteral("Renamed"));
}

TEST(LessonFile, AFailedWriteLeavesThePlanChanged)
{
    TestDataFolder folder;
    LessonDocument doc;
    doc.New(folder.Ctx());
    doc.Plan().events.push_back(MakeEvent(QDate(2026, 9, 2), QStringLiteral("Lost?")));
    ASSERT_TRUE(doc.Save(folder.Ctx()).Ok());

    doc.Plan().events.push_back(MakeEvent(QDate(2026, 9, 3), QStringLiteral("Second")));
    // A folder where the file should be: the write cannot succeed.
    QFile::remove(doc.Path());
    // The file is removed, and a non-empty folder is made in its place. The path now names a
    // directory with a child, so no file can be written there.
    ASSERT_TRUE(QDir().mkpath(doc.Path() + QStringLiteral("/blocked")));
    const Status status = doc.Save(folder.Ctx());
    EXPECT_FALSE(status.Ok());
    EXPECT_FALSE(status.Error().isEmpty());
    // The failed save keeps the modified flag, so the unsaved second event is not treated as
    // saved.
    EXPECT_TRUE(doc.IsModified());
}

TEST(LessonFile, UnreadableFormsFileIsNeverReplaced)
{
    TestDataFolder folder;
    // A folder by the forms file's name cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(folder.Path(kLessonFormsFile)));
    LessonDocument doc;
    doc.New(folder.Ctx());
    doc.Plan().events.push_back(MakeEvent(QDate(2026, 9, 2), QStringLiteral("Lesson")));
    // The save succeeds even though the forms file cannot be read. The forms are unchanged, so
    // nothing is written over that path.
    ASSERT_TRUE(doc.Save(folder.Ctx()).Ok());
    EXPECT_TRUE(QFileInfo(folder.Path(kLessonFormsFile)).isDir());
}

TEST(LessonFile, FormsFileIsWrittenOnlyWhenTheFormsChanged)
{
    OriginalPlan folder;
    LessonDocument doc;
    ASSERT_TRUE(doc.Load(folder.Ctx(), folder.lessonPath).Ok());
    // Form 2 ("Notes:") moves to index 1. Events on disk keep their old indexes.
    doc.Forms().erase(doc.Forms().begin() + 1); // the forms editor deletes "Lab Sheet"
    ASSERT_TRUE(doc.Save(folder.Ctx()).Ok());

    TMemIniFile2 store(folder.Path(kLessonFormsFile), {folder.dir.path(), false});
    // Sections are numbered from 1: Forms1 holds the default form, and Forms2 holds the form that
    // was index 2.
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Forms"), QStringLiteral("NumF"), {}), QStringLiteral("2"));
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Forms1"), QStringLiteral("FNAME"), {}),
              QStringLiteral("Default Lesson Form"));
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Forms2"), QStringLiteral("FNAME"), {}), QStringLiteral("Short"));

    // Events keep their stored index; "Microscopes" (form 2) now points past
    // the last form and shows form 0, with its values intact.
    LessonDocument again;
    ASSERT_TRUE(again.Load(folder.Ctx(), folder.lessonPath).Ok());
    const EventData& microscopes = again.Plan().events[3];
    EXPECT_EQ(microscopes.form, 2);
    // ShownForm(2) gives 0 because index 2 is no longer below the form count of 2.
    EXPECT_EQ(microscopes.ShownForm(int(again.Forms().size())), 0);
    EXPECT_EQ(microscopes.fieldValues.mid(0, 2),
              (QStringList{QStringLiteral("only field"), QStringLiteral("a value past the form")}));
}

TEST(LessonFile, MissingFileIsReported)
{
    TestDataFolder folder;
    LessonDocument doc;
    const QString path = folder.Path(QStringLiteral("LESSONS/none.LSN"));
    const Status status = doc.Load(folder.Ctx(), path);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Error(), QStringLiteral("Could not find file on disk [") + path + QLatin1Char(']'));
    // A failed load does not adopt the path; the document stays on the placeholder.
    EXPECT_EQ(doc.Path(), kNewLessonPlaceholder);
    // Load does not create the file it failed to find.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(LessonFile, DamagedCountsAreBounded)
{
    TMemIniFile2 store;
    // NumL claims two billion lessons, but only one section exists, and its FRECN is not a number.
    store.LoadFromText(QStringLiteral("[Lesson]\nNumL=2000000000\n[Lesson1]\nDate=09-01-2026\nDesc=Only\n"
                                      "FRECN=abc\n"));
    LessonPlan plan;
    ReadLessonPlan(plan, store, {DefaultLessonForm()});
    // The huge count does not produce that many events; at most two come back, the first read from
    // Lesson1.
    ASSERT_LE(plan.events.size(), 2u);
    EXPECT_EQ(plan.events[0].title, QStringLiteral("Only"));
    // A form index that is not a number reads as 0.
    EXPECT_EQ(plan.events[0].form, 0);

    TMemIniFile2 forms;
    // NumF says 2, but Forms1 is absent and Forms2 has no name and a negative item count.
    forms.LoadFromText(QStringLiteral("[Forms]\nNumF=2\n[Forms2]\nNITEMS=-4\n"));
    const std::vector<FieldData> read = ReadLessonForms(forms);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].name, QStringLiteral("No Name"));
    // The nameless form is called "No Name", and a negative NITEMS gives no captions instead of
    // failing.
    EXPECT_TRUE(read[1].captions.isEmpty());
}
