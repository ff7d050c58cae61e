#include "ui/io/importwordcommand.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "io/documentsniff.h"
#include "io/testdocumentimport.h"
#include "ui/io/importrtfdialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <memory>

namespace {

// Documents from this size on take long enough to cut that the user should
// see the program is working.
constexpr qint64 kLongDocumentBytes = 64 * 1024;

// Shows "Importing ..." with a bar and Cancel while a long document is cut
// into a test. The import tells its outcome through the prompter, so every
// message first closes the progress window: the box must not sit behind it.
class ImportProgress : public Prompter
{
public:
    ImportProgress(AppContext& context, QWidget* parent, const QString& path)
        : m_context(context), m_inner(context.GetPrompter())
    {
        m_context.SetPrompter(*this);
        if (QFileInfo(path).size() < kLongDocumentBytes)
            return;
        m_dialog = std::make_unique<QProgressDialog>(
            QStringLiteral("Importing ") + QFileInfo(path).fileName() + QStringLiteral(" . . ."),
            QStringLiteral("Cancel"), 0, 0, parent);
        m_dialog->setObjectName(QStringLiteral("importProgress"));
        m_dialog->setWindowTitle(QStringLiteral("Import a Word Document"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~ImportProgress() override
    {
        Close();
        m_context.SetPrompter(m_inner);
    }
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // How far the import has got; false once the teacher pressed Cancel.
    bool Update(int done, int total)
    {
        if (!m_dialog)
            return true;
        if (m_dialog->maximum() != total)
            m_dialog->setMaximum(total);
        m_dialog->setValue(done);
        QApplication::processEvents();
        return !m_dialog->wasCanceled();
    }

    bool AskYesNo(const QString& question) override { return Close(), m_inner.AskYesNo(question); }
    bool AskYesNoDefaultNo(const QString& question) override
    {
        return Close(), m_inner.AskYesNoDefaultNo(question);
    }
    Answer AskYesNoCancel(const QString& question) override
    {
        return Close(), m_inner.AskYesNoCancel(question);
    }
    void Inform(const QString& message) override
    {
        Close();
        m_inner.Inform(message);
    }
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& initial) override
    {
        Close();
        return m_inner.AskText(caption, prompt, initial);
    }
    FileChoice ChooseFile(const QString& caption, const QStringList& names, bool allowNew) override
    {
        Close();
        return m_inner.ChooseFile(caption, names, allowNew);
    }

private:
    void Close()
    {
        if (m_dialog) {
            m_dialog->close();
            m_dialog.reset();
        }
        if (m_cursor) {
            QApplication::restoreOverrideCursor();
            m_cursor = false;
        }
    }

    AppContext& m_context;
    Prompter& m_inner;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cursor = false;
};

QString StartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

QString RtfFileFilter()
{
    return QStringLiteral("Rich Text Format Files (*.RTF *.rtf)");
}

QString NotRtfMessage(const QString& path)
{
    return QStringLiteral("Sorry, ") + path +
           QStringLiteral(
               " is not a Rich Text Format file.  Open it in your word processor, save it as Rich Text "
               "Format (*.rtf), and import that file.");
}

FeatureResult ImportWordDocument(AppContext& context, TImportRTF& dialog, QWidget* parent)
{
    const std::optional<ImportMarkers> markers = dialog.AskMarkers();
    if (!markers)
        return {};
    const QString path =
        FeatureDispatch::Of(context).ChooseOpenFile(parent, QStringLiteral("Import a Word Document"),
                                                    StartFolder(), RtfFileFilter(), QStringLiteral("RTF"));
    if (path.isEmpty())
        return {};
    if (!FileExists(path)) {
        context.GetPrompter().Inform(QStringLiteral("Sorry, ") + path +
                                     QStringLiteral(" could not be found."));
        return {};
    }
    // Read as plain text, a .doc or .docx would become a test of garbage,
    // saved and listed with the teacher's real tests.
    if (DocumentSniff::IsBinaryDocument(path)) {
        context.GetPrompter().Inform(NotRtfMessage(path));
        return {};
    }
    ImportOutcome outcome = ImportOutcome::Unreadable;
    {
        ImportProgress progress(context, parent, path);
        outcome = ImportTestDocument(context, path, *markers, [&progress](int done, int total) {
            return progress.Update(done, total);
        });
    }
    // A cancelled import saved and catalogued nothing.
    if (outcome != ImportOutcome::Imported)
        return {};
    FeatureResult result;
    result.done = true;
    return result;
}

TImportRTF* RegisterImportCommands(AppContext& context, QWidget* parent)
{
    auto* dialog = new TImportRTF(parent);
    QPointer<TImportRTF> kept(dialog);
    FeatureDispatch::Of(context).Handle<ImportWordDocumentRequest>(
        [kept](AppContext& ctx, const ImportWordDocumentRequest&, QWidget* asking) {
            if (kept)
                return ImportWordDocument(ctx, *kept, asking ? asking : kept->parentWidget());
            // The owner went before the context: a dialog for this one use.
            TImportRTF once(asking);
            return ImportWordDocument(ctx, once, asking);
        });
    return dialog;
}
