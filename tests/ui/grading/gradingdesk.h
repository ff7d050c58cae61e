/*
 * Builds the shared fixture for the grading UI tests: a helper that makes questions, the
 * five-question "Cells Quiz" test, and a UiTestFolder subclass that sends every grading dialog
 * through a recorder instead of a modal run. The constructor registers grading and replaces the
 * runDialog hook, so each dialog's title is logged in `dialogs` and the dialog counts as rejected
 * unless `onDialog` changes its result. CatalogueQuiz saves the quiz into the test catalogue
 * folder, and QueueHandIns copies a fixture answer file to the temporary answers path. The window
 * test's SetUp calls both before any window is opened.
 */
#pragma once

// A started data folder with the test "Cells Quiz" catalogued (multiple
// choice, true/false, matching, essay and fill-in) and its hand-ins waiting
// in the inbox; the grading dialogs are run by the test.

#include "core/appcontext.h"
#include "exams/testdocument.h"
#include "exams/testtype.h"
#include "ui/grading/gradingcommands.h"
#include "ui/grading/gradingsupport.h"
#include "ui/uitestsupport.h"

#include <QDialog>
#include <functional>

// The choice count defaults to 0, which is what the essay and fill-in questions below use.
inline std::unique_ptr<questiontype> Question(int kind, double points, int choices = 0)
{
    auto q = std::make_unique<questiontype>();
    q->QT = kind;
    q->QP = points;
    q->QC = choices;
    return q;
}

inline testtype CellsQuiz()
{
    testtype test;
    test.TestName = QStringLiteral("Cells Quiz");
    test.inputRequests = {QStringLiteral("Name")};
    auto section = std::make_unique<sectiontype>();
    section->N = QStringLiteral("Cells");
    // ANS and TA are filled from index 1 here; the window later shows this question's key as "Real
    // Answer: B", the entry flagged at TA index 2.
    auto mc = Question(kMultipleChoice, 2, 3);
    mc->QS = QStringLiteral("Which part holds the genes?");
    mc->ANS[1] = QStringLiteral("Wall");
    mc->ANS[2] = QStringLiteral("Nucleus");
    mc->ANS[3] = QStringLiteral("Membrane");
    mc->TA[2] = 1;
    auto tf = Question(kTrueFalse, 1, 2);
    tf->QS = QStringLiteral("Plants have cells.");
    tf->TA[1] = 1;
    auto match = Question(kMatching, 2, 2);
    match->QS = QStringLiteral("Match the parts.");
    match->ANS[1] = QStringLiteral("Mitochondria");
    match->ANS[2] = QStringLiteral("Chloroplast");
    match->ANM[1] = QStringLiteral("Photosynthesis");
    match->ANM[2] = QStringLiteral("Energy");
    match->TA[1] = 2;
    match->TA[2] = 1;
    // The question points add up to 2 + 1 + 2 + 5 + 1 = 11, the maximum the tests expect to see as
    // "1/11" and "Max Points".
    auto essay = Question(kEssay, 5);
    essay->QS = QStringLiteral("Why do cells need energy?");
    essay->QAM = QStringLiteral("Think of movement and growth.");
    auto fill = Question(kFillInBlank, 1);
    fill->QS = QStringLiteral("Water boils at ___ degrees.");
    fill->FILLINA = QStringLiteral("100");
    // Each pointer is moved into the section in this order, which fixes the question numbers the
    // tests use: the essay is question 4 and the fill-in is question 5.
    for (auto* q : {&mc, &tf, &match, &essay, &fill})
        section->questions.push_back(std::move(*q));
    test.sections.push_back(std::move(section));
    return test;
}

struct GradingDesk : UiTestFolder
{
    // Runs each grading dialog instead of exec(); returns its result.
    std::function<void(QDialog&)> onDialog;
    std::vector<QString> dialogs; // window titles, in order

    GradingDesk()
    {
        RegisterGrading(Ctx(), nullptr);
        // Presetting Rejected means a dialog that no handler touches comes back as cancelled;
        // `onDialog` may then accept it, and whatever result is left is what the caller gets in
        // place of exec().
        GradingHooksOf(Ctx()).runDialog = [this](QDialog& dialog) {
            dialogs.push_back(dialog.windowTitle());
            dialog.setResult(QDialog::Rejected);
            if (onDialog)
                onDialog(dialog);
            return dialog.result();
        };
    }

    void CatalogueQuiz()
    {
        TestDocument document;
        // The quiz is saved as CELLS.TST in the test catalogue folder, where opening the graded
        // exams by test name looks it up.
        document.Test() = CellsQuiz();
        ASSERT_TRUE(
            document.Save(Ctx(), Ctx().Catalogue(Category::Test).Folder() + QStringLiteral("/CELLS.TST")));
    }

    void QueueHandIns()
    {
        // The fixture bytes are copied as they are into the inbox file; an ASSERT_TRUE failure
        // returns from this void member at once, leaving the inbox unwritten.
        QFile fixture(QStringLiteral(MW_TEST_DATA_DIR "/grading/cellsquiz.ANS"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QFile inbox(Ctx().Paths().tempAnswers);
        ASSERT_TRUE(inbox.open(QIODevice::WriteOnly));
        inbox.write(fixture.readAll());
    }
};
