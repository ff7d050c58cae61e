#include "ui/main/cataloguecommands.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/cataloguetransaction.h"
#include "core/documentfiles.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"

namespace CatalogueCommands {

namespace {

Prompter& Ask(AppContext& context)
{
    return context.GetPrompter();
}

} // namespace

FeatureResult OpenFile(AppContext& context, Category category, const QString& fileName, int index,
                       QWidget* parent)
{
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    FeatureRequest request;
    request.fileName = fileName;
    request.catalogueIndex = index;
    request.parent = parent;
    switch (category) {
    case Category::Test:
        return dispatch.Run(context, Feature::OpenTest, request);
    case Category::Gbooks: {
        FeatureResult result = dispatch.Run(context, Feature::OpenGradebook, request);
        if (result.done) {
            context.Settings().lastClassFile = fileName;
            static_cast<void>(SaveSettings(context));
        }
        return result;
    }
    case Category::Reports:
        return dispatch.Run(context, Feature::OpenReport, request);
    case Category::Lessons:
        return dispatch.Run(context, Feature::OpenLessonPlan, request);
    case Category::Drivers:
        return dispatch.Run(context, Feature::EditDrivers, request);
    }
    return {};
}

FeatureResult Open(AppContext& context, Category category, int index, QWidget* parent)
{
    FileIoObj& catalogue = context.Catalogue(category);
    if (index < 1 || index > catalogue.Count()) {
        Ask(context).Inform(QStringLiteral("Please select from the list first, or click NEW."));
        return {};
    }
    const CatalogueEntry entry = catalogue.GetEntry(index);
    if (!FileExists(entry.fileName)) {
        Ask(context).Inform(QStringLiteral("This file [") + entry.fileName + QStringLiteral("] cannot be found."));
        return {};
    }
    return OpenFile(context, category, entry.fileName, index, parent);
}

FeatureResult New(AppContext& context, Category category, QWidget* parent)
{
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    FeatureRequest request;
    request.parent = parent;
    switch (category) {
    case Category::Test:
        if (context.Catalogue(Category::Gbooks).Count() <= 0) {
            if (Ask(context).AskYesNo(QStringLiteral("Before you create an exam, you need to create a class which "
                                                     "will have access to the exam.  Would you like to create a new "
                                                     "class now?")))
                return dispatch.Run(context, Feature::NewGradebook, request);
            Ask(context).Inform(QStringLiteral("Remember to create a class when you are ready to post this exam."));
        }
        return dispatch.Run(context, Feature::NewTest, request);
    case Category::Gbooks:
        return dispatch.Run(context, Feature::NewGradebook, request);
    case Category::Reports:
        return dispatch.Run(context, Feature::NewReport, request);
    case Category::Lessons:
        return dispatch.Run(context, Feature::NewLessonPlan, request);
    case Category::Drivers:
        return dispatch.Run(context, Feature::EditDrivers, request);
    }
    return {};
}

QString BrowseFilter(Category category)
{
    // One label for every kind of document, as the program always had it.
    const QString extension = CategoryExtension(category).mid(1).toLower();
    return QStringLiteral("Tests (*.") + extension + QStringLiteral(");;All Files (*)");
}

FeatureResult Browse(AppContext& context, Category category, QWidget* parent)
{
    const QString extension = CategoryExtension(category).mid(1).toLower();
    const QString path = FeatureDispatch::Of(context).ChooseOpenFile(
        parent, QStringLiteral("Open"), context.Catalogue(category).Folder(), BrowseFilter(category), extension);
    if (path.isEmpty())
        return {};
    if (!FileExists(path)) {
        Ask(context).Inform(QStringLiteral("Sorry, ") + path + QStringLiteral(" could not be found."));
        return {};
    }
    int index = -1;
    if (category != Category::Lessons) {
        FileIoObj& catalogue = context.Catalogue(category);
        // A file that is already catalogued opens under its entry instead of
        // being listed twice.
        index = catalogue.FindByFile(path);
        if (index < 0) {
            const QString name = category == Category::Reports ? QStringLiteral("Report") : QStringLiteral("New Test");
            CatalogueTransaction transaction(context, category);
            index = transaction.Add(CatalogueEntry{path, name, QString()});
            if (const Status committed = transaction.Commit(); !committed)
                Ask(context).Inform(CouldNotWriteMessage(context.Paths().master, committed));
        }
    }
    return OpenFile(context, category, path, index, parent);
}

bool TestHasGradedExams(AppContext& context, const QString& testName)
{
    const QString wanted = TrimTrailingSpaces(testName);
    const QStringList names = FeatureDispatch::Of(context).GradedExamTestNames(context);
    for (const QString& name : names)
        if (TrimTrailingSpaces(name).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Delete(AppContext& context, Category category, int index, const QString& rowText)
{
    FileIoObj& catalogue = context.Catalogue(category);
    if (index < 1 || index > catalogue.Count()) {
        Ask(context).Inform(QStringLiteral("No file selected."));
        return false;
    }
    if (category == Category::Reports) {
        if (rowText == QLatin1String("Gradebook") &&
            !Ask(context).AskYesNo(QStringLiteral("You are trying to delete the gradebook report which is used by "
                                                  "the gradebook to print the entire grade worksheet.  Are you sure "
                                                  "you want to do this?")))
            return false;
        if (rowText == QLatin1String("Lesson Plan") &&
            !Ask(context).AskYesNo(QStringLiteral("You are trying to delete the default lesson plan report which is "
                                                  "used by the Lessons/Calendar to print.  Are you sure you want to "
                                                  "do this?")))
            return false;
    }
    if (!Ask(context).AskYesNo(QStringLiteral("Are you sure you want to delete ") + rowText + QLatin1Char('?')))
        return false;
    const CatalogueEntry entry = catalogue.GetEntry(index);
    if (category == Category::Test && TestHasGradedExams(context, entry.name)) {
        Ask(context).Inform(QStringLiteral("Sorry, you have graded exams from this exam.  First delete the graded "
                                           "exams, before you delete the actual exam."));
        return false;
    }
    CatalogueTransaction transaction(context, category);
    transaction.Remove(index);
    // Another entry may still name the same file (it was browsed twice):
    // the file stays for it. A file that cannot be removed keeps its entry.
    if (catalogue.FindByFile(entry.fileName) < 0) {
        const RemoveResult removed = RemoveDocumentFile(entry.fileName);
        if (removed.outcome == RemoveResult::Failed) {
            Ask(context).Inform(entry.fileName + QStringLiteral(" could not be deleted: ") + removed.error);
            return false;
        }
    }
    if (const Status committed = transaction.Commit(); !committed)
        Ask(context).Inform(CouldNotWriteMessage(context.Paths().master, committed));
    return true;
}

bool EnsureOnlineAccount(AppContext& context, QWidget* parent)
{
    if (context.Settings().registered)
        return true;
    Ask(context).Inform(QStringLiteral("Before you can use this internet command, you need to send your "
                                       "registration information to the server."));
    FeatureRequest request;
    request.parent = parent;
    FeatureDispatch::Of(context).Run(context, Feature::Registration, request);
    return context.Settings().registered;
}

} // namespace CatalogueCommands
