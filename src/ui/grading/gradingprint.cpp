/*
 * Prints the chosen handed-in exams of a test, each laid out with the test layout and its own exam
 * overlay. PrintExams builds the labels in ExamsOfTest order and lets the teacher untick exams in
 * TSelectExams. It then asks for a printer through the grading hooks. PrintExamPages maps the
 * ticked positions back to exam indices and draws every page of each layout through a single
 * painter.
 */
#include "ui/grading/gradingprint.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "examlayout/gradingoverlay.h"
#include "examlayout/testlayout.h"
#include "grading/examlist.h"
#include "ui/grading/gradingoverlays.h"
#include "ui/grading/gradingsupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

TSelectExams::TSelectExams(const QStringList& names, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget)
{
    setWindowTitle(QStringLiteral("Select Exams"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Exams to Print")));
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, m_list);
        // Each item starts ticked, so pressing OK right away prints every exam.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Positions line up with the names given to the constructor, which PrintExamPages indexes against
// ExamsOfTest again.
std::vector<int> TSelectExams::Ticked() const
{
    std::vector<int> ticked;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            ticked.push_back(i);
    return ticked;
}

void PrintExamPages(AppContext& context, const TestData& list, const QString& testName, const testtype& test,
                    const std::vector<int>& chosen, QPrinter& printer)
{
    const std::vector<int> exams = ExamsOfTest(list, testName);
    // Margins are zero and the layout gets the full page size in inches at the printer's DPI, so
    // page placement is left to the layout.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    LayoutOptions options;
    options.target = LayoutTarget::Printer;
    options.dpi = printer.logicalDpiX();
    options.pageInches = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    // With collated copies the whole set is repeated; otherwise the printer
    // makes the copies of each page.
    int sets = 1;
    // For example, 3 collated copies gives sets = 3 and a printer copy count of 1, so the whole
    // chosen run is drawn three times in order.
    if (printer.collateCopies() && printer.copyCount() > 1) {
        sets = printer.copyCount();
        printer.setCopyCount(1);
    }
    QPainter painter;
    for (int set = 0; set < sets; ++set)
        for (const int k : chosen) {
            // Positions outside the current exam list are skipped instead of indexing past it.
            if (k < 0 || size_t(k) >= exams.size())
                continue;
            const HandedInExam& exam = list.exams[size_t(exams[size_t(k)])];
            // The label uses k + 1, matching the numbering shown in the chooser.
            options.grading = ExamOverlay(context, exam, ExamLabel(exam, k + 1), test);
            const TestLayout layout(test, options);
            for (int page = 0; page < layout.PageCount(); ++page) {
                // The painter is begun on the first page, so no blank page comes before it. Every
                // later page starts with newPage, and a failure of begin or newPage ends printing.
                if (!painter.isActive()) {
                    if (!painter.begin(&printer))
                        return;
                } else if (!printer.newPage()) {
                    return;
                }
                layout.DrawPage(painter, page);
            }
        }
}

void PrintExams(AppContext& context, const TestData& list, const QString& testName, const testtype& test,
                QWidget* parent)
{
    const std::vector<int> exams = ExamsOfTest(list, testName);
    QStringList names;
    for (size_t k = 0; k < exams.size(); ++k)
        names << ExamLabel(list.exams[size_t(exams[k])], int(k) + 1);
    TSelectExams select(names, parent);
    if (RunGradingDialog(context, select) != QDialog::Accepted)
        return;
    const std::vector<int> chosen = select.Ticked();
    if (chosen.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The copy count starts at 1 before the print dialog; PrintExamPages then reads what the
    // teacher chose.
    printer.setCopyCount(1);
    if (!GradingHooksOf(context).choosePrinter(printer, parent))
        return;
    PrintExamPages(context, list, testName, test, chosen, printer);
}
