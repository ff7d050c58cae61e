/*
 * Holds one report in memory with its file path, display name and catalogue position, and compares
 * it with a snapshot taken at New, at Load and after each successful write to tell whether
 * anything is unsaved. Load reads an .RPT file through TMemIniFile2 without creating it. Save
 * writes the whole report under a unique file name and only then adds or updates the Reports
 * catalogue entry inside a CatalogueTransaction. The free functions catalogue an existing file,
 * find a report by name and build the messages shown when a report is missing.
 */
#include "reports/reportdocument.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/dateutil.h"
#include "core/inidocument.h"
#include "core/textutil.h"
#include "reports/reportfile.h"

#include <QFileInfo>

ReportDocument::ReportDocument()
{
    New();
}

void ReportDocument::New()
{
    m_report = ReportType();
    m_report.page.font = SurfaceFont();
    m_path = kReportNoName;
    m_name = kReportNoName;
    m_index = -1;
    TakeSnapshot();
}

void ReportDocument::TakeSnapshot()
{
    m_snapshot = m_report;
    m_savedName = m_name;
}

bool ReportDocument::IsModified() const
{
    // The name is compared as well, so renaming a report alone counts as an unsaved change.
    return m_name != m_savedName || !m_report.SameContent(m_snapshot);
}

Status ReportDocument::Load(AppContext& context, const QString& path, const QString& displayName, int index)
{
    // Opened without creating: reading a report never writes its file.
    const TMemIniFile2 store(
        path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder(), .createIfMissing = false});
    if (!store.OpenStatus())
        return store.OpenStatus();
    ReportType report;
    // Even when ReadReport reports a damaged value, the partly read report replaces the document
    // and becomes the snapshot, and the error is returned only afterwards; only a file that cannot
    // be opened leaves the document unchanged.
    const Status read = ReadReport(store, TodayStamp(context), report);
    m_report = std::move(report);
    m_path = store.FileName();
    m_name = displayName;
    m_index = index;
    TakeSnapshot();
    if (!read)
        return Status::Failure(QStringLiteral("Error reading report file %1: %2").arg(m_path, read.Error()));
    return Status::Success();
}

Status ReportDocument::LoadCatalogued(AppContext& context, int index)
{
    FileIoObj& catalogue = context.Catalogue(Category::Reports);
    // Positions are 1-based, and a position out of range fails without touching the document.
    if (index < 1 || index > catalogue.Count())
        return Status::Failure(QStringLiteral("No report at position %1").arg(index));
    const CatalogueEntry entry = catalogue.GetEntry(index);
    return Load(context, entry.fileName, entry.name, index);
}

Status ReportDocument::Save(AppContext& context)
{
    FileIoObj& catalogue = context.Catalogue(Category::Reports);
    catalogue.Open(); // makes the REPORTS folder when it is missing
    QString path = m_path;
    // The catalogue may change `path` before writing; the name actually written is taken from
    // store.FileName() below.
    catalogue.MakeUniqueFileName(path, m_name, kReportNoName, CategoryExtension(Category::Reports));
    QString written;
    {
        TMemIniFile2 store(path, TMemIniFile2::OpenOptions{.dataFolder = context.DataFolder()});
        // Cleared before writing, so keys the file held before cannot outlive the report being
        // saved.
        store.Clear();
        WriteReport(m_report, store);
        // A failed write returns before the path, the snapshot or the catalogue change, so the
        // document still reads as modified.
        if (const Status status = store.WriteToFile(); !status)
            return status;
        written = store.FileName();
    }
    m_path = written;
    TakeSnapshot();

    // Catalogued only once the file is whole on disk.
    int index = catalogue.FindByFile(written);
    // A file already catalogued keeps its category, while a new entry gets an empty one; the
    // display name is written either way, so a rename updates the entry.
    const CatalogueEntry entry{written, m_name, index >= 1 ? catalogue.GetEntry(index).category : QString()};
    CatalogueTransaction transaction(context, Category::Reports);
    if (index < 1)
        index = transaction.Add(entry);
    else
        transaction.Set(index, entry);
    m_index = index;
    // A failed commit is returned, but by then the file is written and the snapshot taken.
    return transaction.Commit();
}

Status ReportDocument::SaveAs(AppContext& context, const QString& path)
{
    // The base name without its extension is compared ignoring case, so "reportnoname.rpt" is
    // refused too.
    if (QFileInfo(path).completeBaseName().compare(kReportNoName, Qt::CaseInsensitive) == 0)
        return Status::Failure(
            QStringLiteral("Please name your report other than REPORTNONAME.  This name is "
                           "reserved for temporary storage."));
    const QString previous = m_path;
    m_path = path;
    const Status status = Save(context);
    // After a failure, the old path comes back only for a document with no catalogue position; a
    // catalogued one keeps the new path.
    if (!status && m_index < 0)
        m_path = previous;
    return status;
}

Status AddReportFileToCatalogue(AppContext& context, const QString& path, int* index)
{
    FileIoObj& catalogue = context.Catalogue(Category::Reports);
    catalogue.Open();
    if (!QFileInfo::exists(path))
        return Status::Failure(CouldNotFindReportMessage(path));
    // A file that is already catalogued is not added again; its existing position is returned.
    int found = catalogue.FindByFile(path);
    if (found < 1) {
        CatalogueTransaction transaction(context, Category::Reports);
        found = transaction.Add(CatalogueEntry{path, QStringLiteral("Report"), QString()});
        if (const Status status = transaction.Commit(); !status)
            return status;
    }
    if (index)
        *index = found;
    return Status::Success();
}

int FindReport(AppContext& context, const QString& name)
{
    FileIoObj& catalogue = context.Catalogue(Category::Reports);
    const QString wanted = TrimTrailingSpaces(name);
    // Both names are compared without trailing blanks and ignoring case, and the first match in
    // catalogue order wins.
    for (int i = 1; i <= catalogue.Count(); ++i)
        if (TrimTrailingSpaces(catalogue.GetEntry(i).name).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString MissingGradebookReportMessage()
{
    return QStringLiteral("The gradebook print engine requires the \"Gradebook\" report to print.  Please "
                          "download Markwright again.  Remember not to delete the Gradebook Report.");
}

QString CouldNotFindReportMessage(const QString& path)
{
    return QStringLiteral("Could not find [") + path + QStringLiteral("] on your disk...");
}
