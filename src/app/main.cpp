// The markwright program: finds its data folder and makes sure it is the
// only program working on it, runs the start-up, creates the windows with the
// main window first, opens the files it was given and runs until the main
// window closes (the main window ends the program in order: settings, master
// file, temporary server files).

#include "app/commandlinefiles.h"
#include "app/guidescreenshots.h"
#include "app/singleinstance.h"
#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "core/secretstore.h"
#include "core/startup.h"
#include "exams/teststate.h"
#include "gradebook/gradescales.h"
#include "richtext/fontcheck.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/main/appicon.h"
#include "ui/main/themainform.h"
#include "ui/main/windowset.h"
#include "ui/online/onlinecommands.h"
#include "ui/questioneditor/questioneditorpictures.h"
#include "ui/widgets/messageboxprompter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

const QString kDataDir = QStringLiteral("data-dir");
const QString kScreenshots = QStringLiteral("screenshots");
const QString kWriteIcon = QStringLiteral("write-icon");
const QString kIconSize = QStringLiteral("icon-size");

void DefineOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Tests, gradebooks and reports for teachers"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({kDataDir, QStringLiteral("Use DIR as the data folder."), QStringLiteral("DIR")});
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Tests (.TST), classes (.CSF), reports (.RPT), lesson plans (.LSN) "
                       "or import/export drivers (.IO) to open."),
        QStringLiteral("[files...]"));
    // For the documentation and the desktop files: pictures of every page,
    // taken without any question box, and the icon as a PNG file.
    QCommandLineOption screenshots(kScreenshots, QStringLiteral("Save page pictures to DIR."),
                                   QStringLiteral("DIR"));
    screenshots.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screenshots);
    QCommandLineOption writeIcon(kWriteIcon, QStringLiteral("Save the icon to FILE."),
                                 QStringLiteral("FILE"));
    writeIcon.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(writeIcon);
    QCommandLineOption iconSize(kIconSize, QStringLiteral("The size of the saved icon (256)."),
                                QStringLiteral("PX"), QStringLiteral("256"));
    iconSize.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(iconSize);
}

// --help and --version answer without a display: they are read before the
// widget application exists, and answered by a core application. Anything
// else (and a line the parser rejects, which may hold Qt's own options) is
// left to the full parse.
void AnswerHelpAndVersion(int argc, char* argv[])
{
    QCommandLineParser parser;
    DefineOptions(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments))
        return;
    const QStringList given = parser.optionNames();
    const QStringList answered = {QStringLiteral("h"),        QStringLiteral("?"), QStringLiteral("help"),
                                  QStringLiteral("help-all"), QStringLiteral("v"), QStringLiteral("version")};
    for (const QString& name : given) {
        if (answered.contains(name)) {
            QCoreApplication core(argc, argv);
            parser.process(core); // prints and exits
        }
    }
}

// Lets a window settle, then saves its picture.
bool SaveWindowPicture(QWidget& window, const QString& file)
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return window.grab().save(file);
}

// The test editor on the first catalogued sample test.
bool TakeEditorScreenshots(AppContext& context, QWidget& mainWindow, const QString& folder)
{
    FileIoObj& tests = context.Catalogue(Category::Test);
    if (tests.Count() < 1)
        return true;
    const FeatureResult opened =
        FeatureDispatch::Of(context).Run(context, OpenTestRequest{tests.GetEntry(1).fileName}, &mainWindow);
    if (!opened.editor)
        return false;
    opened.editor->resize(1180, 780);
    const bool saved =
        SaveWindowPicture(*opened.editor, QDir(folder).filePath(QStringLiteral("test-editor.png")));
    opened.editor->close();
    return saved;
}

// Saves a picture of every page of the main window and of the editors into
// a folder and closes them: the pictures of the user guide are made this way.
int TakeScreenshots(TTheMainForm& window, AppContext& context, const QString& folder)
{
    QDir().mkpath(folder);
    window.show();
    QTabWidget* pages = window.Pages();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QString slug = pages->tabText(page).toLower();
        slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        const QString file = QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(page).arg(slug));
        if (!SaveWindowPicture(window, file))
            return 1;
    }
    if (!TakeEditorScreenshots(context, window, folder) || !TakeClassScreenshots(context, window, folder) ||
        !TakePuzzleScreenshots(context, window, folder))
        return 1;
    window.close();
    return 0;
}

// The window the teacher works in: a modal dialog, the main window, or the
// editor that hides it.
QWidget* FrontWindow(QWidget& mainWindow)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (mainWindow.isVisible())
        return &mainWindow;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isWindow() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip)
            return window;
    return &mainWindow;
}

void BringToFront(QWidget* window)
{
    if (!window->isVisible())
        window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void Say(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication::setApplicationName(Build::kProductName);
    QApplication::setApplicationDisplayName(Build::kProductName);
    QApplication::setApplicationVersion(Build::kVersion);
    QApplication::setOrganizationName(Build::kProductName);
    AnswerHelpAndVersion(argc, argv);

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("example.markwright.Markwright"));
    QApplication::setWindowIcon(ApplicationIcon());

    QCommandLineParser parser;
    DefineOptions(parser);
    parser.process(app);

    if (parser.isSet(kWriteIcon)) {
        const int size = parser.value(kIconSize).toInt();
        if (size < 16 || size > 1024) {
            Say(stderr, QStringLiteral("The icon size must be between 16 and 1024."));
            return 1;
        }
        return PaintApplicationIcon(size).save(parser.value(kWriteIcon)) ? 0 : 1;
    }

    const bool takingScreenshots = parser.isSet(kScreenshots);
    const QString folder = ChooseDataFolder(QApplication::applicationDirPath(), parser.value(kDataDir));
    QDir().mkpath(folder);

    // Two programs on one data folder would each save over the other's
    // work: a later start hands its files to the first and ends.
    const QStringList files = CommandLineFilePaths(parser.positionalArguments(), QDir::currentPath());
    SingleInstance instance(folder);
    const SingleInstance::Outcome outcome = instance.Start(files);
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (outcome == SingleInstance::Outcome::HandedOver) {
        Say(takingScreenshots ? stderr : stdout,
            QStringLiteral(
                "Markwright is already running with the data folder %1 (%2); it has been brought to "
                "the front%3.")
                .arg(shownFolder, instance.Holder(),
                     files.isEmpty() ? QString() : QStringLiteral(" and opens the files given")));
        return takingScreenshots ? 1 : 0;
    }
    if (outcome == SingleInstance::Outcome::NoAnswer) {
        const QString message =
            QStringLiteral(
                "Markwright is already running with the data folder %1 (%2), but it does not answer. "
                "Close it and start Markwright again. If no Markwright works with this folder any more, "
                "delete the lock file %3 and start again.")
                .arg(shownFolder, instance.Holder(), QDir::toNativeSeparators(instance.LockFilePath()));
        Say(stderr, message);
        if (!takingScreenshots)
            QMessageBox::critical(nullptr, Build::kProductName, message);
        return 2;
    }
    if (!instance.Problem().isEmpty())
        Say(stderr, instance.Problem());

    // Until the main window exists, a later start brings the start-up's
    // question box to the front, and its files wait with ours.
    QStringList waiting = files;
    instance.SetHandler([&waiting](const QStringList& handed) {
        if (QWidget* modal = QApplication::activeModalWidget())
            BringToFront(modal);
        waiting += handed;
    });

    SeedDataFolder(QStringLiteral(":/sampledata"), folder);

    MessageBoxPrompter boxes;
    ScriptedPrompter quiet; // answers No to every question while pictures are taken
    Prompter& prompter = takingScreenshots ? static_cast<Prompter&>(quiet) : boxes;
    AppContext context(folder, prompter);
    context.SetSecretStore(std::make_unique<KeychainSecretStore>(Build::kProductName));
    context.SetPrinterCheck([] { return !QPrinterInfo::availablePrinterNames().isEmpty(); });
    context.SetFontCheck(FontInstalled);
    if (takingScreenshots) {
        context.SetLauncher([](const QString&, const QStringList&) { return true; });
        context.SetPrinterCheck([] { return true; });
    }

    // The libraries that keep documents of their own install themselves
    // before the start-up reads the settings and catalogues: the current test
    // (cleared by the start-up and by a recovery) and the grade scales (read
    // and written with the settings, "GPA GradeScale" on the first run).
    InstallTestDocument(context);
    InstallGradeScales(context);

    RunStartup(context);

    // Pictures are taken at one size, and their window geometry never
    // reaches the user's settings.
    QTemporaryDir screenshotSettings;
    if (takingScreenshots)
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, screenshotSettings.path());
    WindowSet windows(context, takingScreenshots ? nullptr : &boxes);
    if (takingScreenshots) {
        windows.MainForm().resize(1120, 680);
        const QString pictures = parser.value(kScreenshots);
        if (const int failed = TakeScreenshots(windows.MainForm(), context, pictures))
            return failed;
        return SaveQuestionEditorPictures(context, pictures) ? 0 : 1;
    }
    QWidget& mainWindow = windows.MainForm();
    mainWindow.show();
    ScheduleOnlineStartup(context, &mainWindow);
    instance.SetHandler([&context, &mainWindow](const QStringList& handed) {
        QWidget* front = FrontWindow(mainWindow);
        BringToFront(front);
        OpenCommandLineFiles(context, handed, front);
    });
    if (!waiting.isEmpty())
        QTimer::singleShot(0, &mainWindow, [&context, &mainWindow, opening = waiting] {
            OpenCommandLineFiles(context, opening, &mainWindow);
        });
    return app.exec();
}
