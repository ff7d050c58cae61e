// The markwright program: finds its data folder, runs the start-up, opens the
// main window and, when it closes, writes the master file.

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/secretstore.h"
#include "core/startup.h"
#include "ui/widgets/messageboxprompter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QMainWindow>
#include <QPrinterInfo>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Build::kProductName);
    QApplication::setApplicationVersion(Build::kVersion);
    QApplication::setOrganizationName(Build::kProductName);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tests, gradebooks and reports for teachers"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Use DIR as the data folder."),
                               QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.process(app);

    const QString folder = ChooseDataFolder(QApplication::applicationDirPath(), parser.value(dataDir));
    SeedDataFolder(QStringLiteral(":/sampledata"), folder);

    MessageBoxPrompter prompter;
    AppContext context(folder, prompter);
    context.SetSecretStore(std::make_unique<KeychainSecretStore>(Build::kProductName));
    context.SetPrinterCheck([] { return !QPrinterInfo::availablePrinterNames().isEmpty(); });
    RunStartup(context);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Main Menu"));
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    for (int i = 0; i < kCategoryCount; ++i) {
        const Category c = Category(i);
        layout->addWidget(new QLabel(QStringLiteral("%1: %2 documents")
                                         .arg(CategoryName(c))
                                         .arg(context.Catalogue(c).Count()),
                                     central));
    }
    layout->addWidget(new QLabel(QStringLiteral("Data folder: ") + context.DataFolder(), central));
    window.setCentralWidget(central);
    window.resize(640, 400);
    window.show();

    const int rc = app.exec();
    if (!context.CloseMaster())
        prompter.Inform(QStringLiteral("The master file could not be written."));
    return rc;
}
