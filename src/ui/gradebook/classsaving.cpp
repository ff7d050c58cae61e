/*
 * Saves the edited class. Save and SaveAs pick the file and call SaveTo, which fills blank names
 * and writes the file through the class document. For a class not yet catalogued, SaveTo then
 * makes its name unique among the catalogued classes. It records the path and name in the GBOOKS
 * catalogue through a transaction, clears the modified flag and may post the class to the server.
 * A failed write restores the document's previous path and marks the class modified again, so the
 * class still reads as unsaved.
 */
#include "ui/gradebook/classsaving.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileutil.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "gradebook/classdocument.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/dispatch/featuredispatch.h"

#include <QFileInfo>

namespace ClassSaving {

namespace {

// Shorthand for the prompter that every message and question in this file goes through.
Prompter& Ask(ClassEditSession& session)
{
    return session.Context().GetPrompter();
}

// Writes the whole class to `path`, which becomes its file. A failure is
// told and the class keeps its old file name and stays modified.
bool WriteTo(ClassEditSession& session, const QString& path)
{
    ClassDocument& document = session.Document();
    const QString before = document.Path();
    // The new path is set before Save and put back from `before` if Save fails, so a failed write
    // does not leave the class pointing at a file it could not write.
    document.SetPath(path);
    const Status status = document.Save(session.Context());
    if (status)
        return true;
    document.SetPath(before);
    session.Class().MarkModified();
    Ask(session).Inform(CouldNotWriteMessage(path, status) +
                        QStringLiteral("\n\nYour class was not saved; your changes are still open in the "
                                       "gradebook."));
    return false;
}

// The name loop of a class that is not catalogued yet: a name another
// catalogued class has is asked again until it is free. False when the
// teacher cancelled saving.
bool MakeNameUnique(ClassEditSession& session, const QString& path, bool& renamed)
{
    classtype& doc = session.Class();
    FileIoObj& books = session.Context().Catalogue(Category::Gbooks);
    // Repeats while any catalogued class has this name. Each new name is written to the file
    // before the check runs again, so the file always carries the name being tested.
    while (books.FindByName(doc.className) >= 0) {
        const std::optional<QString> answer = Ask(session).AskText(
            QStringLiteral("Class Name"), QStringLiteral("The current class already exists, please rename."),
            doc.className);
        // Cancelling the name prompt leaves only once the teacher confirms; answering no asks for
        // the name again.
        if (!answer) {
            if (Ask(session).AskYesNo(QStringLiteral("Are you sure you want to cancel saving this class?")))
                return false;
            continue;
        }
        doc.className = TrimTrailingSpaces(*answer);
        renamed = true;
        if (!WriteTo(session, path))
            return false;
    }
    return true;
}

bool SaveTo(ClassEditSession& session, QString path, Kind kind)
{
    AppContext& context = session.Context();
    classtype& doc = session.Class();
    // Captured before the write, because the posting rule needs to know whether there were changes
    // and the flag is cleared once the save succeeds.
    const bool hadChanges = doc.modified;
    doc.FillBlankNames();
    if (!WriteTo(session, path))
        return false;
    bool renamed = false;
    // A negative catalogue index marks a class that is not catalogued yet; only such a class has
    // its name checked for uniqueness.
    int index = session.CatalogueIndex();
    if (index < 0 && !MakeNameUnique(session, path, renamed)) {
        // After a cancelled rename, the file is already written but nothing is catalogued, so the
        // class is marked modified again.
        doc.MarkModified();
        session.Refresh();
        return false;
    }

    // Adds a new entry or updates the existing entry's file and name. A failed commit is reported
    // against the master file but does not fail the save, and the index is still stored on the
    // session.
    CatalogueTransaction transaction(context, Category::Gbooks);
    if (index < 0) {
        index = transaction.Add(CatalogueEntry{path, doc.className, QString()});
    } else {
        CatalogueEntry entry = context.Catalogue(Category::Gbooks).GetEntry(index);
        entry.fileName = path;
        entry.name = doc.className;
        transaction.Set(index, entry);
    }
    if (const Status committed = transaction.Commit(); !committed)
        Ask(session).Inform(CouldNotWriteMessage(context.Paths().master, committed));
    session.SetCatalogueIndex(index);
    doc.modified = false;

    // A synchronised class posts on every save. Otherwise only a User save posts, and only when
    // the class changed or was renamed, has autoPost on and the settings say registered; a Quiet
    // save of an unsynchronised class never posts.
    const bool userPost =
        kind == Kind::User && (hadChanges || renamed) && doc.autoPost && context.Settings().registered;
    if (doc.synchronised || userPost)
        FeatureDispatch::Of(context).Run(context, PostGradebookRequest{path, index}, nullptr);
    session.Refresh();
    return true;
}

} // namespace

bool IsReservedFileName(const QString& path)
{
    const QString name = BareFileName(path);
    // Compares the bare file name case-insensitively with the unnamed name and with the automatic
    // save file.
    return name.compare(ClassEditSession::UnnamedFileName(), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral("ASAVEGBK.GBK"), Qt::CaseInsensitive) == 0;
}

bool Save(ClassEditSession& session, Kind kind)
{
    QString path = session.FileName();
    // A first save gets a free name built from "NAME" and ".CSF" in the GBOOKS catalogue.
    if (path == ClassEditSession::UnnamedFileName()) {
        session.Context()
            .Catalogue(Category::Gbooks)
            .MakeUniqueFileName(path, QStringLiteral("NAME"), ClassEditSession::UnnamedFileName(),
                                QStringLiteral(".CSF"));
    } else if (IsReservedFileName(path)) {
        // A class recovered from the automatic save file needs a file of
        // its own; the automatic save file is never its home.
        QString fresh = ClassEditSession::UnnamedFileName();
        session.Context()
            .Catalogue(Category::Gbooks)
            .MakeUniqueFileName(fresh, QStringLiteral("NAME"), ClassEditSession::UnnamedFileName(),
                                QStringLiteral(".CSF"));
        path = fresh;
    }
    return SaveTo(session, path, kind);
}

bool SaveAs(ClassEditSession& session, const QString& path)
{
    // Also refused when the chosen file's base name equals the unnamed name, whatever its
    // extension or case.
    if (IsReservedFileName(path) || QFileInfo(path).completeBaseName().compare(
                                        ClassEditSession::UnnamedFileName(), Qt::CaseInsensitive) == 0) {
        Ask(session).Inform(QStringLiteral("Please name your class other than UNNAMED_GBOOK.  This name is "
                                           "reserved for temporary storage."));
        return false;
    }
    return SaveTo(session, path, Kind::User);
}

} // namespace ClassSaving
