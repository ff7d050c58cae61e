// The markwright program: finds its data folder, runs the start-up, creates
// the windows with the main window first and runs until the main window
// closes (the main window ends the program in order: settings, master file,
// temporary server files).

#include "core/appcontext.h"
#include "core/scriptedprompter.h"
#include "core/secretstore.h"
#include "core/startup.h"
#include "exams/teststate.h"
#include "gradebook/gradescales.h"
#include "richtext/fontcheck.h"
#include "ui/main/appicon.h"
#include "ui/main/themainform.h"
#include "ui/main/windowset.h"
#include "ui/widgets/messageboxprompter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Saves a picture of every page of the main window into a folder and
// closes it: the pictures of the user guide are made this way.
int TakeScreenshots(TTheMainForm& window, const QString& folder)
{
    QDir().mkpath(folder);
    window.show();
    QTabWidget* pages = window.Pages();
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        QString slug = pages->tabText(page).toLower();
        slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        const QString file = QDir(folder).filePath(QStringLiteral("page-%1-%2.png").arg(page).arg(slug));
        if (!window.grab().save(file))
            return 1;
    }
    window.close();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Build::kProductName);
    QApplication::setApplicationDisplayName(Build::kProductName);
    QApplication::setApplicationVersion(Build::kVersion);
    QApplication::setOrganizationName(Build::kProductName);
    QApplication::setDesktopFileName(QStringLiteral("markwright"));
    QApplication::setWindowIcon(ApplicationIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tests, gradebooks and reports for teachers"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Use DIR as the data folder."),
                               QStringLiteral("DIR"));
    parser.addOption(dataDir);
    // For the documentation: pictures of every page, taken without any
    // question box, and the icon as a PNG file.
    QCommandLineOption screenshots(QStringLiteral("screenshots"), QStringLiteral("Save page pictures to DIR."),
                                   QStringLiteral("DIR"));
    screenshots.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(screenshots);
    QCommandLineOption writeIcon(QStringLiteral("write-icon"), QStringLiteral("Save the icon to FILE."),
                                 QStringLiteral("FILE"));
    writeIcon.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(writeIcon);
    parser.process(app);

    if (parser.isSet(writeIcon))
        return PaintApplicationIcon(256).save(parser.value(writeIcon)) ? 0 : 1;

    const QString folder = ChooseDataFolder(QApplication::applicationDirPath(), parser.value(dataDir));
    SeedDataFolder(QStringLiteral(":/sampledata"), folder);

    const bool takingScreenshots = parser.isSet(screenshots);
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
        return TakeScreenshots(windows.MainForm(), parser.value(screenshots));
    }
    windows.MainForm().show();
    return app.exec();
}
