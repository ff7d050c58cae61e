/*
 * Turns the program's file arguments into absolute paths, finds each file's document category from
 * its extension, and passes the file to the feature dispatcher as the matching open request.
 * CommandLineFilePaths works on the raw arguments. OpenCommandLineFiles then checks each path in
 * order, refuses bad ones through the context's prompter, and counts the files whose dispatch
 * reports done.
 */
#include "app/commandlinefiles.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "ui/dispatch/featuredispatch.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Reports and lesson plans also carry the catalogue index that the caller looked up, while tests
// and gradebooks take only the path. Drivers, and any value the switch does not list, fall through
// to an edit-drivers request.
FeatureRequest OpenRequest(Category category, const QString& path, int catalogueIndex)
{
    switch (category) {
    case Category::Test:
        return OpenTestRequest{path};
    case Category::Gbooks:
        return OpenGradebookRequest{path};
    case Category::Reports:
        return OpenReportRequest{path, catalogueIndex};
    case Category::Lessons:
        return OpenLessonPlanRequest{path, catalogueIndex};
    case Category::Drivers:
        break;
    }
    return EditDriversRequest{path};
}

QString UnknownKindMessage(const QString& path)
{
    return QStringLiteral(
               "Markwright cannot open \"%1\": it opens tests (.TST), classes (.CSF), reports (.RPT), "
               "lesson plans (.LSN) and import/export drivers (.IO).")
        .arg(QDir::toNativeSeparators(path));
}

// The master file ends in ".TST" but is the catalogue of a whole data
// folder; an editor that took it for a test would ruin it.
bool IsMasterFile(const AppContext& context, const QString& path)
{
    // Only bare file names are compared, ignoring case, so a file named like the master is refused
    // wherever it sits.
    return QFileInfo(path).fileName().compare(QFileInfo(context.Paths().master).fileName(),
                                              Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList CommandLineFilePaths(const QStringList& arguments, const QString& workingFolder)
{
    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        QString path = argument;
        // A "file:" address gives its local path. An address that is not local gives an empty
        // path, which the next check skips.
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            path = QUrl(argument).toLocalFile();
        if (path.isEmpty())
            continue;
        // A relative path is joined to workingFolder and then cleaned: "../a.TST" from
        // "/home/t/work" becomes "/home/t/a.TST".
        paths << QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
    }
    return paths;
}

std::optional<Category> CategoryOfFile(const QString& path)
{
    // The suffix is the text after the last dot only, so "unit.final.TST" gives ".TST".
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    // Categories are tried in order, and the first extension that matches wins.
    for (int c = 0; c < kCategoryCount; ++c)
        if (suffix.compare(CategoryExtension(Category(c)), Qt::CaseInsensitive) == 0)
            return Category(c);
    return std::nullopt;
}

int OpenCommandLineFiles(AppContext& context, const QStringList& paths, QWidget* parent)
{
    Prompter& prompter = context.GetPrompter();
    int opened = 0;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // isFile is also false for a folder, so a folder is reported as not found.
        if (!info.isFile()) {
            prompter.Inform(QStringLiteral("Sorry, ") + QDir::toNativeSeparators(path) +
                            QStringLiteral(" could not be found."));
            continue;
        }
        const std::optional<Category> category = CategoryOfFile(path);
        if (!category) {
            prompter.Inform(UnknownKindMessage(path));
            continue;
        }
        if (*category == Category::Test && IsMasterFile(context, path)) {
            prompter.Inform(
                QStringLiteral("\"%1\" is the catalogue of a Markwright data folder, not a test. To work "
                               "with that folder, start Markwright with --data-dir \"%2\".")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.absolutePath())));
            continue;
        }
        // The request and the catalogue lookup use the same absolute path.
        const QString file = info.absoluteFilePath();
        const FeatureRequest request =
            OpenRequest(*category, file, context.Catalogue(*category).FindByFile(file));
        // Any result other than done is not counted, and the loop goes on to the next file.
        if (FeatureDispatch::Of(context).Run(context, request, parent).done)
            ++opened;
    }
    return opened;
}
