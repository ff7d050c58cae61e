// Team projects: random team building through the program's random source
// (sizes differ by at most one, numbers handed out in turn), the rules for a
// typed team number, and what deleting a project leaves behind.

#include "gradebookfixture.h"

#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/teams.h"

#include <map>

namespace {

class TeamsTest : public GradebookTest
{
protected:
    // Makes a new class of exactly the given size. It adds students or deletes from the end as
    // needed, then names each one so every row is filled.
    classtype ClassOf(int students)
    {
        classtype doc;
        NewClass(doc, Ctx());
        while (doc.StudentCount() < students)
            AddStudent(doc, Ctx());
        while (doc.StudentCount() > students)
            doc.DeleteStudent(doc.StudentCount());
        for (int n = 1; n <= students; ++n)
            doc.StudentAt(n)->SetField(1, QStringLiteral("Student %1").arg(n));
        return doc;
    }
    // Returns each student's entry in the project's column, in class order.
    static QStringList Numbers(const classtype& doc, const QString& project)
    {
        QStringList numbers;
        for (const studenttype& s : doc.students)
            numbers << s.Field(doc.FieldIndex(project));
        return numbers;
    }
};

TEST_F(TeamsTest, RandomTeamsSpreadStudentsEvenly)
{
    const struct
    {
        const char* name;
        int students, size;
        // Seven in threes makes three teams of 3, 2 and 2. A size of 40 is clamped to 20, so 25
        // students split into two teams of 13 and 12.
        std::map<int, int> sizes; // team number -> members
    } cases[] = {
        {"seven in threes", 7, 3, {{1, 3}, {2, 2}, {3, 2}}},
        {"six in pairs", 6, 2, {{1, 2}, {2, 2}, {3, 2}}},
        {"one student", 1, 2, {{1, 1}}},
        {"size clamped to twenty", 25, 40, {{1, 13}, {2, 12}}},
        {"no students", 0, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        classtype doc = ClassOf(c.students);
        const int fieldsBefore = doc.FieldCount();
        // The modified flag is cleared so the later check proves that building teams sets it.
        doc.modified = false;
        const QString project = CreateRandomTeams(doc, Ctx(), c.size);
        EXPECT_EQ(project, QStringLiteral("Team Project 1"));
        EXPECT_EQ(doc.teamProjects, QStringList{project});
        EXPECT_EQ(doc.FieldCount(), fieldsBefore + 1);
        EXPECT_EQ(doc.fieldNames.last(), project);
        std::map<int, int> sizes;
        for (const QString& number : Numbers(doc, project))
            ++sizes[number.toInt()];
        EXPECT_EQ(sizes, c.sizes);
        // The highest team number recorded equals the largest number handed out, or 0 when there
        // are no students.
        EXPECT_EQ(doc.highestTeam, c.sizes.empty() ? 0 : c.sizes.rbegin()->first);
        EXPECT_TRUE(doc.modified);
    }
}

TEST_F(TeamsTest, TheDrawComesFromTheContextsRandomSource)
{
    // The same seed gives the same teams; the teams are not simply the class order.
    auto teamsWithSeed = [this](quint64 seed) {
        // The seed is set before the class is built, so the whole draw depends only on that seed.
        Ctx().SeedRandom(seed);
        classtype doc = ClassOf(12);
        const QString project = CreateRandomTeams(doc, Ctx(), 3);
        return Numbers(doc, project);
    };
    const QStringList first = teamsWithSeed(7);
    EXPECT_EQ(teamsWithSeed(7), first);
    // These are the numbers that dealing twelve students in class order into four teams would
    // give. No seed tried may produce them.
    const QStringList inOrder{"1", "2", "3", "4", "1", "2", "3", "4", "1", "2", "3", "4"};
    QSet<QStringList> seen;
    for (quint64 seed : {1, 2, 3, 4, 5})
        seen.insert(teamsWithSeed(seed));
    EXPECT_GT(seen.size(), 1);
    EXPECT_FALSE(seen.contains(inOrder));
}

TEST_F(TeamsTest, SecondProjectTakesTheNextFreeName)
{
    classtype doc = ClassOf(4);
    CreateRandomTeams(doc, Ctx(), 2);
    // The first project already holds "Team Project 1", so the next name goes to 2.
    EXPECT_EQ(CreateRandomTeams(doc, Ctx(), 2), QStringLiteral("Team Project 2"));
}

TEST_F(TeamsTest, TypedTeamNumbers)
{
    const struct
    {
        const char* name;
        const char* typed;
        TeamNumberEdit outcome;
        const char* stored;
    } cases[] = {
        {"largest", "999", TeamNumberEdit::Stored, "999"},
        {"too large", "1000", TeamNumberEdit::TooLarge, "1"},
        {"zero", "0", TeamNumberEdit::Ignored, "1"},
        {"negative", "-3", TeamNumberEdit::Ignored, "1"},
        {"empty", "", TeamNumberEdit::Ignored, "1"},
        {"not whole", "3.7", TeamNumberEdit::Ignored, "1"},
        {"letters", "two", TeamNumberEdit::Ignored, "1"},
        {"blanks around", " 4 ", TeamNumberEdit::Stored, "4"},
        {"same again", "1", TeamNumberEdit::Unchanged, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A single student always lands in team 1. That is the value left behind when an edit is
        // refused.
        classtype doc = ClassOf(1);
        const QString project = CreateRandomTeams(doc, Ctx(), 2);
        // Only the Stored outcome may set the modified flag. Unchanged, Ignored and TooLarge leave
        // it clear.
        doc.modified = false;
        EXPECT_EQ(SetTeamNumber(doc, project, 1, QString::fromLatin1(c.typed)), c.outcome);
        EXPECT_EQ(doc.StudentAt(1)->Field(doc.FieldIndex(project)), QString::fromLatin1(c.stored));
        EXPECT_EQ(doc.modified, c.outcome == TeamNumberEdit::Stored);
    }
}

TEST_F(TeamsTest, DeletingAProjectTurnsItsExamsNormalAndDropsTheField)
{
    classtype doc = ClassOf(4);
    const QString first = CreateRandomTeams(doc, Ctx(), 2);
    const QString second = CreateRandomTeams(doc, Ctx(), 2);
    AddExam(doc, Ctx(), QStringLiteral("Poster"), QString(), 0, 10);
    AddExam(doc, Ctx(), QStringLiteral("Model"), QString(), 0, 10);
    doc.SetExamFieldValue(1, kExamTestStyle, first);
    doc.SetExamFieldValue(2, kExamTestStyle, second);
    // Earlier prompts are cleared so that only the deletion's message is compared.
    folder.prompter.Clear();

    ASSERT_TRUE(DeleteTeamProject(doc, Ctx(), first));
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Team Project 1 has been deleted."});
    EXPECT_EQ(doc.teamProjects, QStringList{second});
    EXPECT_EQ(doc.FieldIndex(first), -1);
    // Each student's row must shrink with the class's field list, or the columns would drift out
    // of step.
    for (const studenttype& s : doc.students)
        EXPECT_EQ(s.FieldCount(), doc.FieldCount());
    // An exam styled after the deleted project returns to "Normal". The exam tied to the other
    // project keeps its style.
    EXPECT_EQ(doc.ExamFieldValue(1, kExamTestStyle), QStringLiteral("Normal"));
    EXPECT_EQ(doc.ExamFieldValue(2, kExamTestStyle), second);
}

} // namespace
