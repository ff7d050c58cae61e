// The driver windows driven through their controls: building a driver in
// the setup dialog, the import and export commands, and copying data
// between classes.

#include "../classwindows/classwindowsfixture.h"

#include "core/cataloguetransaction.h"
#include "core/fileioobj.h"
#include "core/startup.h"
#include "drivers/driverfile.h"
#include "ui/classwindows/dupestudform.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/drivers/drivercommands.h"
#include "ui/drivers/driversetup.h"
#include "ui/drivers/importfromclasses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Collects field 1 of each student in file order; in these tests that field holds the names given
// to ClassWith, and the order is part of what is compared.
QStringList Names(const classtype& doc)
{
    QStringList names;
    for (const studenttype& s : doc.students)
        names << s.Field(1);
    return names;
}

using Kind = Prompter::FileChoice::Kind;

class DriverWindows : public ::testing::Test
{
protected:
    // A first start with the install catalogue and the ready drivers beside
    // it, as the program ships them.
    void SetUp() override
    {
        // The shipped data folder, found relative to the test data folder the build defines.
        const QString data = QStringLiteral(MW_TEST_DATA_DIR "/../../data/");
        QDir().mkpath(folder.Path(QStringLiteral("DRIVERS")));
        for (const QString& file : QDir(data + QStringLiteral("DRIVERS")).entryList(QDir::Files))
            QFile::copy(data + QStringLiteral("DRIVERS/") + file,
                        folder.Path(QStringLiteral("DRIVERS/") + file));
        // The install catalogue must be in place before MergeInstallCatalogue runs, and the
        // drivers copied before RegisterDrivers catalogues them.
        QFile::copy(data + QStringLiteral("TINSTALL.TST"), Ctx().Paths().install);
        MergeInstallCatalogue(Ctx());
        RegisterDrivers(Ctx(), nullptr);
        // Prompts from the first start are dropped so each test sees only its own.
        folder.prompter.Clear();
    }
    AppContext& Ctx() { return folder.Ctx(); }
    // Saves a class file in GBOOKS and catalogues it.
    void CatalogueClass(const QString& file, const QString& name, classtype doc)
    {
        QDir().mkpath(folder.Path(QStringLiteral("GBOOKS")));
        const QString path = folder.Path(QStringLiteral("GBOOKS/") + file);
        doc.className = name;
        ASSERT_TRUE(SaveClass(doc, path, Ctx()).Ok());
        folder.Catalogue(Category::Gbooks, {path, name, QString()});
    }
    // Picks the category first, then the entry by its exact text; a missing entry fails with its
    // name.
    void SelectEntry(TDriverSetup& dialog, const QString& category, const QString& entry)
    {
        dialog.Categories()->setCurrentText(category);
        const auto found = dialog.Entries()->findItems(entry, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << entry.toStdString();
        dialog.Entries()->setCurrentItem(found.front());
    }

    ClassWindowsFolder folder;
};

TEST_F(DriverWindows, SetupDialogBuildsAndSavesADriver)
{
    DriverDocument document;
    classtype fields = folder.ClassWith({});
    TDriverSetup dialog(Ctx(), document, fields.fieldNames, fields.examFieldNames);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import/Export Class Data Driver Setup"));
    EXPECT_EQ(dialog.Categories()->currentText(), QStringLiteral("Student Fields"));
    EXPECT_TRUE(dialog.TypeButton(2)->isChecked());

    SelectEntry(dialog, QStringLiteral("Misc"), QStringLiteral("Loop"));
    dialog.AddItem();
    SelectEntry(dialog, QStringLiteral("Student Fields"), QStringLiteral("Name"));
    dialog.AddItem();
    // A student field item shows the field setup, and the follow settings set next go with the
    // Name item.
    EXPECT_FALSE(dialog.FieldSetup()->isHidden());
    dialog.FollowBox()->setChecked(true);
    dialog.FollowChar()->setCurrentText(QStringLiteral(","));
    SelectEntry(dialog, QStringLiteral("Student Fields"), QStringLiteral("All Scores"));
    dialog.AddItem();
    SelectEntry(dialog, QStringLiteral("Misc"), QStringLiteral("Skip Line"));
    dialog.AddItem();
    // A Skip Line item hides the field setup and shows the options, so the lines value set next
    // goes with it.
    EXPECT_TRUE(dialog.FieldSetup()->isHidden());
    EXPECT_FALSE(dialog.Options()->isHidden());
    dialog.LinesBox()->setValue(2);

    // The default item stays first.
    dialog.Items()->setCurrentRow(0);
    // Rows are now default, Loop, Name, All Scores, Skip Line; removing row 0, moving row 1 up and
    // moving row 4 down are each refused with the messages checked below.
    dialog.RemoveItem();
    dialog.Items()->setCurrentRow(1);
    dialog.MoveItem(-1);
    dialog.Items()->setCurrentRow(4);
    dialog.MoveItem(1);
    EXPECT_EQ(folder.prompter.Messages(),
              (QStringList{"Sorry, you may not remove the default settings field",
                           "Sorry, cannot move above default settings.", "Sorry, cannot move below."}));
    // With row 4 still current, this swaps Skip Line above All Scores, so the removal below drops
    // All Scores and leaves Default, Loop, Name, Skip Line.
    dialog.MoveItem(-1);
    dialog.Items()->setCurrentRow(4);
    dialog.RemoveItem();

    folder.prompter.Clear();
    // Saving without a name is refused with a message; the second save, with a name and type
    // button 1, is accepted.
    dialog.Save();
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Please give the driver a name."});
    dialog.NameEdit()->setText(QStringLiteral("Quiz list"));
    dialog.TypeButton(1)->setChecked(true);
    dialog.Save();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    FileIoObj& catalogue = Ctx().Catalogue(Category::Drivers);
    // The new driver is catalogued last, at 4, since numbering starts at 1; type button 1 gave it
    // the EXPORT category.
    ASSERT_EQ(catalogue.Count(), 4);
    EXPECT_EQ(catalogue.GetEntry(4).category, QStringLiteral("EXPORT"));
    DriverDocument saved;
    ASSERT_TRUE(saved.Load(Ctx(), 4).Ok());
    QStringList items;
    for (const FieldR& item : saved.Get().items)
        items << item.item;
    EXPECT_EQ(items, (QStringList{"Default Setting", "Misc:Loop", "Student Fields:Name", "Misc:Skip Line"}));
    // The Name item's key, its follow setting and the Skip Line item's line count are the values
    // set in the dialog above.
    EXPECT_EQ(saved.Get().items[2].key, QStringLiteral("<STUDF:Name>"));
    EXPECT_TRUE(saved.Get().items[2].useFollow);
    EXPECT_EQ(saved.Get().items[3].linesToSkip, 2);
}

TEST_F(DriverWindows, CancelAsksBeforeDroppingChanges)
{
    DriverDocument document;
    TDriverSetup dialog(Ctx(), document, {}, {});
    dialog.show();
    folder.prompter.ThenNo();
    // reject asks first: No keeps the dialog showing, Yes closes it, and each try asks once.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    folder.prompter.ThenYes();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(folder.prompter.Questions().size(), 2);
}

TEST_F(DriverWindows, ImportCommandMakesANewClassFromTheOfficeRoster)
{
    ASSERT_GE(Ctx().Catalogue(Category::Drivers).Count(), 1)
        << "the first start catalogues the ready drivers";
    const QString roster = QStringLiteral(MW_TEST_DATA_DIR "/drivers/roster35.csv");
    // The chooser returns the shipped roster; it is reset after the run so no later test meets a
    // lambda that refers to this test's locals.
    SetDataFileChooser([&](QWidget*, DriverDirection) { return roster; });
    // Answers in the order asked: the first offered driver, Yes, then the new class's name.
    folder.prompter.Then(Prompter::FileChoice{Kind::Chosen, 1})
        .ThenYes()
        .Then(std::optional<QString>(QStringLiteral("Biology 2")));
    const FeatureResult result = FeatureDispatch::Of(Ctx()).Run(Ctx(), ImportRequest{});
    SetDataFileChooser({});
    EXPECT_TRUE(result.done) << folder.prompter.Texts().join(QStringLiteral(" | ")).toStdString();
    // Only the import driver is offered for an import; the export test sees the two export drivers
    // instead.
    EXPECT_EQ(folder.prompter.OfferedLists().front(), QStringList{"CSV roster import"});
    EXPECT_TRUE(folder.prompter.Messages().contains(QStringLiteral("Done Importing")));
    FileIoObj& books = Ctx().Catalogue(Category::Gbooks);
    const int index = books.FindByName(QStringLiteral("Biology 2"));
    // FindByName counts from 1, so 1 or more means the class was catalogued.
    ASSERT_GE(index, 1);
    classtype doc;
    ASSERT_TRUE(LoadClass(doc, books.GetEntry(index).fileName, false, Ctx()).Ok());
    EXPECT_EQ(doc.StudentCount(), 35);
    EXPECT_EQ(doc.students.front().Field(1), QStringLiteral("Abbott, Grace"));
}

TEST_F(DriverWindows, ExportCommandWritesTheChosenFile)
{
    CatalogueClass(QStringLiteral("ONE.CSF"), QStringLiteral("One"), folder.ClassWith({"Ann", "Bo"}));
    const QString target = folder.Path(QStringLiteral("out.csv"));
    SetDataFileChooser([&](QWidget*, DriverDirection) { return target; });
    // Taken after ONE is catalogued, so it is ONE's number as the last entry, which the second
    // file choice picks.
    const int books = Ctx().Catalogue(Category::Gbooks).Count();
    folder.prompter.Then(Prompter::FileChoice{Kind::Chosen, 1})
        .Then(Prompter::FileChoice{Kind::Chosen, books});
    EXPECT_TRUE(ExportWithDriver(Ctx(), nullptr));
    SetDataFileChooser({});
    EXPECT_EQ(folder.prompter.OfferedLists().front(),
              (QStringList{"CSV grades export", "Tab-separated grades export"}));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The export starts with the first student's name in quotes.
    EXPECT_TRUE(file.readAll().startsWith("\"Ann\",\""));
}

TEST_F(DriverWindows, NoDriversOffersToMakeOne)
{
    // Removes entry 1 until none are left, each removal committed on its own.
    while (Ctx().Catalogue(Category::Drivers).Count() > 0) {
        CatalogueTransaction transaction(Ctx(), Category::Drivers);
        transaction.Remove(1);
        ASSERT_TRUE(transaction.Commit().Ok());
    }
    folder.prompter.ThenNo();
    EXPECT_FALSE(ImportWithDriver(Ctx(), nullptr));
    EXPECT_EQ(
        folder.prompter.Questions(),
        QStringList{"Sorry, There are currently no import/export drivers. Would you like to create one?"});
}

// Two catalogued classes to copy from, First with Lee, Kim, a Labs category, a general note and a
// Quiz, and Second with Lee, Pat, a Quiz and a Final, into a target holding only Lee.
class ClassImportWindow : public DriverWindows
{
protected:
    void SetUp() override
    {
        DriverWindows::SetUp();
        classtype first = folder.ClassWith({"Lee", "Kim"});
        first.categories.push_back({"Labs", "30", first.finalGradeMethod, 0});
        first.generalNotes << QStringLiteral("Reads aloud well.");
        AddExam(first, Ctx(), QStringLiteral("Quiz"), QString(), 0, 10);
        CatalogueClass(QStringLiteral("FIRST.CSF"), QStringLiteral("First"), first);
        classtype second = folder.ClassWith({"Lee", "Pat"});
        AddExam(second, Ctx(), QStringLiteral("Quiz"), QString(), 0, 10);
        AddExam(second, Ctx(), QStringLiteral("Final"), QString(), 0, 10);
        CatalogueClass(QStringLiteral("SECOND.CSF"), QStringLiteral("Second"), second);
        // Catalogue numbers start at 1 and list rows at 0, so row m_first - 1 is First and row
        // m_first, catalogued next, is Second.
        m_first = Ctx().Catalogue(Category::Gbooks).FindByName(QStringLiteral("First"));
        target = folder.ClassWith({"Lee"});
        folder.prompter.Clear();
    }
    int m_first = 0;
    classtype target;
};

// Lee is in both classes and already in the target; the answer ticks the reuse box and skips, so
// one question covers every duplicate and only Kim and Pat are added.
TEST_F(ClassImportWindow, EveryKindFromTwoClassesAsksAboutDuplicatesOnce)
{
    TImportFromClasses window(Ctx(), target);
    window.Classes()->item(m_first - 1)->setCheckState(Qt::Checked);
    window.Classes()->item(m_first)->setCheckState(Qt::Checked);
    for (int k = 0; k < window.Kinds()->count(); ++k)
        window.Kinds()->item(k)->setCheckState(Qt::Checked);
    int asked = 0;
    // The answer has to come from a timer because PerformImport does not return until the import
    // is done; it re-arms itself every 10 ms until the duplicate form is showing.
    std::function<void()> answer = [&] {
        TDupeStudForm* form = window.DuplicateQuestion();
        if (!form->isVisible())
            return QTimer::singleShot(10, &window, answer);
        ++asked;
        form->ReuseBox()->setChecked(true);
        form->Button(TDupeStudForm::Skip)->click();
    };
    QTimer::singleShot(0, &window, answer);
    window.PerformImport();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Names(target), (QStringList{"Lee", "Kim", "Pat"}));
    // Quiz and Final, the two counted in "2 TESTS added".
    EXPECT_EQ(target.ExamCount(), 2);
    EXPECT_EQ(target.categories.back().name, QStringLiteral("Labs"));
    EXPECT_EQ(
        folder.prompter.Messages(),
        (QStringList{"Markwright will now import data to your class.  Please note that this operation can "
                     "take a while depending on how much data is being compared.",
                     "2 STUDENTS added.", "1 CATEGORIES added.", "2 TESTS added.", "1 GENERAL NOTES added.",
                     "Import Complete."}));
}

TEST_F(ClassImportWindow, NothingCheckedSaysSo)
{
    TImportFromClasses window(Ctx(), target);
    // Nothing checked, then a class but no kind of data: each call stops with its own message.
    window.PerformImport();
    window.Classes()->item(0)->setCheckState(Qt::Checked);
    window.PerformImport();
    EXPECT_EQ(folder.prompter.Messages().front(), QStringLiteral("You did not select any classes."));
    EXPECT_EQ(folder.prompter.Messages().back(),
              QStringLiteral("You did not make any data selections to copy."));
}

TEST_F(ClassImportWindow, IndividualStudents)
{
    TImportFromClasses window(Ctx(), target);
    window.show();
    // The class picker is answered from a timer once it is showing, with First and Second checked.
    QTimer::singleShot(0, &window, [&] {
        TSelectClasses* picker = window.ClassPicker();
        EXPECT_EQ(picker->Prompt()->text(), QStringLiteral("Select Classes to look at data..."));
        picker->List()->item(m_first - 1)->setCheckState(Qt::Checked);
        picker->List()->item(m_first)->setCheckState(Qt::Checked);
        picker->accept();
    });
    window.Pages()->setCurrentIndex(1);
    // Four rows, both classes' students in turn: Lee, Kim, Lee, Pat.
    ASSERT_EQ(window.Students()->count(), 4);
    window.Students()->item(1)->setCheckState(Qt::Checked); // Kim
    window.Students()->item(3)->setCheckState(Qt::Checked); // Pat
    window.ImportSelected();
    EXPECT_EQ(Names(target), (QStringList{"Lee", "Kim", "Pat"}));
    EXPECT_EQ(folder.prompter.Messages().back(), QStringLiteral("Added 2 Students to your Gradebook!"));
    // After importing, the window returns to its first page.
    EXPECT_EQ(window.Pages()->currentIndex(), 0);
}

} // namespace
