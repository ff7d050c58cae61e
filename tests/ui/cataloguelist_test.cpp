// How a document list reads its catalogue: the category filter merges texts
// that differ only in case or trailing blanks and lists all their entries,
// entries without a file are left out, empty names read "No Name", and no
// row cap hides documents that exist.

#include "core/cataloguetransaction.h"
#include "core/inidocument.h"
#include "ui/main/cataloguelist.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Builds an entry from UTF-8 literals, in the order file, name, category.
CatalogueEntry Entry(const char* file, const char* name, const char* category)
{
    return CatalogueEntry{QString::fromUtf8(file), QString::fromUtf8(name), QString::fromUtf8(category)};
}

// Six entries in catalogue order (indexes 1 to 6). The categories "Quiz", "quiz " and "QUIZ"
// differ only in case or trailing blanks. Entry 2 has an empty name, entry 4 has no file, and
// entry 5 has an empty category.
const std::vector<CatalogueEntry> kEntries = {
    Entry("a.tst", "Cells  ", "Quiz"),       Entry("b.tst", "", "quiz "),
    Entry("c.tst", "Fractions", "Homework"), Entry("", "No file", "Lab"),
    Entry("e.tst", "Spelling", ""),          Entry("f.tst", "Final", "QUIZ"),
};

// Pairs each row's 1-based catalogue index with its shown text, for example "2:No Name", so a test
// checks both which entry a row came from and how it reads.
QStringList Texts(const std::vector<CatalogueRow>& rows)
{
    QStringList texts;
    for (const CatalogueRow& row : rows)
        texts << QStringLiteral("%1:%2").arg(row.index).arg(row.text);
    return texts;
}

// "All" comes first, and the categories follow in first-seen order. The three Quiz spellings merge
// under the first one. "Lab" is still offered even though its only entry has no file. With rules
// {true, false}, the empty category is added at the end.
TEST(CatalogueList, FilterMergesCaseAndTrailingBlanksSpelledAsTheFirst)
{
    EXPECT_EQ(CatalogueFilterEntries(kEntries, CatalogueListRules{false, true}),
              (QStringList{"All", "Quiz", "Homework", "Lab"}));
    // "Open Test" offers the empty category too.
    EXPECT_EQ(CatalogueFilterEntries(kEntries, CatalogueListRules{true, false}),
              (QStringList{"All", "Quiz", "Homework", "Lab", ""}));
}

TEST(CatalogueList, RowsOfAFilterInCatalogueOrder)
{
    struct Case
    {
        const char* filter;
        CatalogueListRules rules;
        QStringList rows;
    };
    // Both "All" and an empty filter list every entry that has a file, so index 4 is skipped.
    // "quiz   " matches as "Quiz" does. "Lab" lists nothing. Under {true, false}, names stay raw:
    // "Cells  " keeps its blanks and the empty name stays empty instead of reading "No Name".
    const Case cases[] = {
        {"All", {false, true}, {"1:Cells", "2:No Name", "3:Fractions", "5:Spelling", "6:Final"}},
        {"", {false, true}, {"1:Cells", "2:No Name", "3:Fractions", "5:Spelling", "6:Final"}},
        {"Quiz", {false, true}, {"1:Cells", "2:No Name", "6:Final"}},
        {"quiz   ", {false, true}, {"1:Cells", "2:No Name", "6:Final"}},
        {"Lab", {false, true}, {}},
        {"Quiz", {true, false}, {"1:Cells  ", "2:", "6:Final"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(Texts(CatalogueRows(kEntries, QString::fromUtf8(c.filter), c.rules)), c.rows);
    }
}

// 1200 entries, with odd numbers in "Quiz" and even numbers in "quiz ", all merging into one
// filter entry. The inner block ends the transaction after its commit and before the main form
// reads the catalogue.
TEST(CatalogueList, ThePageListsEveryDocumentWithoutARowCap)
{
    UiTestFolder f;
    {
        CatalogueTransaction tests(f.Ctx(), Category::Test);
        for (int i = 1; i <= 1200; ++i)
            tests.Add(CatalogueEntry{QStringLiteral("/x/T%1.TST").arg(i), QStringLiteral("Test %1").arg(i),
                                     i % 2 ? QStringLiteral("Quiz") : QStringLiteral("quiz ")});
        ASSERT_TRUE(tests.Commit());
    }
    TTheMainForm form(f.Ctx());
    form.show();
    CataloguePage* page = form.DocumentPage(Category::Test);
    EXPECT_EQ(page->RowCount(), 1200);
    EXPECT_EQ(page->Filter()->count(), 2); // "All" and one "Quiz"
    // Index 1 is the merged "Quiz" entry, and it still covers all 1200 documents.
    page->Filter()->setCurrentIndex(1);
    EXPECT_EQ(page->RowCount(), 1200);
    // Rows count from 0 and catalogue indexes from 1, so row 1199 is entry 1200.
    ASSERT_TRUE(page->SelectRow(1199));
    EXPECT_EQ(page->SelectedIndex(), 1200);
    EXPECT_EQ(page->SelectedText(), QStringLiteral("Test 1200"));
}

TEST(CatalogueList, ShowingAPageSelectsAllAgain)
{
    UiTestFolder f;
    f.AddDocument(Category::Reports, QStringLiteral("Grades"), QStringLiteral("Term"));
    f.AddDocument(Category::Reports, QStringLiteral("Letters"), QStringLiteral("Parents"));
    TTheMainForm form(f.Ctx());
    form.show();
    // Filter index 2 is a choice that holds only one of the two documents, as the count of 1
    // shows. Leaving the page and returning must bring back "All".
    form.Pages()->setCurrentIndex(TTheMainForm::ReportsPage);
    CataloguePage* page = form.DocumentPage(Category::Reports);
    page->Filter()->setCurrentIndex(2);
    EXPECT_EQ(page->RowCount(), 1);
    form.Pages()->setCurrentIndex(TTheMainForm::ExamsPage);
    form.Pages()->setCurrentIndex(TTheMainForm::ReportsPage);
    EXPECT_EQ(page->Filter()->currentText(), QStringLiteral("All"));
    EXPECT_EQ(page->RowCount(), 2);
}

} // namespace

namespace {

// Writes a count of 4 and raw sections directly. Section and key names vary in case, N appears
// twice, C holds an '=' of its own, X is an unknown key, TEST3 is missing and TEST4 has no file.
// ReadCatalogue must agree with GetEntry on every index up to the count.
TEST(CatalogueList, ReadsEntriesAsTheCatalogueDoes)
{
    UiTestFolder f;
    TMemIniFile2& master = f.Ctx().Master();
    master.WriteRaw(QStringLiteral("TESTs"), QStringLiteral("NT"), QStringLiteral("4"));
    master.LoadFromText(master.ToText() +
                        QStringLiteral("[test1]\r\nfn=/a.tst\r\nN=Two~!~@!a1~lines\r\nN=second\r\n"
                                       "C=Quiz=Test\r\nX=1\r\n"
                                       "[TEST2]\r\nFN=/b.tst\r\n[TEST4]\r\nN=no file\r\n"));
    const std::vector<CatalogueEntry> entries = ReadCatalogue(f.Ctx(), Category::Test);
    // The count key decides the size: the missing section still yields an entry.
    ASSERT_EQ(entries.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const CatalogueEntry expected = f.Ctx().Catalogue(Category::Test).GetEntry(i);
        EXPECT_EQ(entries[size_t(i - 1)].fileName, expected.fileName);
        EXPECT_EQ(entries[size_t(i - 1)].name, expected.name);
        EXPECT_EQ(entries[size_t(i - 1)].category, expected.category);
    }
    // The first N value supplies the name, with its escape read as a line break. The category
    // keeps everything after the first '='.
    EXPECT_EQ(entries[0].name, QStringLiteral("Two\r\nlines"));
    EXPECT_EQ(entries[0].category, QStringLiteral("Quiz=Test"));
}

} // namespace
