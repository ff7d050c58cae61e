// The enrollment window over a hand-written "TempEnr.ANS": what the list and
// the grid show, the messages of enrolling (one record's class is unknown),
// the password e-mail for the new students only, the records that stay in
// the file, and deleting the stored list.

#include "classwindowsfixture.h"

#include "gradebook/enrollment.h"
#include "ui/classwindows/enroll.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// A file that fails to open is reported with its name, and empty bytes are returned, so the test
// goes on.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(MW_TEST_DATA_DIR "/classwindows/enroll/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
    return file.readAll();
}

class EnrollWindowTest : public ::testing::Test
{
protected:
    // Two class files are catalogued with empty categories, and the enrollee list is written next
    // to them. Password e-mail requests are captured here and answered without sending anything,
    // so the tests can check what would be mailed.
    void SetUp() override
    {
        bio = folder.WriteFile(QStringLiteral("GBOOKS/BIO.CSF"), Fixture(QStringLiteral("BIO.CSF")));
        chem = folder.WriteFile(QStringLiteral("GBOOKS/CHEM.CSF"), Fixture(QStringLiteral("CHEM.CSF")));
        folder.Catalogue(Category::Gbooks, {bio, QStringLiteral("Biology 9"), QString()});
        folder.Catalogue(Category::Gbooks, {chem, QStringLiteral("Chemistry 10"), QString()});
        list = folder.WriteFile(QStringLiteral("TempEnr.ANS"), Fixture(QStringLiteral("TempEnr.ANS")));
        FeatureDispatch::Of(folder.Ctx())
            .Handle<EmailPasswordsRequest>([this](AppContext&, const EmailPasswordsRequest& r, QWidget*) {
                mails.push_back(r);
                return FeatureResult{true, true, nullptr};
            });
    }
    // A missing cell reads as an empty string, so a column keeps one entry per grid row.
    static QStringList Column(const QTableWidget& grid, int column)
    {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        return texts;
    }
    ClassWindowsFolder folder;
    QString bio, chem, list;
    std::vector<EmailPasswordsRequest> mails;
};

// Each list caption joins an enrollee's name with the text in parentheses. Grid column 0 holds the
// labels and column 1 the selected enrollee's values. An enrollee whose class is unknown gets only
// two rows, the first reading "Class N/A".
TEST_F(EnrollWindowTest, ShowsEachEnrolleeWithTheFieldsOfTheirClass)
{
    TEnroll window(folder.Ctx());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Select Students to Enroll"));
    ASSERT_TRUE(window.Load());
    QStringList captions;
    for (int row = 0; row < window.List()->count(); ++row)
        captions << window.List()->item(row)->text();
    EXPECT_EQ(captions, (QStringList{"Maya Patel (maya.patel)", "No Class (nobody)", "Omar Haddad (omar.h)",
                                     "Lee Wong (lee.w)"}));
    EXPECT_EQ(Column(*window.Grid(), 0), (QStringList{"Class Name", "Name", "Student Email Address",
                                                      "ID Number", "Parent Email Address", "General Notes"}));
    EXPECT_EQ(Column(*window.Grid(), 1), (QStringList{"Biology 9", "Maya Patel", "maya@example.org", "3001",
                                                      "parent.patel@example.org", ""}));
    window.List()->setCurrentRow(1);
    EXPECT_EQ(Column(*window.Grid(), 1), (QStringList{"Class N/A", "No Class"}));
    window.List()->setCurrentRow(0);
    Snapshot(window, QStringLiteral("enroll"));
}

// Ticks Maya, No Class and Omar and leaves Lee unticked. The enrollee without a known class
// produces the only error message. One e-mail request names both class files and is limited to new
// students.
TEST_F(EnrollWindowTest, EnrollsTheTickedAndKeepsTheRestWaiting)
{
    TEnroll window(folder.Ctx());
    ASSERT_TRUE(window.Load());
    for (int row : {0, 1, 2})
        window.List()->item(row)->setCheckState(Qt::Checked);
    window.EnrollButton()->click();
    EXPECT_EQ(folder.prompter.Messages(),
              (QStringList{
                  "Could not enroll No Class; the class was not found on disk.",
                  "Enrollees have been automatically added to your gradebook.",
                  "For enrollees to access your site, Markwright will now send ONLY THE NEW STUDENTS their "
                  "passwords.  It is suggested that you change the message if you like but not the class "
                  "settings."}));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].newStudentsOnly);
    EXPECT_EQ(mails[0].classFiles, (QStringList{bio, chem}));

    // The enrolled left the list and the file; a second click files nobody twice.
    QStringList captions;
    for (int row = 0; row < window.List()->count(); ++row)
        captions << window.List()->item(row)->text();
    // What remains is the failed enrollee and the unticked one, in their earlier order, and the
    // file on disk holds those same two records.
    EXPECT_EQ(captions, (QStringList{"No Class (nobody)", "Lee Wong (lee.w)"}));
    std::vector<Enrollee> waiting;
    ASSERT_TRUE(ReadEnrolleeFile(list, waiting).Ok());
    EXPECT_EQ(waiting.size(), 2u);

    classtype biology;
    ASSERT_TRUE(LoadClass(biology, bio, false, folder.Ctx()).Ok());
    // Biology now holds two students, and the one at position 2 starts with two blank scores.
    EXPECT_EQ(biology.StudentCount(), 2);
    EXPECT_EQ(biology.StudentAt(2)->scores, (QStringList{"", ""}));

    // Reloading shows only the two records still waiting, so enrolling again cannot add Maya or
    // Omar a second time.
    TEnroll again(folder.Ctx());
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.List()->count(), 2);
}

TEST_F(EnrollWindowTest, NothingTickedEnrollsNobody)
{
    TEnroll window(folder.Ctx());
    ASSERT_TRUE(window.Load());
    window.EnrollButton()->click();
    EXPECT_TRUE(folder.prompter.Messages().isEmpty());
    EXPECT_TRUE(mails.empty());
    // The stored list must be byte-for-byte the fixture, so clicking with nothing ticked does not
    // rewrite it.
    EXPECT_EQ(Fixture(QStringLiteral("TempEnr.ANS")), [&] {
        QFile f(list);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
}

TEST_F(EnrollWindowTest, DeletingTheStoredList)
{
    // The same question is asked in both cases. Only a yes removes the file and reports it.
    const struct
    {
        const char* name;
        bool yes;
        bool exists;
        QStringList messages;
    } cases[] = {
        {"declined", false, true, {}},
        {"confirmed", true, false, {"Enrollees have been deleted."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.prompter.Clear();
        folder.prompter.Then(c.yes);
        TEnroll window(folder.Ctx());
        ASSERT_TRUE(window.Load());
        window.DeleteButton()->click();
        EXPECT_EQ(
            folder.prompter.Questions(),
            QStringList{"Are you sure you want to delete your stored enrollee file?  This will delete all of "
                        "the enrollees listed above."});
        EXPECT_EQ(folder.prompter.Messages(), c.messages);
        EXPECT_EQ(QFile::exists(list), c.exists);
    }
}

TEST_F(EnrollWindowTest, NoOneToEnroll)
{
    // A file holding nothing but dashed lines and a missing file both make Load fail with the same
    // message. The file is removed at the start of each pass.
    for (bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists);
        folder.prompter.Clear();
        QFile::remove(list);
        if (fileExists)
            folder.WriteFile(QStringLiteral("TempEnr.ANS"), "-------------\r\n-------------\r\n");
        TEnroll window(folder.Ctx());
        EXPECT_FALSE(window.Load());
        EXPECT_EQ(folder.prompter.Messages(), QStringList{"Sorry, there is no one to enroll."});
    }
}

} // namespace
