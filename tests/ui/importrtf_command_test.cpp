// The "Custom" page's "Import Exam from Word to Markwright Exam": the
// marker dialog, the document chooser and its filter, the messages of each
// way out (cancelled, missing file, a binary word-processor file), real
// word-processor quizzes turned into a saved, catalogued and listed test,
// and the progress window for long documents, closed before the message.

#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "richtext/richtext.h"
#include "ui/io/importrtfdialog.h"
#include "ui/io/importwordcommand.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/themainform.h"
#include "uitestsupport.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kImported = QStringLiteral("Your exam has been imported and added to your list of exams.");

QString Fixture(const char* name)
{
    return QStringLiteral(MW_TEST_DATA_DIR "/richtext/") + QLatin1String(name);
}

QString Plain(const QString& stored)
{
    return RichText::ToPlainText(stored);
}

// A started data folder with the command registered, whose document
// chooser answers `chosenFile` and records what it was asked.
struct ImportFolder : UiTestFolder
{
    QWidget owner;
    TImportRTF* dialog = nullptr;
    int chooserCalls = 0;
    QString filter, suffix;
    bool dialogShown = false;
    std::function<void()> onChoose; // runs when the document is chosen

    ImportFolder()
    {
        InstallTestDocument(Ctx());
        dialog = RegisterImportCommands(Ctx(), &owner);
        FeatureDispatch::Of(Ctx()).SetOpenFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString& f, const QString& s) {
                ++chooserCalls;
                filter = f;
                suffix = s;
                if (onChoose)
                    onChoose();
                return chosenFile;
            });
    }

    // Answers the marker dialog when it shows: OK with the given markers,
    // or Cancel.
    void AnswerDialog(bool ok, const ImportMarkers& markers = ImportMarkers())
    {
        QTimer::singleShot(0, dialog, [this, ok, markers] {
            dialogShown = dialog->isVisible();
            dialog->SectionEdit()->setText(markers.section);
            dialog->QuestionEdit()->setText(markers.question);
            dialog->ChoiceEdit()->setText(markers.choice);
            dialog->findChild<QDialogButtonBox*>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
    }

    FeatureResult Run(QWidget* parent = nullptr)
    {
        return FeatureDispatch::Of(Ctx()).Run(Ctx(), ImportWordDocumentRequest{}, parent);
    }
};

} // namespace

TEST(ImportWordCommand, EveryWayOutWithItsMessage)
{
    struct Case
    {
        const char* name;
        bool ok;
        const char* file; // "": the chooser is cancelled; "%missing": a file that is not there
        QByteArray content;
        bool done;
        int chooserCalls;
        QString message; // "%path" stands for the chosen file
    };
    const Case cases[] = {
        {"marker dialog cancelled", false, "quiz.rtf", "{\\rtf1 $S$ x}", false, 0, {}},
        {"document chooser cancelled", true, "", {}, false, 1, {}},
        {"missing file", true, "%missing", {}, false, 1, QStringLiteral("Sorry, %path could not be found.")},
        // A Word file saved in its own format is zip or OLE data, not text.
        {"a .docx file", true, "quiz.docx",
         QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 16) +
             "word/document.xml 1. What? A. yes",
         false, 1, NotRtfMessage(QStringLiteral("%path"))},
        {"a .doc file", true, "quiz.doc",
         QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10) + "$S$ 1. A.", false, 1,
         NotRtfMessage(QStringLiteral("%path"))},
        // Text that is not RTF is read as plain text.
        {"plain text", true, "quiz.txt", "Title\r\n$S$ Directions\r\n1. Question?\r\nA. yes\r\nB. no\r\n",
         true, 1, kImported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportFolder f;
        const QString file = QLatin1String(c.file);
        QString path;
        if (file == QLatin1String("%missing"))
            path = f.Path(QStringLiteral("gone.rtf"));
        else if (!file.isEmpty())
            path = f.WriteFile(file, c.content);
        f.chosenFile = path;
        const int tests = f.Ctx().Catalogue(Category::Test).Count();
        const QString currentFile = CurrentTestFile(f.Ctx());
        f.AnswerDialog(c.ok);
        const FeatureResult result = f.Run();
        EXPECT_TRUE(f.dialogShown);
        EXPECT_TRUE(result.available);
        EXPECT_EQ(result.done, c.done);
        EXPECT_EQ(f.chooserCalls, c.chooserCalls);
        const QStringList expected =
            c.message.isEmpty() ? QStringList()
                                : QStringList{QString(c.message).replace(QStringLiteral("%path"), path)};
        EXPECT_EQ(f.prompter.Texts(), expected);
        EXPECT_EQ(f.Ctx().Catalogue(Category::Test).Count(), tests + (c.done ? 1 : 0));
        if (!c.done)
            EXPECT_EQ(CurrentTestFile(f.Ctx()), currentFile);
        if (c.chooserCalls) {
            EXPECT_EQ(f.filter, QStringLiteral("Rich Text Format Files (*.RTF *.rtf)"));
            EXPECT_EQ(f.suffix, QStringLiteral("RTF"));
        }
    }
}

TEST(ImportWordCommand, PlainTextUsesTheMarkersTyped)
{
    ImportFolder f;
    f.chosenFile = f.WriteFile(QStringLiteral("quiz.txt"),
                               "Part: Read\r\nQ1) Sky?\r\n(a) blue\r\n(b) red\r\n$S$ 2. kept\r\n");
    ImportMarkers markers;
    markers.section = QStringLiteral("Part:");
    markers.question = QStringLiteral("Q<#>)");
    markers.choice = QStringLiteral("(<L>)");
    f.AnswerDialog(true, markers);
    ASSERT_TRUE(f.Run().done);
    testtype& test = CurrentTest(f.Ctx());
    ASSERT_EQ(SectionCount(test), 1);
    ASSERT_EQ(QuestionCount(test, 1), 1);
    const questiontype* question = QuestionAt(test, 1, 1);
    EXPECT_EQ(Plain(question->QS), QStringLiteral(" Sky?\r\n"));
    ASSERT_EQ(question->QC, 2);
    EXPECT_EQ(question->ANS[1], QStringLiteral(" blue\r\n"));
    // The default markers are not in force: "$S$" and "2." stay text.
    EXPECT_EQ(question->ANS[2], QStringLiteral(" red\r\n$S$ 2. kept\r\n"));
}

TEST(ImportWordCommand, RealWordProcessorQuizBecomesAListedTest)
{
    const struct
    {
        const char* file;
        QStringList firstChoices;
        bool secondSection;
    } cases[] = {
        {"lo-quiz.rtf", {"H2O", "CO2", "NaCl"}, true},
        {"pandoc-quiz.rtf", {"H2O", "CO2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ImportFolder f;
        TTheMainForm form(f.Ctx());
        form.Pages()->setCurrentIndex(TTheMainForm::ExamsPage);
        CataloguePage* exams = form.DocumentPage(Category::Test);
        exams->ResetFilter();
        const int rows = exams->RowCount();
        const int entries = f.Ctx().Catalogue(Category::Test).Count();
        f.chosenFile = Fixture(c.file);
        f.AnswerDialog(true);
        // The main window's Tools menu reaches the command as the Custom page does.
        QAction* command = nullptr;
        for (QAction* action : form.menuBar()->findChildren<QAction*>())
            if (QString(action->text()).remove(QLatin1Char('&')) ==
                QLatin1String("Import Exam from Word to Markwright Exam"))
                command = action;
        ASSERT_NE(command, nullptr);
        command->trigger();

        EXPECT_EQ(f.prompter.Texts(), QStringList{kImported});
        testtype& test = CurrentTest(f.Ctx());
        ASSERT_EQ(SectionCount(test), c.secondSection ? 2 : 1);
        const sectiontype* first = SectionAt(test, 1);
        EXPECT_EQ(Plain(first->D).trimmed(),
                  QStringLiteral("Answer every question. Choose the best answer."));
        EXPECT_TRUE(first->D.startsWith(QLatin1String("{\\rtf1")));
        EXPECT_TRUE(first->D.contains(QLatin1String("\\b "))) << "the bold word keeps its format";
        EXPECT_TRUE(first->UP);
        EXPECT_EQ(first->P, 100);
        EXPECT_TRUE(first->DB);
        ASSERT_EQ(QuestionCount(test, 1), 2);
        const questiontype* water = QuestionAt(test, 1, 1);
        EXPECT_EQ(Plain(water->QS).trimmed(), QStringLiteral("What is the chemical symbol of water?"));
        EXPECT_EQ(water->QT, 0);
        EXPECT_EQ(water->QP, 0);
        QStringList choices;
        for (int i = 1; i <= water->QC; ++i)
            choices << water->ANS[i].trimmed();
        EXPECT_EQ(choices, c.firstChoices);
        const questiontype* planet = QuestionAt(test, 1, 2);
        EXPECT_EQ(Plain(planet->QS).trimmed(), QStringLiteral("Which planet is called the red planet?"));
        EXPECT_TRUE(planet->QS.contains(QLatin1String("\\i ")));
        ASSERT_EQ(planet->QC, 2);
        EXPECT_EQ(planet->ANS[1].trimmed(), QStringLiteral("Venus"));
        EXPECT_EQ(planet->ANS[2].trimmed(), QStringLiteral("Mars"));
        if (c.secondSection) {
            EXPECT_EQ(Plain(SectionAt(test, 2)->D).trimmed(), QStringLiteral("Short answers"));
            ASSERT_EQ(QuestionCount(test, 2), 1);
            // A choice marker is found anywhere in a question, so the "n." that
            // ends "ocean." starts an empty choice: markers are the teacher's
            // to choose so that the text does not hold them.
            const questiontype* ocean = QuestionAt(test, 2, 1);
            EXPECT_EQ(Plain(ocean->QS), QStringLiteral(" Name the largest ocea"));
            ASSERT_EQ(ocean->QC, 1);
            EXPECT_EQ(ocean->ANS[1], QString());
        }
        EXPECT_FALSE(TestModified(f.Ctx()));

        // Saved, catalogued with an empty name, on disk in the master file,
        // and listed at once on the page that was showing.
        const QString saved = CurrentTestFile(f.Ctx());
        EXPECT_TRUE(QFile::exists(saved));
        FileIoObj& catalogue = f.Ctx().Catalogue(Category::Test);
        ASSERT_EQ(catalogue.Count(), entries + 1);
        const int index = catalogue.FindByFile(saved);
        ASSERT_GT(index, 0);
        EXPECT_EQ(catalogue.GetEntry(index).name, QString());
        EXPECT_EQ(catalogue.GetEntry(index).category, QString());
        QFile master(f.Ctx().Paths().master);
        ASSERT_TRUE(master.open(QIODevice::ReadOnly));
        EXPECT_TRUE(master.readAll().contains(QFileInfo(saved).fileName().toUtf8()));
        ASSERT_EQ(exams->RowCount(), rows + 1);
        bool listed = false;
        for (int row = 0; row < exams->RowCount(); ++row)
            listed = listed || (exams->SelectRow(row) && exams->SelectedIndex() == index &&
                                exams->SelectedText() == QLatin1String("No Name"));
        EXPECT_TRUE(listed);
    }
}

TEST(ImportWordCommand, LongDocumentShowsProgressUntilTheMessage)
{
    // Progress is shown for long documents only; the outcome message comes
    // after the progress window has gone.
    struct WatchingPrompter : ScriptedPrompter
    {
        bool progressAtMessage = true;
        void Inform(const QString& message) override
        {
            progressAtMessage = false;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(widget) && widget->isVisible())
                    progressAtMessage = true;
            ScriptedPrompter::Inform(message);
        }
    };
    for (const bool longDocument : {false, true}) {
        SCOPED_TRACE(longDocument ? "long" : "short");
        ImportFolder f;
        WatchingPrompter watching;
        f.Ctx().SetPrompter(watching);
        // Long in bytes as word processors write it (a large ignored
        // group), short in text, so the import itself stays quick.
        QByteArray rtf = "{\\rtf1\\ansi{\\*\\generator " + QByteArray(longDocument ? 80 * 1024 : 10, 'x') +
                         ";}$S$ Directions\\par ";
        const int questions = 5;
        for (int q = 1; q <= questions; ++q)
            rtf += QByteArray::number(q) + ". Question {\\b " + QByteArray::number(q) +
                   "}\\par A) yes\\par B) no\\par ";
        rtf += "}";
        f.chosenFile = f.WriteFile(QStringLiteral("long.rtf"), rtf);
        ImportMarkers markers;
        markers.choice = QStringLiteral("<L>)");
        f.AnswerDialog(true, markers);
        bool progressSeen = false;
        // Armed once the document is chosen; runs while the progress window
        // paints, before the import's work.
        f.onChoose = [&] {
            QTimer::singleShot(0, [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                        progress && progress->isVisible())
                        progressSeen = progress->labelText() == QLatin1String("Importing long.rtf . . .");
            });
        };
        ASSERT_TRUE(f.Run().done);
        f.Ctx().SetPrompter(f.prompter);
        EXPECT_EQ(progressSeen, longDocument);
        EXPECT_EQ(watching.Messages(), QStringList{kImported});
        EXPECT_FALSE(watching.progressAtMessage);
        EXPECT_EQ(QuestionCount(CurrentTest(f.Ctx()), 1), questions);
        EXPECT_EQ(QuestionAt(CurrentTest(f.Ctx()), 1, questions)->QC, 2);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(ImportWordCommand, CancelInTheProgressWindowSavesNothing)
{
    ImportFolder f;
    QByteArray rtf = "{\\rtf1\\ansi{\\*\\generator " + QByteArray(80 * 1024, 'x') + ";}$S$ Directions\\par ";
    for (int q = 1; q <= 20; ++q)
        rtf += QByteArray::number(q) + ". Question\\par A. yes\\par B. no\\par ";
    rtf += "}";
    f.chosenFile = f.WriteFile(QStringLiteral("cancel.rtf"), rtf);
    f.AnswerDialog(true);
    const int before = f.Ctx().Catalogue(Category::Test).Count();
    const QStringList filesBefore = QDir(f.Path("TEST")).entryList(QDir::Files);
    // Pressed as soon as the progress window takes events.
    f.onChoose = [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                    progress && progress->isVisible())
                    progress->cancel();
        });
    };
    EXPECT_FALSE(f.Run().done);
    EXPECT_TRUE(f.prompter.Messages().isEmpty());
    EXPECT_EQ(f.Ctx().Catalogue(Category::Test).Count(), before);
    EXPECT_EQ(QDir(f.Path("TEST")).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
