// A teacher's program against the real markwright-server on loopback: a
// student's hand-in queued on the server is retrieved through the program's
// command, merged into the exam list, scored in the grading window, and
// posted: the score goes into the class's gradebook as a "Fixed" exam and
// the results reach the server, which confirms them.

#include "core/fileioobj.h"
#include "exams/testfile.h"
#include "gradebook/classdocument.h"
#include "grading/examlist.h"
#include "server/serverprocess.h"
#include "ui/grading/gradingcommands.h"
#include "ui/grading/gradingsupport.h"
#include "ui/grading/gradingwindow.h"
#include "ui/grading/postgrades.h"
#include "ui/online/onlinecommands.h"
#include "ui/online/onlineoptions.h"
#include "ui/online/onlinesession.h"
#include "ui/uitestsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Sample files are read from the shared data folder two levels above the test data directory; the
// path is built at compile time by joining the macro's string with the literal.
const QString kSamples = QStringLiteral(MW_TEST_DATA_DIR "/../../data/");

// Copies a sample into the test folder under the same relative path and returns the path that
// WriteFile gives back. If the sample cannot be opened, the EXPECT records the failure but the
// copy still goes ahead, writing whatever readAll returns.
QString CopySample(TestDataFolder& folder, const QString& relative)
{
    QFile sample(kSamples + relative);
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly)) << relative.toStdString();
    return folder.WriteFile(relative, sample.readAll());
}

TEST(GradingExchange, AHandInIsRetrievedScoredAndPostedToTheGradebook)
{
    ServerProcess server(Backend::Sqlite);
    // An empty Error() is taken as a running server; any other text is printed and the test stops.
    ASSERT_TRUE(server.Error().isEmpty()) << qPrintable(server.Error());
    UiTestFolder desk;
    AppContext& context = desk.Ctx();
    // The server address and choice are set before the commands are registered and before the
    // session chooses its server.
    context.Settings().mainServer = server.Base();
    context.Settings().serverChoice = 1;
    RegisterOnlineCommands(context, nullptr);
    RegisterGrading(context, nullptr);
    OnlineSession& session = OnlineSession::Of(context);
    session.ChooseServer();
    // Each dialog in the test goes through the current onDialog, which is reassigned between
    // steps. The runner never executes the dialog itself: the answer is whatever result the
    // handler left, or the dialog's starting result if no handler is set.
    std::function<void(QDialog&)> onDialog;
    auto run = [&onDialog](QDialog& dialog) {
        if (onDialog)
            onDialog(dialog);
        return dialog.result();
    };
    session.SetDialogRunner(run);
    // The same runner serves the online session and the grading hooks, so one handler sees the
    // dialogs of both.
    GradingHooksOf(context).runDialog = run;

    // Only the registration options dialog is expected in this phase. It is accepted only when
    // RegisterNow succeeds; otherwise it stays rejected and the registered check below fails.
    onDialog = [](QDialog& dialog) {
        auto* options = qobject_cast<TOnlineOptions*>(&dialog);
        ASSERT_NE(options, nullptr);
        options->NameEdit()->setText(QStringLiteral("grader"));
        options->PasswordEdit()->setText(QStringLiteral("pw"));
        options->ValidateEdit()->setText(QStringLiteral("pw"));
        options->FullNameEdit()->setText(QStringLiteral("Ms Grader"));
        options->EmailEdit()->setText(QStringLiteral("grader@school.example"));
        if (options->RegisterNow())
            dialog.accept();
    };
    desk.prompter.ThenYes(); // registration is free: continue?
    Online::ShowRegistration(context, nullptr);
    // On failure the prompter's texts, joined with '|', show which message stopped the
    // registration.
    ASSERT_TRUE(context.Settings().registered) << desk.prompter.Texts().join('|').toStdString();

    // The sample test and class, catalogued; saving gives the class its
    // students' web passwords.
    ASSERT_TRUE(LoadTestFile(context, CopySample(desk, QStringLiteral("TEST/CELLSQZ.TST")), false));
    ASSERT_TRUE(SaveTestFile(context));
    ClassDocument science(CopySample(desk, QStringLiteral("GBOOKS/SCIENCE7.CSF")));
    ASSERT_TRUE(science.Load(context));
    ASSERT_TRUE(science.Save(context));
    desk.Catalogue(Category::Gbooks, {science.Path(), QStringLiteral("Science 7"), QString()});
    // The hand-in must present this student's web password, which exists only after the class has
    // been saved.
    const QString password = science.Class().StudentAt(1)->studentPassword;
    ASSERT_FALSE(password.isEmpty());

    // Avery hands in: the first choice (right), "False" (wrong), the fill-in right.
    const QString account = QString::number(context.Settings().accountNumber);
    // Each --answer is given as number=value; the command's output must be "1".
    ASSERT_EQ(server.RunCommand(QStringLiteral("handin"),
                                {"--account", account, "--test", "Cells and Living Things", "--student",
                                 "Avery Brooks", "--password", password, "--input", "Avery Brooks",
                                 "--answer", "1=1", "--answer", "2=2", "--answer", "4=Photosynthesis"}),
              "1");
    desk.prompter.Clear();
    FeatureDispatch::Of(context).Run(context, RetrieveHandedInExamsRequest{});
    EXPECT_TRUE(desk.prompter.Messages().contains("Done Retrieving Exams."))
        << desk.prompter.Texts().join('|').toStdString();
    // The temporary answers file must be gone once the retrieval has finished.
    EXPECT_FALSE(QFile::exists(context.Paths().tempAnswers));
    EXPECT_EQ(FeatureDispatch::Of(context).GradedExamTestNames(context),
              QStringList{"Cells and Living Things"});

    QStringList posted;
    // The value -1 stays if the grading window never appears, so a missing window cannot pass as a
    // zero score.
    double score = -1;
    // The handler tells the dialogs apart with qobject_cast. Post is clicked while the grading
    // window is still being handled, so the post and result dialogs that follow come through this
    // same handler.
    onDialog = [&](QDialog& dialog) {
        if (auto* window = qobject_cast<TGradingWindow*>(&dialog)) {
            EXPECT_EQ(window->Chooser()->itemText(1), "Avery Brooks");
            window->Choose(1);
            score = window->List().exams.front().score;
            window->PostButton()->click();
            window->close();
        } else if (qobject_cast<TPostExams*>(&dialog)) {
            dialog.accept(); // to the gradebook, and the students told
        } else if (auto* result = qobject_cast<TPostResult*>(&dialog)) {
            // The three cells of the first result row are recorded: the name and the two
            // confirmation marks.
            for (int c = 0; c < 3; ++c)
                posted << result->Table()->item(0, c)->text();
        }
    };
    desk.prompter.Clear();
    FeatureDispatch::Of(context).Run(context,
                                     OpenGradedExamsRequest{QStringLiteral("Cells and Living Things")});
    EXPECT_EQ(score, 4) << "2 for the choice, 0 for False, 2 for the fill-in";
    EXPECT_EQ(posted, (QStringList{"Avery Brooks", "\u2714", "\u2714"}))
        << desk.prompter.Texts().join('|').toStdString();

    // The class is reloaded from disk, so the checks read what was saved rather than the copy held
    // in science.
    ClassDocument back(science.Path());
    ASSERT_TRUE(back.Load(context));
    const int column = back.Class().ExamIndex(QStringLiteral("Cells and Living Things"));
    ASSERT_GE(column, 1);
    EXPECT_EQ(back.Class().ExamFieldValue(column, QStringLiteral("Test Style")), "Fixed");
    EXPECT_EQ(back.Class().StudentAt(1)->Score(column), "4");
    TestData list;
    // The exam list is read back from its file, so the posted flags are the ones that were
    // written.
    LoadExamList(list, context.Paths().exams);
    ASSERT_EQ(list.exams.size(), 1u);
    EXPECT_TRUE(list.exams[0].postedToGradebook) << "the server confirmed the post";
    EXPECT_TRUE(list.exams[0].postedToWeb);
    EXPECT_EQ(list.exams[0].examNumber, 1);
}

} // namespace
