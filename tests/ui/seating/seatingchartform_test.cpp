/*
 * Drives the seating chart window with scripted replies. ClassOf builds a class of numbered
 * pupils, Answers supplies the replies for the chart-name, layout and reseat dialogs, and the
 * fixture opens the form on a class with those replies. The tests cover refusing an empty class,
 * naming the first chart, and adding, editing, switching and deleting charts that are written back
 * to the class. They also cover manual reseating, drag snapping, one-page printing read back with
 * pdftotext, and the layout dialog's check.
 */
#include "common/testdatafolder.h"
#include "gradebook/classtype.h"
#include "ui/seating/seatingcanvas.h"
#include "ui/seating/seatingchartform.h"
#include "ui/seating/seatingdialogs.h"

#include <QComboBox>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a class named Period 2 with students PupilK FamilyK for K from 1 up to the count; a count
// of 0 gives a class without students.
classtype ClassOf(int students)
{
    classtype doc;
    doc.className = QStringLiteral("Period 2");
    doc.fieldNames = {QStringLiteral("Name")};
    for (int k = 1; k <= students; ++k) {
        studenttype s;
        s.SetField(1, QStringLiteral("Pupil%1 Family%1").arg(k));
        doc.students.push_back(s);
    }
    return doc;
}

// Answers the window's dialogs as a teacher would.
struct Answers
{
    // Names are handed out one per chart-options call. When the list is empty, the call returns
    // nullopt, which is how the tests cancel naming a chart.
    QStringList names{QStringLiteral("Room 12")};
    QString team;
    std::optional<LayoutChoice> layout;
    // Grade-sheet order is used unless a test asks for a manual reseat.
    std::optional<ReseatDialog::Method> reseat = ReseatDialog::GradeSheetOrder;
    int asked = 0;

    SeatingAsks Asks()
    {
        SeatingAsks asks;
        // The lambdas capture this, so the Answers must outlive the form. The fixture declares
        // answers before form, so answers is destroyed after form.
        asks.chartOptions = [this](const QString&, bool) -> std::optional<SeatingAsks::ChartOptions> {
            if (names.isEmpty())
                return std::nullopt;
            ++asked;
            return SeatingAsks::ChartOptions{names.takeFirst(), team};
        };
        asks.layout = [this](const LayoutChoice&) { return layout; };
        asks.reseat = [this] { return reseat; };
        return asks;
    }
};

struct SeatingWindowTest : ::testing::Test
{
    TestDataFolder folder;
    Answers answers;
    std::unique_ptr<TSeatingChartForm> form;

    TSeatingChartForm* Open(classtype& doc)
    {
        // Open returns null when the window refuses the class or no chart is named, and the
        // fixture then holds nothing.
        form.reset(TSeatingChartForm::Open(folder.Ctx(), doc, nullptr, answers.Asks()));
        if (form)
            form->setAttribute(Qt::WA_DeleteOnClose, false);
        return form.get();
    }
};

} // namespace

TEST_F(SeatingWindowTest, RefusesAClassWithoutStudents)
{
    classtype doc = ClassOf(0);
    EXPECT_EQ(Open(doc), nullptr);
    EXPECT_EQ(folder.prompter.Messages(),
              QStringList{"Please add students to your class first before creating a seating chart."});
}

TEST_F(SeatingWindowTest, FirstChartNeedsAName)
{
    classtype doc = ClassOf(5);
    // With no name to give, no chart is made and the window does not open.
    answers.names.clear();
    EXPECT_EQ(Open(doc), nullptr);
    EXPECT_TRUE(doc.charts.empty());

    answers.names = {QStringLiteral("Room 12")};
    ASSERT_NE(Open(doc), nullptr);
    ASSERT_EQ(doc.charts.size(), 1u);
    EXPECT_EQ(doc.charts[0].name, "Room 12");
    // Each student gets one seat, so five students give five seats.
    ASSERT_EQ(form->Working().seats.size(), 5u);
    form->close();
    // Closing writes the working seats back; the fifth seat holds student 5, so student numbers
    // start at 1.
    EXPECT_EQ(doc.charts[0].seats.size(), 5u);
    EXPECT_EQ(doc.charts[0].seats[4].students, std::vector<int>{5});
}

TEST_F(SeatingWindowTest, ChartsEditedAndWrittenBack)
{
    classtype doc = ClassOf(11);
    ASSERT_NE(Open(doc), nullptr);
    // A second chart, three to a seat.
    answers.names = {QStringLiteral("Lab")};
    LayoutChoice lab;
    lab.studentsPerSeat = 3;
    lab.perRow = 2;
    answers.layout = lab;
    // NewChart takes the name Lab and the three-a-seat layout from the answers, then switches to
    // the new chart, number 1.
    ASSERT_TRUE(form->NewChart());
    EXPECT_EQ(form->CurrentChart(), 1);
    ASSERT_EQ(form->Working().seats.size(), 5u);
    EXPECT_EQ(doc.charts[1].studentsPerSeat, 3);

    // Insert a seat, select it and delete it again with the Delete key.
    form->InsertSeat();
    EXPECT_EQ(form->Working().seats.size(), 6u);
    // The inserted seat goes at the end and is selected, so the Delete key removes it.
    EXPECT_EQ(form->Canvas()->SelectedSeat(), 5);
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(form->Working().seats.size(), 5u);
    // After that delete nothing is selected, so a second delete only shows a message.
    form->DeleteSelection();
    EXPECT_EQ(folder.prompter.Messages().last(), "Please select a seat first.");

    // Switching charts writes the working copy back; the empty fifth seat
    // goes at the next load.
    form->SelectChart(0);
    EXPECT_EQ(doc.charts[1].seats.size(), 5u);
    form->SelectChart(1);
    EXPECT_EQ(form->Working().seats.size(), 4u);

    folder.prompter.ThenYes();
    // Each delete asks first, and deleting the last chart also closes the window.
    form->DeleteCurrentChart();
    EXPECT_EQ(folder.prompter.Questions().last(), "Are you sure you want to delete Lab?");
    ASSERT_EQ(doc.charts.size(), 1u);
    folder.prompter.ThenYes();
    form->DeleteCurrentChart();
    EXPECT_TRUE(doc.charts.empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SeatingWindowTest, ManualReseatSwapsAndOffersEachStudent)
{
    classtype doc = ClassOf(3);
    ASSERT_NE(Open(doc), nullptr);
    answers.reseat = ReseatDialog::Manually;
    // Answering Manually puts the window in manual reseat mode, starting with the pupil in place
    // 1.
    form->ChangeAllSeats();
    ASSERT_TRUE(form->InManualReseat());
    EXPECT_EQ(form->ManualPrompt(), "Select the student name and click ok to replace Pupil1 Family1");
    EXPECT_EQ(form->ManualChoices(), (QList<int>{1, 2, 3}));
    form->ManualOk(3); // place 1 takes student 3; place 3 takes student 1
    EXPECT_EQ(form->Working().seats[0].students, std::vector<int>{3});
    EXPECT_EQ(form->Working().seats[2].students, std::vector<int>{1});
    form->ManualOk(2);
    // Student 1 sits in place 3 and was not given out yet in this pass.
    EXPECT_EQ(form->ManualChoices(), (QList<int>{1, 2, 3}));
    form->ManualStop();
    EXPECT_FALSE(form->InManualReseat());

    classtype two = ClassOf(1);
    form.reset();
    answers.names = {QStringLiteral("Solo")};
    ASSERT_NE(Open(two), nullptr);
    // A class of one student cannot be reseated.
    form->ChangeAllSeats();
    EXPECT_EQ(folder.prompter.Messages().last(),
              "You need to have at least 2 students to use this function.");
}

TEST_F(SeatingWindowTest, DraggingSnapsAndStaysBelowTheDesk)
{
    classtype doc = ClassOf(2);
    ASSERT_NE(Open(doc), nullptr);
    form->show();
    SeatingCanvas* canvas = form->Canvas();
    const Seats before = form->Working().seats[0];
    // The press lands at the centre of seat 0, so the drag grabs that seat.
    const QPoint inside(before.x + before.width / 2, before.y + before.height / 2);
    QTest::mousePress(canvas, Qt::LeftButton, {}, inside);
    // The move goes 33 right and 500 up: x ends on a multiple of 5, and y stops at 60 instead of
    // going off the top.
    QTest::mouseMove(canvas, inside + QPoint(33, -500));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, inside + QPoint(33, -500));
    const Seats after = form->Working().seats[0];
    EXPECT_EQ(after.x % 5, 0);
    EXPECT_EQ(after.y, 60);
    EXPECT_EQ(canvas->SelectedSeat(), 0);
}

TEST_F(SeatingWindowTest, PrintsOnOnePageWithNames)
{
    classtype doc = ClassOf(12);
    folder.Ctx().Settings().fullName = QStringLiteral("Ms Rivera");
    ASSERT_NE(Open(doc), nullptr);
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("MW_KEEP_OUTPUT");
    const QString pdf =
        keep.isEmpty() ? dir.filePath(QStringLiteral("chart.pdf")) : keep + QStringLiteral("/chart.pdf");
    {
        QPdfWriter writer(pdf);
        form->PrintChart(writer);
    }
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The skip comes after printing, so PrintChart still runs when the tool is missing.
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess run;
    // The output file "-" sends the text to standard output, and -layout keeps the page's
    // arrangement.
    run.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Period 2: Room 12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pupil12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ms Rivera"))) << text.toStdString();
    // pdftotext ends every page with a form feed, so one form feed means one page.
    EXPECT_EQ(text.count(u'\f'), 1) << "one page";
}

TEST(SeatingDialogs, LayoutDialogKeepsChoicesConsistent)
{
    TestDataFolder folder;
    LayoutChoice defaults;
    defaults.rows = 4;
    defaults.perRow = 5;
    // The dialog is built for 20 students.
    SeatingLayoutDialog dialog(20, defaults, folder.prompter, nullptr);
    auto* perSeat = dialog.findChild<QComboBox*>(QStringLiteral("studentsPerSeat"));
    auto* rows = dialog.findChild<QComboBox*>(QStringLiteral("rows"));
    ASSERT_TRUE(perSeat && rows);
    perSeat->setCurrentIndex(1); // 2 a seat
    EXPECT_EQ(dialog.Choice().studentsPerSeat, 2);
    rows->setCurrentIndex(4); // 5 rows: 4 students a row, 2 seats of 2
    EXPECT_EQ(dialog.Choice().perRow, 2);
    EXPECT_TRUE(folder.prompter.Messages().isEmpty());
    rows->setCurrentIndex(19); // 20 rows: 1 student a row cannot sit 2 a seat
    ASSERT_EQ(folder.prompter.Messages().size(), 1);
    EXPECT_EQ(
        folder.prompter.Messages().last(),
        "Could not fit number of specified seats in each row given the number per seat.  Change number of "
        "seats per row first.");
    // After the refusal, the number of students per seat falls back to 1.
    EXPECT_EQ(dialog.Choice().studentsPerSeat, 1);
}
