// Printing a class set to PDF: 35 named exams of a 40-question test, each
// laid out and streamed to the file one by one. The test's questions (the
// sample test's kinds, its puzzles left out) carry formatted RTF texts; the
// first holds a picture, and a crossword of ten words is built once when the
// job starts. The peak memory after 35 and after 140 exams shows whether it
// grows with the number of exams.
//
// The peer is LibreOffice converting the same 35 exams to PDF, each written
// by our RTF writer as one document: the student's name on top, the test
// name, then every question's own rich text (picture included) with its
// choices, and the crossword as an empty table of its stored grid with its
// clues. All 35 go to one soffice run, as a teacher's batch would.

#include "common/besttime.h"
#include "common/officepeer.h"
#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "examlayout/missingpuzzles.h"
#include "exams/printplan.h"
#include "exams/puzzlelayout.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "richtext/richtext.h"
#include "richtext/richtextimages.h"
#include "richtext/rtfwriter.h"
#include "ui/printing/printjob.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kQuestions = 40;
constexpr int kExams = 35;

QImage Picture()
{
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 160);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(240, 240, 255));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(90, 140, 60));
    painter.drawEllipse(QPoint(120, 190), 180, 80);
    painter.setBrush(QColor(250, 210, 60));
    painter.drawEllipse(QPoint(190, 40), 22, 22);
    return image;
}

// A question text as a teacher formats one: a bold lead, an italic term, a
// coloured warning and a second paragraph; with a picture for the first.
QString QuestionRtf(int n, bool picture)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Times New Roman")});
    plain.setFontPointSize(12);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    QTextCharFormat red = plain;
    red.setForeground(QColor(180, 0, 0));
    cursor.insertText(QStringLiteral("Question %1. ").arg(n), bold);
    cursor.insertText(QStringLiteral("Read the passage about "), plain);
    cursor.insertText(QStringLiteral("photosynthesis"), italic);
    cursor.insertText(QStringLiteral(" and the cells of a leaf, then answer. "), plain);
    cursor.insertText(QStringLiteral("Show your reasoning."), red);
    cursor.insertBlock();
    cursor.insertText(
        QStringLiteral("Plants take in carbon dioxide through small openings in their leaves and "
                       "water through their roots; light gives the energy that joins them into "
                       "sugar, and oxygen leaves the leaf as the sugar is stored or used."),
        plain);
    if (picture) {
        cursor.insertBlock();
        QTextImageFormat image;
        image.setName(RichTextImages::AddImage(doc, Picture()));
        cursor.insertImage(image);
    }
    return RtfWriter::Write(doc);
}

questiontype Crossword()
{
    QFile file(QStringLiteral(MW_BENCH_DIR "/data/puzzlewords.json"));
    file.open(QIODevice::ReadOnly);
    const QJsonArray words = QJsonDocument::fromJson(file.readAll()).object().value("words").toArray();
    questiontype q;
    q.QT = kCrossword;
    q.QS = QStringLiteral("{\\rtf1\\ansi Complete the crossword puzzle.}");
    q.QP = 10;
    q.QC = 10;
    for (int n = 1; n <= q.QC; ++n) {
        q.TA[n] = n;
        q.ANM[n] = words.at(n - 1).toObject().value("answer").toString();
        q.ANS[n] = words.at(n - 1).toObject().value("clue").toString();
    }
    return q;
}

struct ClassSet
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};
    TestDocument document;

    ClassSet()
    {
        // MW_BENCH_KEEP=1 keeps both sides' files to look at.
        if (qEnvironmentVariableIsSet("MW_BENCH_KEEP")) {
            dir.setAutoRemove(false);
            std::printf("files in %s\n", qPrintable(dir.path()));
        }
        document.Reset(context);
        document.Load(context, QStringLiteral(MW_BENCH_DIR "/../tests/data/exams/sampletest.tst"));
        testtype& test = document.Test();
        // The sample's own puzzles go; the set's one crossword comes last.
        std::vector<questiontype> kinds;
        for (int n = 1; n <= TotalQuestionCount(test); ++n) {
            const questiontype& q = *FindQuestionByNumber(test, n).question;
            if (q.QT != kCrossword && q.QT != kWordFind)
                kinds.push_back(q);
        }
        while (SectionCount(test) > 1)
            test.sections.pop_back();
        test.sections.front()->questions.clear();
        for (int n = 1; n < kQuestions; ++n) {
            questiontype q = kinds[size_t(n - 1) % kinds.size()];
            q.QS = QuestionRtf(n, n == 1);
            AppendQuestion(test, q, 1);
        }
        AppendQuestion(test, Crossword(), 1);
    }

    int Print(int students)
    {
        PrintOptions options;
        options.allStudents = true;
        options.studentNames = true;
        options.forms = PrintOptions::Forms::Number;
        options.formCount = 4;
        PrintClass cls;
        cls.name = QStringLiteral("Period 2");
        for (int i = 1; i <= students; ++i)
            cls.studentNames << QStringLiteral("Student %1").arg(i);
        const std::vector<PrintClass> classes{cls};
        QPdfWriter writer(dir.filePath(QStringLiteral("set.pdf")));
        PrintTarget target;
        target.device = &writer;
        return RunPrintJob(context, document, options, PlanPrintJob(options, 1, 4, classes), target).exams;
    }
};

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Moves a question text into the exam document, its pictures under names
// of the exam document.
void AppendRichText(QTextDocument& exam, QTextCursor& cursor, const QString& rtf)
{
    QTextDocument text;
    RichText::Load(text, rtf);
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            image.setName(RichTextImages::AddImage(exam, RichTextImages::Image(text, image.name())));
            QTextCursor select(&text);
            select.setPosition(fragment.position());
            select.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            select.setCharFormat(image);
        }
    cursor.insertFragment(QTextDocumentFragment(&text));
}

// One exam as one RTF document, for the peer.
QString ExamRtf(const testtype& test, const QString& student)
{
    QTextDocument exam;
    QTextCursor cursor(&exam);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(14);
    cursor.insertText(QStringLiteral("Name: ") + student, heading);
    cursor.insertBlock();
    cursor.insertText(test.TestName.isEmpty() ? QStringLiteral("Sample test") : test.TestName, heading);
    int number = 0;
    for (int s = 1; s <= SectionCount(test); ++s)
        for (int n = 1; n <= QuestionCount(test, s); ++n) {
            const questiontype& q = *test.sections[size_t(s - 1)]->questions[size_t(n - 1)];
            cursor.insertBlock();
            cursor.insertText(QString::number(++number) + QStringLiteral(". "));
            AppendRichText(exam, cursor, q.QS);
            if (q.QT == kCrossword) {
                QTextTableFormat grid;
                grid.setCellSpacing(0);
                grid.setBorder(1);
                cursor.insertTable(std::max(q.CR_NR, 1), std::max(q.CR_NC, 1), grid);
                cursor.movePosition(QTextCursor::End);
                for (const NumberedClue& clue : NumberClues(q)) {
                    cursor.insertBlock();
                    cursor.insertText(QString::number(clue.number) + QStringLiteral(". ") +
                                      q.ANS[clue.placement.wordNumber]);
                }
                continue;
            }
            for (int c = 1; c <= q.QC; ++c) {
                cursor.insertBlock();
                cursor.insertText(QString(QChar(u'A' + (c - 1) % 26)) + QStringLiteral(".  ") +
                                  RichText::ToPlainText(q.ANS[c]));
            }
        }
    return RtfWriter::Write(exam);
}

// The 35 exams converted by LibreOffice in one run; the seconds it took, or
// a negative number when it could not run.
double LibreOfficeSeconds(ClassSet& set)
{
    testtype& test = set.document.Test();
    (void)BuildMissingPuzzles(set.context, test, 8.5 * 96);
    QDir().mkpath(set.dir.filePath(QStringLiteral("rtf")));
    QStringList inputs;
    for (int i = 1; i <= kExams; ++i) {
        const QString path =
            set.dir.filePath(QStringLiteral("rtf/exam%1.rtf").arg(i, 2, 10, QLatin1Char('0')));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(ExamRtf(test, QStringLiteral("Student %1").arg(i)).toLatin1());
        inputs << path;
    }
    const QString outDir = set.dir.filePath(QStringLiteral("lo"));
    const double seconds = LibreOfficeToPdf(set.dir.path(), inputs, outDir);
    for (int i = 1; i <= kExams; ++i)
        if (!QFile::exists(outDir + QStringLiteral("/exam%1.pdf").arg(i, 2, 10, QLatin1Char('0'))))
            return -1;
    return seconds;
}

void BM_PrintClassSetToPdf(benchmark::State& state)
{
    ClassSet set;
    for (auto _ : state)
        benchmark::DoNotOptimize(set.Print(int(state.range(0))));
    state.counters["exams/s"] =
        benchmark::Counter(double(state.range(0)) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintClassSetToPdf)->Arg(kExams)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ClassSet set;
    const double seconds35 = BestOf(3, [&] { set.Print(kExams); });
    const long peak35 = PeakKb();
    set.Print(4 * kExams);
    const long peak140 = PeakKb();
    const double ours = seconds35 * 1000 / kExams;
    std::printf("\n%d exams of %d questions (RTF texts, a picture, a crossword) to PDF:\n", kExams,
                kQuestions);
    std::printf("  Markwright (RunPrintJob):        %7.3f s  %7.1f ms per exam\n", seconds35, ours);
    std::printf("  peak memory %ld KB after %d exams, %ld KB after %d (%+.1f %%)\n", peak35, kExams, peak140,
                4 * kExams, 100.0 * double(peak140 - peak35) / double(std::max(peak35, 1L)));
    const double office = LibreOfficeSeconds(set);
    if (office < 0) {
        std::printf("LibreOffice (soffice) did not run or wrote no PDF: its time is not compared.\n");
        return 0;
    }
    std::printf("  LibreOffice RTF -> PDF (soffice): %7.3f s  %7.1f ms per exam\n", office,
                office * 1000 / kExams);
    std::printf("  ours %.1fx faster per exam (goal: at least 5x) %s\n", office * 1000 / kExams / ours,
                office * 1000 / kExams >= 5 * ours ? "met" : "NOT met");
    return 0;
}
