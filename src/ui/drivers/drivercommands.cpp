/*
 * Carries out the side bar's import, export and driver-editing commands and registers them, with
 * the class import window, on the feature dispatch. Both runs go through PrepareRun:
 * SelectDriverAndClass picks one of the drivers offered for the direction and a class (an import
 * may first make, save and catalogue an empty class), the driver's message is shown if asked for,
 * and the data file comes from a chooser set by SetDataFileChooser or from a file dialog.
 * ImportWithDriver then reads the file into the class file and announces a gradebook catalogue
 * change; ExportWithDriver writes the class out. EditDriver loads a chosen driver, or starts an
 * empty one, and opens the setup dialog with the default class's field names.
 */
#include "ui/drivers/drivercommands.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "drivers/driverrun.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/drivers/driversetup.h"
#include "ui/drivers/importfromclasses.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace {

// A function-local static, so a chooser set through SetDataFileChooser lasts for the rest of the
// program; it stays empty until one is set.
DataFileChooser& Chooser()
{
    static DataFileChooser chooser;
    return chooser;
}

QString ChooseDataFile(QWidget* parent, DriverDirection direction)
{
    // A set chooser replaces both file dialogs. Otherwise an import gets an open dialog and an
    // export a save dialog, both starting in the home folder. An empty result means cancelled to
    // PrepareRun.
    if (Chooser())
        return Chooser()(parent, direction);
    const QString filter = QStringLiteral("Text files (*.csv *.txt *.tab);;All files (*)");
    return direction == DriverDirection::Import
               ? QFileDialog::getOpenFileName(parent, QStringLiteral("Import"), QDir::homePath(), filter)
               : QFileDialog::getSaveFileName(parent, QStringLiteral("Export"), QDir::homePath(), filter);
}

// A class made for an import: named by the teacher, catalogued, saved empty.
std::optional<QString> NewClassForImport(AppContext& context)
{
    Prompter& prompter = context.GetPrompter();
    FileIoObj& books = context.Catalogue(Category::Gbooks);
    QString name;
    // Asks until the name is non-blank and not already in the gradebook catalogue. A blank name
    // asks again without a message; cancelling the prompt abandons the whole import.
    for (;;) {
        const std::optional<QString> typed = prompter.AskText(
            QStringLiteral("Class Name"), QStringLiteral("Please type a class name."), QString());
        if (!typed)
            return std::nullopt;
        name = typed->trimmed();
        if (name.isEmpty())
            continue;
        // A result below 1 counts as no catalogued class of that name, matching the 1-based entry
        // indexes used elsewhere in this file.
        if (books.FindByName(name) < 1)
            break;
        prompter.Inform(
            QStringLiteral("The class name you selected is already in use.  Please type a new class name."));
    }
    books.Open();
    const QString placeholder = QStringLiteral("UNNAMED_GBOOK");
    // Passed by reference to MakeUniqueFileName, together with the class name and the gradebook
    // extension, to get the new class's file path.
    QString path = placeholder;
    books.MakeUniqueFileName(path, name, placeholder, CategoryExtension(Category::Gbooks));
    classtype doc;
    NewClass(doc, context);
    doc.className = name;
    // The class is saved before it is catalogued, so a failed save leaves no catalogue entry. A
    // failed commit is only reported; the path is still returned because the file was written.
    if (const Status saved = SaveClass(doc, path, context); !saved) {
        prompter.Inform(saved.Error());
        return std::nullopt;
    }
    CatalogueTransaction transaction(context, Category::Gbooks);
    transaction.Add(CatalogueEntry{path, name, QString()});
    if (const Status committed = transaction.Commit(); !committed)
        prompter.Inform(committed.Error());
    return path;
}

// Student field names of CLASS.DFF in the data folder, or of a freshly made class when that file
// is absent or fails to load. The exam field names are returned through `examFields`.
QStringList FieldsOfDefaultClass(AppContext& context, QStringList& examFields)
{
    classtype doc;
    const QString path = QDir(context.DataFolder()).filePath(QStringLiteral("CLASS.DFF"));
    if (!FileExists(path) || !LoadClass(doc, path, false, context))
        NewClass(doc, context);
    QStringList exam;
    for (const QString& field : doc.examFieldNames)
        exam << field;
    examFields = exam;
    return doc.fieldNames;
}

} // namespace

void SetDataFileChooser(DataFileChooser chooser)
{
    Chooser() = std::move(chooser);
}

void EditDriver(AppContext& context, QWidget* parent)
{
    DriverDocument document;
    FileIoObj& catalogue = context.Catalogue(Category::Drivers);
    Prompter& prompter = context.GetPrompter();
    // With no drivers catalogued, the dialog opens on an empty document. Names are listed from
    // entry 1, so the chosen index goes straight to Load. Any choice that is neither Cancelled nor
    // Chosen leaves the document empty, so the dialog starts a new driver.
    if (catalogue.Count() > 0) {
        QStringList names;
        for (int i = 1; i <= catalogue.Count(); ++i)
            names << catalogue.GetEntry(i).name;
        const Prompter::FileChoice choice = prompter.ChooseFile(QStringLiteral("Select File"), names, true);
        if (choice.kind == Prompter::FileChoice::Kind::Cancelled)
            return;
        if (choice.kind == Prompter::FileChoice::Kind::Chosen) {
            if (const Status loaded = document.Load(context, choice.index); !loaded) {
                prompter.Inform(loaded.Error());
                return;
            }
        }
    }
    QStringList examFields;
    const QStringList studentFields = FieldsOfDefaultClass(context, examFields);
    TDriverSetup dialog(context, document, studentFields, examFields, parent);
    dialog.exec();
}

std::optional<DriverAndClass> SelectDriverAndClass(AppContext& context, DriverDirection direction,
                                                   QWidget* parent)
{
    Prompter& prompter = context.GetPrompter();
    // The offer to create a driver ends the command either way. Even after a driver is made in the
    // editor, nothing is returned, so the teacher has to start the run again.
    if (context.Catalogue(Category::Drivers).Count() == 0) {
        if (prompter.AskYesNo(QStringLiteral(
                "Sorry, There are currently no import/export drivers. Would you like to create one?")))
            EditDriver(context, parent);
        return std::nullopt;
    }
    const DriverChoice offered = OfferedDrivers(context, direction);
    const Prompter::FileChoice choice =
        prompter.ChooseFile(QStringLiteral("Select File"), offered.names, false);
    // The choice is a 1-based position in offered.names. It maps to a catalogue index through
    // offered.indexes: choosing 2 loads offered.indexes[1]. A position out of range counts as a
    // cancel.
    if (choice.kind != Prompter::FileChoice::Kind::Chosen || choice.index < 1 ||
        choice.index > int(offered.indexes.size()))
        return std::nullopt;
    DriverAndClass chosen;
    // Only an import can make a new class; an export always picks an existing one. An empty file
    // name from the picker counts as a cancel.
    if (direction == DriverDirection::Import &&
        prompter.AskYesNo(
            QStringLiteral("Would you like to create a new class file? (If you would like to use an "
                           "exist class, answer no)"))) {
        const std::optional<QString> path = NewClassForImport(context);
        if (!path)
            return std::nullopt;
        chosen.classPath = *path;
    } else {
        const PickClassResult picked = PickClass(context, false);
        if (!picked.chosen || picked.fileName.isEmpty())
            return std::nullopt;
        chosen.classPath = picked.fileName;
    }
    DriverDocument document;
    if (const Status loaded = document.Load(context, offered.indexes[size_t(choice.index - 1)]); !loaded) {
        prompter.Inform(loaded.Error());
        return std::nullopt;
    }
    chosen.driver = document.Get();
    return chosen;
}

namespace {

// The steps both directions share: the driver and class, the driver's
// message, and the data file; nothing when the teacher cancels.
struct PreparedRun
{
    DriverAndClass chosen;
    QString path;
};
std::optional<PreparedRun> PrepareRun(AppContext& context, DriverDirection direction, QWidget* parent)
{
    std::optional<DriverAndClass> chosen = SelectDriverAndClass(context, direction, parent);
    if (!chosen)
        return std::nullopt;
    // The message is shown only when the flag is set and the text is non-empty, and before the
    // data file is chosen.
    if (chosen->driver.showMessage && !chosen->driver.message.isEmpty())
        context.GetPrompter().Inform(chosen->driver.message);
    const QString path = ChooseDataFile(parent, direction);
    if (path.isEmpty())
        return std::nullopt;
    return PreparedRun{std::move(*chosen), path};
}

} // namespace

bool ImportWithDriver(AppContext& context, QWidget* parent)
{
    const std::optional<PreparedRun> run = PrepareRun(context, DriverDirection::Import, parent);
    if (!run)
        return false;
    Prompter& prompter = context.GetPrompter();
    // Checked here because a chooser set through SetDataFileChooser need not return an existing
    // file.
    if (!FileExists(run->path)) {
        prompter.Inform(run->path + QStringLiteral(" not found."));
        return false;
    }
    const DriverRunResult result =
        ImportIntoClassFile(run->chosen.driver, context, run->chosen.classPath, run->path);
    // The result message is shown whether the run succeeded or not, and the change is announced in
    // both cases.
    prompter.Inform(result.Message(DriverDirection::Import));
    // The class's own file changed: lists that show classes read it again.
    emit context.CatalogueEvents().changed(Category::Gbooks);
    return result.Ok();
}

bool ExportWithDriver(AppContext& context, QWidget* parent)
{
    const std::optional<PreparedRun> run = PrepareRun(context, DriverDirection::Export, parent);
    if (!run)
        return false;
    const DriverRunResult result =
        ExportClassFile(run->chosen.driver, context, run->chosen.classPath, run->path);
    context.GetPrompter().Inform(result.Message(DriverDirection::Export));
    return result.Ok();
}

void RegisterDrivers(AppContext& context, QWidget* owner)
{
    // The QPointer keeps handlers that outlive `owner` from using a deleted widget. `over` prefers
    // the window that sent the request and falls back to the owner, which is null once the owner
    // is gone.
    QPointer<QWidget> kept(owner);
    auto over = [kept](QWidget* asking) { return asking ? asking : kept.data(); };
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    // The request's driver path is not used here; the editor always opens on the driver chooser
    // and reports done.
    dispatch.Handle<EditDriversRequest>([over](AppContext& ctx, const EditDriversRequest&, QWidget* asking) {
        EditDriver(ctx, over(asking));
        FeatureResult result;
        result.done = true;
        return result;
    });
    dispatch.Handle<ImportRequest>([over](AppContext& ctx, const ImportRequest&, QWidget* asking) {
        FeatureResult result;
        result.done = ImportWithDriver(ctx, over(asking));
        return result;
    });
    dispatch.Handle<ExportRequest>([over](AppContext& ctx, const ExportRequest&, QWidget* asking) {
        FeatureResult result;
        result.done = ExportWithDriver(ctx, over(asking));
        return result;
    });
    dispatch.Handle<ImportClassDataRequest>(
        [over](AppContext& ctx, const ImportClassDataRequest& request, QWidget* asking) {
            FeatureResult result;
            // Without a class document, the default-constructed result is returned and no window
            // opens.
            if (!request.doc)
                return result;
            TImportFromClasses window(ctx, *request.doc, over(asking));
            window.exec();
            result.done = true; // the editor recomputes the class whatever was copied
            return result;
        });
}
