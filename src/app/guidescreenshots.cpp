/*
 * Makes the user guide's gradebook and puzzle pictures by opening real editors through the feature
 * dispatcher, letting them settle, and rendering them into PNG files in the given folder. The
 * class pictures use the first catalogued class for each tab page and for the seating chart. They
 * then use a temporary copy grown to 35 students for a double-scale grade sheet. The puzzle
 * pictures add a section with a crossword and a word find to an in-memory copy of the first
 * catalogued test, which is saved to the temporary folder. Each routine returns true at once when
 * its catalogue is empty, and removes its temporary file once it is done with it.
 */
#include "app/guidescreenshots.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/inidocument.h"
#include "examlayout/testlayout.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/testtype.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/seating/seatingchartform.h"
#include "ui/testeditor/testeditor.h"
#include "ui/testeditor/testpageview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QThread>

namespace {

// Ten rounds of event processing with 20 ms pauses, about 200 ms in all, let layouts, repaints and
// queued calls run before a picture is taken.
void Settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// The window drawn at `scale` times its size, as a high-density screen shows it.
bool SavePicture(QWidget& window, const QString& file, qreal scale = 1)
{
    Settle();
    // The image holds size times scale pixels, and the device pixel ratio makes render draw at the
    // logical size. A 1180 by 900 window at scale 2 gives a 2360 by 1800 picture.
    QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // The white fill shows through wherever the window paints nothing.
    image.fill(Qt::white);
    window.render(&image);
    return image.save(file);
}

QWidget* OpenClass(AppContext& context, QWidget& mainWindow, const QString& path)
{
    const FeatureResult opened =
        FeatureDispatch::Of(context).Run(context, OpenGradebookRequest{path}, &mainWindow);
    // Null when the dispatcher opened no editor.
    return opened.editor;
}

// The sample class with its students repeated under new names up to 35.
QString WriteLargeClass(AppContext& context, const QString& samplePath, const QString& folder)
{
    classtype doc;
    // A class with no students gives an empty path, which also keeps the modulo by given below
    // from dividing by zero.
    if (!LoadClass(doc, samplePath, false, context) || doc.StudentCount() == 0)
        return {};
    static const char* const first[] = {"Ava",  "Ben",  "Chloe", "Daniel", "Emma", "Felix", "Grace",
                                        "Hugo", "Isla", "Jacob", "Kira",   "Liam", "Maya",  "Noah"};
    static const char* const last[] = {"Adams",  "Baker", "Clark", "Diaz", "Evans", "Foster", "Garcia",
                                       "Hughes", "Ito",   "Jones", "Khan", "Lopez", "Moore",  "Nguyen"};
    const int given = doc.StudentCount();
    // Each added student copies an existing one in turn and gets a new name in field 1. For n = 20
    // with 10 given, student 0 is copied and named first[6] and last[100 % 14 = 2], "Grace Clark".
    // A class that already has 35 or more students gets no additions.
    for (int n = given; n < 35; ++n) {
        studenttype s = doc.students[size_t(n % given)];
        s.SetField(
            1, QStringLiteral("%1 %2").arg(QLatin1String(first[n % 14]), QLatin1String(last[(n * 5) % 14])));
        doc.students.push_back(std::move(s));
    }
    doc.className += QStringLiteral(" (35)");
    const QString path = QDir(folder).filePath(QStringLiteral("CLASS35.CSF"));
    // An empty result means the load or the save failed.
    return SaveClass(doc, path, context) ? path : QString();
}

} // namespace

bool TakeClassScreenshots(AppContext& context, QWidget& mainWindow, const QString& folder)
{
    FileIoObj& classes = context.Catalogue(Category::Gbooks);
    // With no catalogued class there is nothing to picture, and that counts as success.
    if (classes.Count() < 1)
        return true;
    const QString sample = classes.GetEntry(1).fileName;
    QWidget* editor = OpenClass(context, mainWindow, sample);
    if (!editor)
        return false;
    editor->resize(1180, 780);
    QTabWidget* pages = editor->findChild<QTabWidget*>();
    // An editor without a tab widget counts as a failure. The loop stops at the first picture that
    // does not save.
    bool saved = pages != nullptr;
    for (int page = 0; saved && page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QString slug = pages->tabText(page).toLower();
        // A tab called "Grade Sheet" at page 1 becomes "grade-sheet", giving
        // "gradebook-1-grade-sheet.png".
        slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        saved = SavePicture(*editor,
                            QDir(folder).filePath(QStringLiteral("gradebook-%1-%2.png").arg(page).arg(slug)));
    }

    // The seating chart window on the sample class, with the default layout.
    if (saved) {
        classtype doc;
        // The seating chart is given its own freshly loaded copy of the sample class.
        saved = bool(LoadClass(doc, sample, false, context));
        SeatingAsks asks;
        // The chart-options question is answered here with a room name and default options, so no
        // dialog waits for input.
        asks.chartOptions = [](const QString&, bool) {
            return std::optional<SeatingAsks::ChartOptions>(
                SeatingAsks::ChartOptions{QStringLiteral("Room 12"), {}});
        };
        // If Open returns null, no seating picture is taken and saved keeps its value.
        if (TSeatingChartForm* form = saved ? TSeatingChartForm::Open(context, doc, editor, asks) : nullptr) {
            form->resize(1000, 720);
            form->show();
            saved = SavePicture(*form, QDir(folder).filePath(QStringLiteral("seating-chart.png")));
            form->close();
            delete form;
        }
    }
    editor->close();

    // A full class's grade sheet at twice the scale.
    const QString large = saved ? WriteLargeClass(context, sample, QDir::tempPath()) : QString();
    if (!large.isEmpty()) {
        // An editor that does not open leaves saved as it was.
        if (QWidget* sheet = OpenClass(context, mainWindow, large)) {
            sheet->resize(1180, 900);
            saved =
                SavePicture(*sheet, QDir(folder).filePath(QStringLiteral("gradebook-35-students-2x.png")), 2);
            sheet->close();
        }
        // Removed whether or not its editor opened.
        QFile::remove(large);
    }
    return saved;
}

namespace {

// Slots count from 1. A crossword puts word n in ANM[n] and its clue in ANS[n], while a word find
// puts the word itself in ANS[n] and uses no clues.
questiontype Puzzle(int kind, const QStringList& words, const QStringList& clues)
{
    questiontype q;
    q.QT = kind;
    q.QC = int(words.size());
    q.QS = kind == kCrossword ? QStringLiteral("Complete the crossword puzzle.")
                              : QStringLiteral("Find each of these words in the puzzle.");
    for (int n = 1; n <= q.QC; ++n) {
        (kind == kCrossword ? q.ANM : q.ANS)[n] = words.at(n - 1);
        if (kind == kCrossword)
            q.ANS[n] = clues.at(n - 1);
    }
    if (kind == kWordFind)
        q.MWAC = 15;
    return q;
}

} // namespace

bool TakePuzzleScreenshots(AppContext& context, QWidget& mainWindow, const QString& folder)
{
    FileIoObj& tests = context.Catalogue(Category::Test);
    // With no catalogued test there is nothing to picture, and that counts as success.
    if (tests.Count() < 1)
        return true;
    testtype test;
    // Only the in-memory copy gets the puzzles. The catalogued file is read and never written
    // here.
    if (!ReadTestDocument(context, TMemIniFile2(context, tests.GetEntry(1).fileName), test))
        return false;
    sectiontype section;
    section.N = QStringLiteral("Puzzles");
    AppendSection(test, section);
    // Once the new section is appended, the section count is its number, so both puzzles go into
    // it.
    const int s = test.SectionCount();
    const QStringList words{QStringLiteral("NUCLEUS"),   QStringLiteral("MEMBRANE"),
                            QStringLiteral("CYTOPLASM"), QStringLiteral("RIBOSOME"),
                            QStringLiteral("VACUOLE"),   QStringLiteral("ORGANELLE"),
                            QStringLiteral("MITOSIS"),   QStringLiteral("PROTEIN")};
    const QStringList clues{QStringLiteral("Holds the cell's DNA"),
                            QStringLiteral("Thin layer around the cell"),
                            QStringLiteral("Jelly that fills the cell"),
                            QStringLiteral("Makes proteins"),
                            QStringLiteral("Stores water in plant cells"),
                            QStringLiteral("A small part of a cell with one job"),
                            QStringLiteral("Cell division"),
                            QStringLiteral("Built from amino acids")};
    AppendQuestion(test, Puzzle(kCrossword, words, clues), s);
    AppendQuestion(test, Puzzle(kWordFind, words, {}), s);
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("PUZZLES.TST"));
    {
        // The store lives only inside this block, so it is gone before the editor opens the file
        // it wrote.
        TMemIniFile2 store(context, path);
        WriteTestDocument(store, test);
        if (!store.WriteToFile())
            return false;
    }
    const FeatureResult opened =
        FeatureDispatch::Of(context).Run(context, OpenTestRequest{path}, &mainWindow);
    // qobject_cast yields null unless the opened editor is a TEditTest. In that case no pictures
    // are taken and false is returned.
    auto* editor = qobject_cast<TEditTest*>(opened.editor);
    bool saved = editor != nullptr;
    if (editor) {
        editor->resize(1180, 900);
        Settle();
        const char* const names[] = {"test-editor-crossword.png", "test-editor-word-find.png"};
        for (int q = 1; saved && q <= 2; ++q) {
            // The grid may start a page after its question's first line: the
            // picture shows the question's part on the grid's page.
            const LayoutItem item = LayoutItem::Question(s, q);
            int page = -1;
            QRectF shown;
            // The first pass finds the page of the question's first puzzle cell. page stays -1
            // when the layout has no cell for that question.
            for (const LayoutElement& e : editor->Layout()->Elements())
                if (e.item == item && e.role == ElementRole::PuzzleCell && page < 0)
                    page = e.page;
            // The second pass unites every element of the question on that page. With page -1
            // nothing matches and the view is not moved.
            for (const LayoutElement& e : editor->Layout()->Elements())
                if (e.item == item && e.page == page)
                    shown = shown.united(e.rect);
            if (page >= 0)
                editor->View()->EnsureVisible(page, shown.adjusted(0, -8, 0, 0));
            saved = SavePicture(*editor, QDir(folder).filePath(QLatin1String(names[q - 1])));
        }
        editor->close();
    }
    // Removed after the editor closes, or at once when no editor opened.
    QFile::remove(path);
    return saved;
}
