// Print Classes in the designer: the class picker's checked classes print
// one after another into one document (read back from the PDF with
// pdftotext), Print This prints the page shown, a class whose file is gone is reported and skipped, and a
// cancelled picker prints nothing.
#include "answerdialog.h"
#include "reports/reportsfixture.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/printing/printtest.h"
#include "ui/reports/reportsform.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPrinter>

namespace {

class ReportPrintClassesTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        QDir().mkpath(folder.Path("GBOOKS"));
        Write(doc, "GBOOKS/BIO1.CSF", "Biology 1");
        folder.Catalogue(Category::Gbooks, {folder.Path("GBOOKS/GONE.CSF"), "Lost class", {}});
        classtype other;
        BuildClass(other);
        other.className = QStringLiteral("Biology 2");
        other.students[0].fields[0] = QStringLiteral("Cy Fox");
        other.students.pop_back();
        Write(other, "GBOOKS/BIO2.CSF", "Biology 2");
    }

    void Write(classtype& c, const QString& name, const QString& catalogueName)
    {
        TMemIniFile2 store(Ctx(), folder.Path(name));
        WriteClass(c, store);
        ASSERT_TRUE(store.WriteToFile().Ok());
        folder.Catalogue(Category::Gbooks, {folder.Path(name), catalogueName, {}});
    }

    // The shared dialogs, with the printer answered by a PDF file.
    PrintAsks AsksPrintingTo(TReportsForm& form, const QString& pdf)
    {
        PrintAsks asks = DefaultPrintAsks(Ctx(), &form);
        asks.print = [this, pdf](bool askCopies, bool, const PrintAsks::Job& job) {
            ++printerDialogs;
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            RunOnPrinter(printer, askCopies, job);
            return true;
        };
        return asks;
    }

    // Ticks the given rows of the class picker once it is open.
    static void TickClasses(std::vector<int> rows, bool accept = true)
    {
        AnswerDialog<TSelectClasses>([rows, accept](TSelectClasses& picker) {
            for (int row : rows)
                picker.List()->item(row)->setCheckState(Qt::Checked);
            accept ? picker.accept() : picker.reject();
        });
    }

    static QAction* Command(TReportsForm& form, const QString& text)
    {
        for (QAction* action : form.findChildren<QAction*>())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    int printerDialogs = 0;
};

TEST_F(ReportPrintClassesTest, PrintsEveryPageOfEachCheckedClassIntoOneDocument)
{
    TReportsForm form(Ctx());
    ReportObject card = NewReportObject(ReportKind::Text, {}, {});
    card.text = QStringLiteral("Report card of <STUDF:Name> in <MISC:CLASS_NAME>");
    form.Document().Report().objects.push_back(card);
    const QString pdf = folder.Path("cards.pdf");
    form.SetPrintAsks(AsksPrintingTo(form, pdf));

    QAction* printClasses = Command(form, "Print Classes");
    ASSERT_NE(printClasses, nullptr);
    TickClasses({0, 1, 2});
    printClasses->trigger();

    EXPECT_EQ(printerDialogs, 1);
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Could not load class file Lost class"});
    const QString text = PdfText(pdf);
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3) << qPrintable(text); // Ann and Ben, then Cy
    const qsizetype ann = text.indexOf("Report card of Ann Lee in Biology 1");
    const qsizetype ben = text.indexOf("Report card of Ben Ray in Biology 1");
    const qsizetype cy = text.indexOf("Report card of Cy Fox in Biology 2");
    EXPECT_TRUE(ann >= 0 && ben > ann && cy > ben) << qPrintable(text);

    // Print This prints the page shown.
    form.ShowPage(2);
    ASSERT_TRUE(form.PrintThis());
    const QString page = PdfText(pdf);
    EXPECT_EQ(page.count(QLatin1Char('\f')), 1);
    EXPECT_TRUE(page.contains("Report card of Ben Ray in Biology 1")) << qPrintable(page);
}

TEST_F(ReportPrintClassesTest, NothingIsPrintedWithoutAClass)
{
    TReportsForm form(Ctx());
    const QString pdf = folder.Path("none.pdf");
    form.SetPrintAsks(AsksPrintingTo(form, pdf));
    TickClasses({}, false);
    EXPECT_EQ(form.PrintClasses(), 0);
    TickClasses({});
    EXPECT_EQ(form.PrintClasses(), 0);
    EXPECT_EQ(printerDialogs, 0);
    EXPECT_FALSE(QFile::exists(pdf));

    // Only the lost class: the printer is asked, nothing is printed, and
    // no empty PDF is left behind.
    TickClasses({1});
    EXPECT_EQ(form.PrintClasses(), 0);
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(folder.prompter.Messages(), QStringList{"Could not load class file Lost class"});
}

} // namespace
