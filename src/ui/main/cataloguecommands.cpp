/*
 * Carries out the document commands on one category's catalogue. Each command checks the selection
 * through SelectedDocument, talks to the user through the context's Prompter, and hands editors
 * and server work to the FeatureDispatch as request objects. Open and Browse end in OpenFile,
 * which picks the request by category; New picks its own. Browse and Delete change the catalogue
 * only inside a CatalogueTransaction that CommitAndReport commits, so a master file that cannot be
 * written is reported while the change is kept. Delete deals with the document's file before its
 * entry, and keeps the entry when the file cannot be removed.
 */
#include "ui/main/cataloguecommands.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/documentfiles.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CatalogueCommands {

namespace {

Prompter& Ask(AppContext& context)
{
    return context.GetPrompter();
}

// True when another 1-based position of the catalogue names the same file. Paths are compared
// after backslashes become slashes and without regard to case, so "C:\Docs\a" and "c:/docs/A"
// match. The entry at `index` itself is skipped, and the scan is linear in the catalogue's size.
bool NamedByAnotherEntry(const FileIoObj& catalogue, int index)
{
    // Stored paths may use either separator.
    auto normal = [](QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); };
    const QString path = normal(catalogue.GetEntry(index).fileName);
    for (int i = 1; i <= catalogue.Count(); ++i)
        if (i != index && normal(catalogue.GetEntry(i).fileName).compare(path, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Removes the file of a document that is being deleted; false (the user
// has been told why) when it is still there.
bool RemoveFileOf(AppContext& context, const CatalogueEntry& entry, const QString& row)
{
    const QString rowText = TrimTrailingSpaces(row);
    // A file that is already gone needs no removal, so the entry can be taken off without asking.
    if (!FileExists(entry.fileName))
        return true;
    // Only a file outside the data folder gets this extra question. Answering No returns true, so
    // the entry is removed while the file stays where it is.
    if (!IsInsideDataFolder(context, entry.fileName) &&
        !Ask(context).AskYesNoDefaultNo(
            QStringLiteral("The file of ") + rowText +
            QStringLiteral(" is not in the Markwright data folder; it is\n") + entry.fileName +
            QStringLiteral("\n\nDo you want to move that file to the trash as well? "
                           "No takes the entry off the list and leaves the file "
                           "where it is.")))
        return true;
    const RemoveResult removed = RemoveDocumentFile(entry.fileName);
    // Every outcome but Failed lets the entry go. Trashed and Deleted tell the user where the file
    // was, and Missing says nothing.
    switch (removed.outcome) {
    case RemoveResult::Trashed:
        Ask(context).Inform(rowText +
                            QStringLiteral(" was moved to the trash, from where it can be restored:\n") +
                            entry.fileName);
        return true;
    case RemoveResult::Missing:
        return true;
    case RemoveResult::Deleted:
        Ask(context).Inform(rowText +
                            QStringLiteral(" was deleted; this system has no trash to move it to:\n") +
                            entry.fileName);
        return true;
    case RemoveResult::Failed:
        break;
    }
    // Only Failed reaches here, through the break; the error text from the removal is shown after
    // the path.
    Ask(context).Inform(rowText + QStringLiteral(" could not be deleted, so it stays in the list.\n") +
                        entry.fileName + QStringLiteral(": ") + removed.error);
    return false;
}

// Commits a catalogue change; a master file that could not be written is
// reported (the change stays in memory and is written with the next one).
void CommitAndReport(AppContext& context, CatalogueTransaction& transaction)
{
    // A Status that tests false means the write failed. The message names the master file path
    // taken from the context.
    if (const Status committed = transaction.Commit(); !committed)
        Ask(context).Inform(CouldNotWriteMessage(context.Paths().master, committed));
}

} // namespace

QString MissingFileMessage()
{
    return QStringLiteral("This file [%1] cannot be found.");
}

std::optional<CataloguedDocument> SelectedDocument(AppContext& context, Category category, int index,
                                                   const QString& noSelection, const QString& missingFile)
{
    FileIoObj& catalogue = context.Catalogue(category);
    // The catalogue is 1-based, so 0 and the -1 that a page returns for no selection both count as
    // nothing selected.
    if (index < 1 || index > catalogue.Count()) {
        Ask(context).Inform(noSelection);
        return std::nullopt;
    }
    // The entry is held by value in the result, so it stays usable after the catalogue changes.
    CataloguedDocument document{index, catalogue.GetEntry(index)};
    // An empty missingFile skips the existence check. Delete and the gradebook commands pass {} so
    // that an entry whose file is gone can still be acted on.
    if (!missingFile.isEmpty() && !FileExists(document.entry.fileName)) {
        // Every "%1" in the message is replaced by the path, so a caller's message may name it
        // more than once or not at all.
        Ask(context).Inform(QString(missingFile).replace(QStringLiteral("%1"), document.entry.fileName));
        return std::nullopt;
    }
    return document;
}

FeatureResult OpenFile(AppContext& context, Category category, const QString& path, int index,
                       QWidget* parent)
{
    // Each category maps to one request type. Reports and Lessons also carry the catalogue
    // position, which is -1 when Browse opened a lesson plan file.
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    switch (category) {
    case Category::Test:
        return dispatch.Run(context, OpenTestRequest{path}, parent);
    case Category::Gbooks: {
        FeatureResult result = dispatch.Run(context, OpenGradebookRequest{path}, parent);
        // Only a gradebook that reports done becomes the remembered last class file. The result of
        // SaveSettings is discarded, so a failed save does not change what this returns.
        if (result.done) {
            context.Settings().lastClassFile = path;
            static_cast<void>(SaveSettings(context));
        }
        return result;
    }
    case Category::Reports:
        return dispatch.Run(context, OpenReportRequest{path, index}, parent);
    case Category::Lessons:
        return dispatch.Run(context, OpenLessonPlanRequest{path, index}, parent);
    case Category::Drivers:
        return dispatch.Run(context, EditDriversRequest{path}, parent);
    }
    // Reached only for a value outside the listed categories; it returns a default FeatureResult.
    return {};
}

FeatureResult Open(AppContext& context, Category category, int index, QWidget* parent)
{
    // The default missing-file message is used, so a catalogued file that was moved away is
    // reported with its path instead of being passed to an editor.
    const auto document = SelectedDocument(
        context, category, index, QStringLiteral("Please select from the list first, or click NEW."));
    if (!document)
        return {};
    return OpenFile(context, category, document->entry.fileName, index, parent);
}

FeatureResult New(AppContext& context, Category category, QWidget* parent)
{
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    switch (category) {
    case Category::Test:
        // A test needs a class to be posted to. With no gradebook catalogued, the user may start a
        // class instead, and then no test is created. Declining only shows a reminder, and the new
        // test follows.
        if (context.Catalogue(Category::Gbooks).Count() <= 0) {
            if (Ask(context).AskYesNo(
                    QStringLiteral("Before you create an exam, you need to create a class which "
                                   "will have access to the exam.  Would you like to create a new "
                                   "class now?")))
                return dispatch.Run(context, NewGradebookRequest{}, parent);
            Ask(context).Inform(
                QStringLiteral("Remember to create a class when you are ready to post this exam."));
        }
        return dispatch.Run(context, NewTestRequest{}, parent);
    case Category::Gbooks:
        return dispatch.Run(context, NewGradebookRequest{}, parent);
    case Category::Reports:
        return dispatch.Run(context, NewReportRequest{}, parent);
    case Category::Lessons:
        return dispatch.Run(context, NewLessonPlanRequest{}, parent);
    case Category::Drivers:
        return dispatch.Run(context, EditDriversRequest{}, parent);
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
    const QString path = FeatureDispatch::Of(context).ChooseOpenFile(parent, QStringLiteral("Open"),
                                                                     context.Catalogue(category).Folder(),
                                                                     BrowseFilter(category), extension);
    // An empty path ends the command without a message.
    if (path.isEmpty())
        return {};
    if (!FileExists(path)) {
        Ask(context).Inform(QStringLiteral("Sorry, ") + path + QStringLiteral(" could not be found."));
        return {};
    }
    int index = -1;
    // Lesson plans are opened without being catalogued, so their index stays -1.
    if (category != Category::Lessons) {
        FileIoObj& catalogue = context.Catalogue(category);
        // A file that is already catalogued opens under its entry instead of
        // being listed twice.
        index = catalogue.FindByFile(path);
        if (index < 0) {
            // A newly browsed report is listed as "Report", and a file of any other category as
            // "New Test".
            const QString name =
                category == Category::Reports ? QStringLiteral("Report") : QStringLiteral("New Test");
            CatalogueTransaction transaction(context, category);
            // Add's result becomes the position passed on to OpenFile.
            index = transaction.Add(CatalogueEntry{path, name, QString()});
            // A failed commit is reported, but the file is still opened below.
            CommitAndReport(context, transaction);
        }
    }
    return OpenFile(context, category, path, index, parent);
}

bool TestHasGradedExams(AppContext& context, const QString& testName)
{
    // Graded exams refer to a test by its name. Names are compared without trailing blanks and
    // without case, so "Unit 3 " and "UNIT 3" match.
    const QString wanted = TrimTrailingSpaces(testName);
    const QStringList names = FeatureDispatch::Of(context).GradedExamTestNames(context);
    for (const QString& name : names)
        if (TrimTrailingSpaces(name).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Delete(AppContext& context, Category category, int index, const QString& rowText)
{
    const auto document = SelectedDocument(context, category, index, QStringLiteral("No file selected."), {});
    if (!document)
        return false;
    // Two report rows are special: deleting "Gradebook" or "Lesson Plan" needs an extra
    // confirmation, matched exactly on the row text.
    if (category == Category::Reports) {
        if (rowText == QLatin1String("Gradebook") &&
            !Ask(context).AskYesNoDefaultNo(
                QStringLiteral("You are trying to delete the gradebook report which is "
                               "used by the gradebook to print the entire grade "
                               "worksheet.  Are you sure you want to do this?")))
            return false;
        if (rowText == QLatin1String("Lesson Plan") &&
            !Ask(context).AskYesNoDefaultNo(QStringLiteral("You are trying to delete the default lesson plan "
                                                           "report which is used by the Lessons/Calendar to "
                                                           "print.  Are you sure you want to do this?")))
            return false;
    }
    // All questions in Delete default to No.
    if (!Ask(context).AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete ") + rowText +
                                        QLatin1Char('?')))
        return false;
    const CatalogueEntry& entry = document->entry;
    // This check runs after the confirmation, and on the entry's stored name, not on the row text,
    // which may have been tidied.
    if (category == Category::Test && TestHasGradedExams(context, entry.name)) {
        Ask(context).Inform(
            QStringLiteral("Sorry, you have graded exams from this exam.  First delete the graded "
                           "exams, before you delete the actual exam."));
        return false;
    }
    // Another entry may still name the same file (it was browsed twice):
    // the file stays for it. A file that cannot be removed keeps its entry.
    if (!NamedByAnotherEntry(context.Catalogue(category), index) && !RemoveFileOf(context, entry, rowText))
        return false;
    // The entry goes only after its file has been dealt with, so a failure above leaves both in
    // place.
    CatalogueTransaction transaction(context, category);
    transaction.Remove(index);
    CommitAndReport(context, transaction);
    return true;
}

bool EnsureOnlineAccount(AppContext& context, QWidget* parent)
{
    if (context.Settings().registered)
        return true;
    Ask(context).Inform(QStringLiteral("Before you can use this internet command, you need to send your "
                                       "registration information to the server."));
    FeatureDispatch::Of(context).Run(context, RegistrationRequest{}, parent);
    // registered is read again after the dialog, so the command continues only when registration
    // succeeded during it.
    return context.Settings().registered;
}

} // namespace CatalogueCommands
