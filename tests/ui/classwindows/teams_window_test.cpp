// The team window: no project hides the grid, "Create New Teams" spreads
// the class at random over teams of the chosen size, typed team numbers
// follow the 1..999 rule, and deleting a project asks first and leaves its
// exams "Normal"; closing brings the highest team number up to date.

#include "classwindowsfixture.h"

#include "ui/classwindows/teammgm.h"
#include "ui/classwindows/teammodel.h"
#include "ui/grid/frozengrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <map>

namespace {

class TeamWindowTest : public ::testing::Test
{
protected:
    ClassWindowsFolder folder;
    // Six named students and one with an empty name, which the grid shows as "?".
    classtype doc = folder.ClassWith({"Ana", "Ben", "Cai", "Dee", "Eli", "Fay", ""});

    // Reads the display text of one team-grid column, heading row first.
    QStringList Column(const TTeamMgm& window, int column)
    {
        QStringList texts;
        const TeamModel& model = window.Model();
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, column).data().toString();
        return texts;
    }
};

TEST_F(TeamWindowTest, CreatesTeamsAndShowsThem)
{
    TTeamMgm window(folder.Ctx(), doc);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Team Management"));
    window.Open();
    // Before any project exists, the grid, the project list and the delete button are hidden.
    EXPECT_TRUE(window.Grid().isHidden());
    EXPECT_TRUE(window.Projects()->isHidden());
    EXPECT_TRUE(window.DeleteButton()->isHidden());
    EXPECT_EQ(window.CreateButton()->text(), QStringLiteral("Create New Teams"));

    // Replaces the team-size dialog with a function returning 3, so creating teams asks nothing.
    window.SetTeamSizeQuestion([] { return std::optional<int>(3); });
    window.CreateButton()->click();
    EXPECT_FALSE(window.Grid().isHidden());
    EXPECT_EQ(window.Projects()->currentText(), QStringLiteral("Team Project 1"));
    EXPECT_EQ(Column(window, 0), (QStringList{"Student", "Ana", "Ben", "Cai", "Dee", "Eli", "Fay", "?"}));
    const QStringList numbers = Column(window, 1);
    EXPECT_EQ(numbers.first(), QStringLiteral("Assigned Team"));
    std::map<QString, int> sizes;
    for (const QString& n : numbers.mid(1))
        ++sizes[n];
    // The team numbers are random, so only the sizes are checked: seven students in teams of three
    // make one team of 3 and two of 2.
    EXPECT_EQ(sizes, (std::map<QString, int>{{"1", 3}, {"2", 2}, {"3", 2}}));
    EXPECT_TRUE(doc.modified);

    // Cancelling the size question makes no project.
    window.SetTeamSizeQuestion([] { return std::optional<int>(); });
    window.CreateButton()->click();
    EXPECT_EQ(doc.teamProjects, QStringList{"Team Project 1"});
    window.accept();
    // Accepting writes the largest team number in use, 3, to highestTeam.
    EXPECT_EQ(doc.highestTeam, 3);
}

TEST_F(TeamWindowTest, SetTeamMembersAsksForTheSize)
{
    TNewTeam dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Team Members"));
    EXPECT_EQ(dialog.TeamSize()->value(), 2);
    EXPECT_EQ(dialog.TeamSize()->minimum(), 2);
    EXPECT_EQ(dialog.TeamSize()->maximum(), 20);
    EXPECT_EQ(dialog.Method()->currentText(), QStringLiteral("Random"));
    TTeamMgm window(folder.Ctx(), doc);
    window.Open();
    // With no replacement question set, the real TNewTeam dialog opens modally; the timer answers
    // it with size 4.
    QTimer::singleShot(0, &window, [&] {
        auto* ask = window.findChild<TNewTeam*>();
        ASSERT_NE(ask, nullptr);
        ask->TeamSize()->setValue(4);
        ask->accept();
    });
    window.CreateButton()->click();
    // Seven students in teams of four give teams 1 and 2.
    EXPECT_EQ(doc.MaxTeamNumber(QStringLiteral("Team Project 1")), 2);
}

TEST_F(TeamWindowTest, TypedTeamNumbers)
{
    TTeamMgm window(folder.Ctx(), doc);
    window.SetTeamSizeQuestion([] { return std::optional<int>(2); });
    window.Open();
    window.CreateButton()->click();
    TeamModel& model = window.Model();
    const QModelIndex ana = model.index(1, 1);
    folder.prompter.Clear();
    // 999 is the top of the allowed range and is stored.
    EXPECT_TRUE(model.setData(ana, QStringLiteral("999"), Qt::EditRole));
    EXPECT_EQ(ana.data().toString(), QStringLiteral("999"));
    // 1000 is outside 1 to 999, so setData fails with the message; 0 fails too and leaves 999 in
    // place.
    EXPECT_FALSE(model.setData(ana, QStringLiteral("1000"), Qt::EditRole));
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Sorry, valid team numbers are 1 to 999."});
    EXPECT_FALSE(model.setData(ana, QStringLiteral("0"), Qt::EditRole));
    EXPECT_EQ(ana.data().toString(), QStringLiteral("999"));
    // The student name column cannot be edited.
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    window.accept();
    // highestTeam takes the typed 999 on accept.
    EXPECT_EQ(doc.highestTeam, 999);
}

TEST_F(TeamWindowTest, DeletingAProjectAsksFirst)
{
    TTeamMgm window(folder.Ctx(), doc);
    window.SetTeamSizeQuestion([] { return std::optional<int>(2); });
    window.Open();
    window.CreateButton()->click();
    AddExam(doc, folder.Ctx(), QStringLiteral("Poster"), QString(), 0, 10);
    // Exam 1 is given the project as its test style, so deleting the project must reset it.
    doc.SetExamFieldValue(1, kExamTestStyle, QStringLiteral("Team Project 1"));
    // The first pass answers no and nothing changes; the second answers yes, the project goes and
    // the exam's style returns to Normal.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        folder.prompter.Clear();
        folder.prompter.Then(yes);
        window.DeleteButton()->click();
        EXPECT_EQ(folder.prompter.Questions(),
                  QStringList{"Are you sure you want to delete Team Project 1?"});
        EXPECT_EQ(folder.prompter.Messages(),
                  yes ? QStringList{"Team Project 1 has been deleted."} : QStringList{});
        EXPECT_EQ(doc.teamProjects.isEmpty(), yes);
        EXPECT_EQ(doc.ExamFieldValue(1, kExamTestStyle),
                  yes ? QStringLiteral("Normal") : QStringLiteral("Team Project 1"));
    }
    // With no project left the grid hides again, and accepting resets highestTeam to 0.
    EXPECT_TRUE(window.Grid().isHidden());
    window.accept();
    EXPECT_EQ(doc.highestTeam, 0);
}

TEST_F(TeamWindowTest, LooksRightWithTheSampleClass)
{
    // Replaces the seven-name class with the sample class before the window takes it.
    doc = folder.SampleClass();
    TTeamMgm window(folder.Ctx(), doc);
    window.SetTeamSizeQuestion([] { return std::optional<int>(2); });
    window.Open();
    window.CreateButton()->click();
    Snapshot(window, QStringLiteral("teams"));
}

} // namespace
