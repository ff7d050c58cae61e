// The designer's object dialogs: the text dialog's pick lists insert the
// tags the evaluator reads, at the caret and within the text limit; the grid
// dialog keeps or drops columns, shows the totals only for Tests rows and
// stores the fields it offers (and one it does not know); the attendance
// dialog returns the checked codes in the class's order. Through the
// designer, a cancelled dialog adds nothing and a click on the selected
// object opens its dialog again.
#include "answerdialog.h"
#include "reports/reportsfixture.h"
#include "ui/reports/reportattendancedialog.h"
#include "ui/reports/reportgriddialog.h"
#include "ui/reports/reportsform.h"
#include "ui/reports/reporttextdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Writes the shared class to GBOOKS/BIOLOGY1.CSF and catalogues it, so the designer test can open
// it with ShowClass.
class ReportDialogsTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        classFile = folder.Path("GBOOKS/BIOLOGY1.CSF");
        // The folder must exist before the store writes the file, and the catalogue entry is added
        // only after the write succeeds.
        QDir().mkpath(folder.Path("GBOOKS"));
        TMemIniFile2 store(Ctx(), classFile);
        WriteClass(doc, store);
        ASSERT_TRUE(store.WriteToFile().Ok());
        folder.Catalogue(Category::Gbooks, {classFile, "Biology 1", {}});
    }

    // Returns the first item whose text matches exactly, or nullptr when there is none; callers
    // assert on the null.
    static QListWidgetItem* Entry(QListWidget* list, const QString& text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Pictures of the dialogs for a look, when asked for.
    static void Keep(QWidget& window, const QString& name)
    {
        // With MW_REPORTS_KEEP_DIR unset, the window is not grabbed at all; when it is set, a PNG
        // named after the dialog is saved in that folder.
        const QString keep = qEnvironmentVariable("MW_REPORTS_KEEP_DIR");
        if (!keep.isEmpty())
            window.grab().save(keep + "/" + name + ".png");
    }

    QString classFile;
};

TEST_F(ReportDialogsTest, TextDialogInsertsEachListsTagAtTheCaret)
{
    using D = TEditReportTextObject;
    struct Case
    {
        D::List list;
        const char* entry;
        int term; // the attendance term choice
        const char* tag;
    };
    // Each row pairs a pick list entry with the tag it must insert. Statistics in the Test Fields
    // list give EXAMSF rather than EXAMF, and Totals entries put TF before the list's own prefix.
    // An attendance entry with term choice 2 gives TT2 instead of TF, and date formats insert a
    // DATE index rather than the text shown.
    const Case cases[] = {
        {D::StudentFields, "Name", 0, "<STUDF:Name>"},
        {D::StudentFields, "Parent Password", 0, "<STUDF:Parent Password>"},
        {D::TestFields, "Name", 0, "<EXAMF:Name>"},
        {D::TestFields, "Max Points", 0, "<EXAMF:Max Points>"},
        {D::TestFields, "Standard Deviation", 0, "<EXAMSF:Standard Deviation>"},
        {D::StudentTest, "Group #", 0, "<STUDTF:Group #>"},
        {D::Totals, "Name", 0, "<TF:EXAMF:Name>"},
        {D::Totals, "Median", 0, "<TF:EXAMSF:Median>"},
        {D::Totals, "Percent Correct", 0, "<TF:STUDTF:Percent Correct>"},
        {D::Attendance, "Absent", 0, "<TF:ATND:Absent>"},
        {D::Attendance, "Tardy", 2, "<TT2:ATND:Tardy>"},
        {D::Misc, "Class Name", 0, "<MISC:CLASS_NAME>"},
        {D::Misc, "Class Login Number", 0, "<MISC:Class Login Number>"},
        {D::Misc, "Tuesday, September 1, 2026", 0, "<DATE:0>"},
        {D::Misc, "09/01/26", 0, "<DATE:4>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A fresh dialog is built for each case; its CRLF shows as a single newline in the editor,
        // and Text() turns it back into CRLF.
        D dialog(doc, Ctx().Settings(), Ctx().Today(), QStringLiteral("Dear ,\r\nbye"));
        EXPECT_EQ(dialog.Editor()->toPlainText(), "Dear ,\nbye");
        QTextCursor caret = dialog.Editor()->textCursor();
        // Position 5 is just after "Dear ", so the tag must land before the comma.
        caret.setPosition(5);
        dialog.Editor()->setTextCursor(caret);
        // The term choice only changes attendance tags; the other cases leave it at Total.
        dialog.AttendanceTerm()->setCurrentIndex(c.term);
        QListWidget* list = dialog.PickList(c.list);
        QListWidgetItem* item = Entry(list, QString::fromUtf8(c.entry));
        ASSERT_NE(item, nullptr);
        // Emitting the signal stands in for a mouse click on the entry.
        emit list->itemClicked(item);
        EXPECT_EQ(dialog.Text(), QStringLiteral("Dear ") + c.tag + QStringLiteral(",\r\nbye"));
    }
}

TEST_F(ReportDialogsTest, TextDialogListsTheClassAndKeepsTheTextWithinItsLimit)
{
    TEditReportTextObject dialog(doc, Ctx().Settings(), Ctx().Today(), QString());
    dialog.show();
    Keep(dialog, "textdialog");
    EXPECT_EQ(dialog.AttendanceTerm()->count(), 3); // "Total", then one per term
    EXPECT_EQ(dialog.AttendanceTerm()->itemText(2), "Term: 11-01-2026");
    EXPECT_EQ(dialog.PickList(TEditReportTextObject::Misc)->count(), 6 + 8 + 9);
    // Totals offers one entry for every Test Fields entry and every Student Test entry.
    EXPECT_EQ(dialog.PickList(TEditReportTextObject::Totals)->count(),
              dialog.PickList(TEditReportTextObject::TestFields)->count() +
                  dialog.PickList(TEditReportTextObject::StudentTest)->count());

    // Only four characters of room remain, so clicking the first student field, whose tag the
    // designer test shows as "<STUDF:Name>", inserts just "<STU" and the text stops at kMaxLength.
    const QString nearlyFull(TEditReportTextObject::kMaxLength - 4, QLatin1Char('x'));
    dialog.Editor()->setPlainText(nearlyFull);
    dialog.Editor()->moveCursor(QTextCursor::End);
    QListWidget* list = dialog.PickList(TEditReportTextObject::StudentFields);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(dialog.Text(), nearlyFull + "<STU");
}

TEST_F(ReportDialogsTest, GridDialogColumnsTotalsAndFields)
{
    // A new grid starts with four columns, Students rows and category totals checked.
    ReportObject grid = NewGridObject(false);
    // A tag outside the offered lists must still be kept, and it is shown as an Other entry.
    grid.fields[3] = QStringLiteral("<STUDF:Locker>"); // a field the class does not offer
    TEditReportGridObject dialog(Ctx(), doc, grid);
    EXPECT_EQ(dialog.ColumnCount()->value(), 4);
    EXPECT_EQ(dialog.RowSource()->currentText(), "Students");
    EXPECT_TRUE(dialog.CategoryTotals()->isChecked());
    EXPECT_FALSE(dialog.TermTotals()->isChecked() || dialog.FinalTotals()->isChecked());
    // The totals boxes are hidden for Students rows and appear once the row source switches to
    // index 1, which Apply stores as Tests.
    EXPECT_TRUE(dialog.CategoryTotals()->isHidden());
    dialog.RowSource()->setCurrentIndex(1);
    EXPECT_FALSE(dialog.CategoryTotals()->isHidden());
    EXPECT_FALSE(dialog.FinalTotals()->isHidden());
    EXPECT_EQ(dialog.FieldList(0)->currentIndex(), -1);

    struct Column
    {
        const char* heading;
        const char* type;
        const char* name;
        const char* field;
    };
    // Each column's type and name pick the tag. FINAL types add a TF prefix, and the Attendance
    // column gives a plain ATND tag without one.
    const Column columns[] = {{"Who", "Student Field", "Name", "<STUDF:Name>"},
                              {"Test", "Test Field", "Name", "<EXAMF:Name>"},
                              {"Pts", "Test Field", "Max Points", "<EXAMF:Max Points>"},
                              {"Mean", "Test Stat", "Mean", "<EXAMSF:Mean>"},
                              {"Avg", "FINAL Test Stat", "Mean", "<TF:EXAMSF:Mean>"},
                              {"Score", "Student Test", "Raw Score", "<STUDTF:Raw Score>"},
                              {"Grade", "FINAL Student Test", "Grades", "<TF:STUDTF:Grades>"},
                              {"Away", "Attendance", "Absent", "<ATND:Absent>"},
                              {"#", "Misc Field", "Row#", "<MISC:Row#>"}};
    const int n = int(std::size(columns));
    // There is one column more than the table, so the last column gets no field and stores an
    // empty string.
    dialog.ColumnCount()->setValue(n + 1);
    EXPECT_EQ(dialog.Settings()->columnCount(), n + 1);
    // Growing the column count keeps the unknown field in column 3.
    EXPECT_EQ(dialog.FieldList(3)->currentText(), "Other: <STUDF:Locker>"); // kept while growing
    for (int c = 0; c < n; ++c) {
        dialog.Settings()->item(0, c)->setText(QString::fromUtf8(columns[c].heading));
        EXPECT_TRUE(
            dialog.ChooseField(c, QString::fromUtf8(columns[c].type), QString::fromUtf8(columns[c].name)))
            << columns[c].field;
    }
    // A name missing from the chosen type's list is refused.
    EXPECT_FALSE(dialog.ChooseField(0, "Student Field", "Shoe Size"));

    // Apply writes into a copy, so grid stays as it was built.
    ReportObject applied = grid;
    dialog.Apply(applied);
    EXPECT_EQ(applied.rowSource, int(RowSource::Tests));
    ASSERT_EQ(applied.fields.size(), n + 1);
    for (int c = 0; c < n; ++c) {
        EXPECT_EQ(applied.headings[c], QString::fromUtf8(columns[c].heading));
        EXPECT_EQ(applied.fields[c], QString::fromUtf8(columns[c].field));
    }
    EXPECT_EQ(applied.fields[n], "");
    // After Apply, every column width is reset to -1, with one width per column.
    EXPECT_EQ(applied.columnWidths, std::vector<int>(size_t(n + 1), -1));

    // Shrinking to two columns drops the trailing headings, fields and widths.
    dialog.ColumnCount()->setValue(2);
    dialog.Apply(applied);
    EXPECT_EQ(applied.headings, (QStringList{"Who", "Test"}));
    EXPECT_EQ(applied.columnWidths.size(), 2u);
}

TEST_F(ReportDialogsTest, GridDialogPreviewFillsTheRowsAsTheReportWill)
{
    ReportObject grid = NewGridObject(false);
    grid.headings = {"Name", "HW 1"};
    grid.fields = {"<STUDF:Name>", "<STUDTF:Raw Score>"};
    TEditReportGridObject dialog(Ctx(), doc, grid);
    // The preview is filled through the button captioned CreatePreview, which is found by its
    // text.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "CreatePreview")
            button->click();
    dialog.show();
    Keep(dialog, "griddialog");
    const QTableWidget* preview = dialog.PreviewGrid();
    // Row 0 repeats the headings, and each later row is one student, filled from the same tags the
    // report evaluates.
    ASSERT_EQ(preview->rowCount(), 3);
    ASSERT_EQ(preview->columnCount(), 2);
    EXPECT_EQ(preview->item(0, 1)->text(), "HW 1");
    EXPECT_EQ(preview->item(1, 0)->text(), "Ann Lee");
    EXPECT_EQ(preview->item(1, 1)->text(), "8");
    EXPECT_EQ(preview->item(2, 1)->text(), "6");
}

TEST_F(ReportDialogsTest, AttendanceDialogReturnsCheckedCodesInTheClassOrder)
{
    // At least three codes are needed so that the second and last codes differ.
    ASSERT_GE(doc.CodeCount(), 3);
    TEditReportAttndObject fresh(doc, {});
    EXPECT_EQ(fresh.List()->count(), doc.CodeCount());
    EXPECT_TRUE(fresh.Codes().isEmpty());

    const QString second = doc.codes[1].name, last = doc.codes.back().name;
    // Stored codes come back in the class's order, second before last, and "Gone", which the class
    // lacks, is dropped.
    TEditReportAttndObject dialog(doc, {last, "Gone", second});
    EXPECT_EQ(dialog.Codes(), (QStringList{second, last}));
    // Row 1 holds the second code, so unchecking it leaves only the last.
    dialog.List()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.Codes(), QStringList{last});
}

TEST_F(ReportDialogsTest, TheDesignerSetsUpNewObjectsInTheirDialogs)
{
    TReportsForm form(Ctx());
    ASSERT_TRUE(form.ShowClass(classFile));
    auto& objects = form.Document().Report().objects;

    // The answer is queued before AddObject because the dialog runs modally, and the zero-delay
    // timer fires inside its event loop. Rejecting the dialog adds no object.
    AnswerDialog<TEditReportTextObject>([](TEditReportTextObject& d) { d.reject(); });
    form.AddObject(ReportKind::Text);
    EXPECT_TRUE(objects.empty());

    AnswerDialog<TEditReportTextObject>([](TEditReportTextObject& d) {
        d.Editor()->setPlainText("Report card\nfor ");
        d.Editor()->moveCursor(QTextCursor::End);
        QListWidget* list = d.PickList(TEditReportTextObject::StudentFields);
        emit list->itemClicked(list->item(0));
        d.accept();
    });
    form.AddObject(ReportKind::Text);
    ASSERT_EQ(objects.size(), 1u);
    // The editor's newline is stored as CRLF.
    EXPECT_EQ(objects[0].text, "Report card\r\nfor <STUDF:Name>");
    // Selection numbers count the report itself as 0, so the first object is 1.
    EXPECT_EQ(form.SelectedObject(), 1);

    // A click on the selected object opens its dialog with what it holds.
    QString shown;
    AnswerDialog<TEditReportTextObject>([&shown](TEditReportTextObject& d) {
        shown = d.Editor()->toPlainText();
        d.Editor()->setPlainText("Changed");
        d.accept();
    });
    // Clicking the object already selected opens its dialog, which shows the stored text with
    // plain newlines.
    form.ClickObject(1);
    EXPECT_EQ(shown, "Report card\nfor <STUDF:Name>");
    EXPECT_EQ(objects[0].text, "Changed");

    AnswerDialog<TEditReportGridObject>([](TEditReportGridObject& d) {
        EXPECT_EQ(d.ColumnCount()->value(), 4);
        d.ColumnCount()->setValue(2);
        d.ChooseField(0, "Student Field", "Name");
        d.ChooseField(1, "FINAL Student Test", "Grades");
        d.accept();
    });
    form.AddObject(ReportKind::Grid);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].fields, (QStringList{"<STUDF:Name>", "<TF:STUDTF:Grades>"}));
    // Row source and category totals keep the new grid's defaults when only the columns change.
    EXPECT_EQ(objects[1].rowSource, int(RowSource::Students));
    EXPECT_TRUE(objects[1].categoryTotals);

    AnswerDialog<TEditReportAttndObject>([](TEditReportAttndObject& d) {
        // Checking row 1 selects the class's second attendance code.
        d.List()->item(1)->setCheckState(Qt::Checked);
        d.accept();
    });
    form.AddObject(ReportKind::Attendance);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2].attendanceCodes, QStringList{doc.codes[1].name});

    // "GradeBook" needs no dialog, and a gradebook grid has none to open.
    form.AddObject(ReportKind::Grid, true);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_TRUE(objects[3].gradebookGrid);
    EXPECT_FALSE(form.EditSelected());
    // Object 2 is the first ordinary grid; rejecting its dialog makes EditSelected return false
    // and leaves its two fields alone.
    form.SelectObject(2);
    AnswerDialog<TEditReportGridObject>([](TEditReportGridObject& d) { d.reject(); });
    EXPECT_FALSE(form.EditSelected());
    EXPECT_EQ(objects[1].fields.size(), 2);
}

} // namespace
