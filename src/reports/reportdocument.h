#pragma once

#include "core/status.h"
#include "reports/reportobject.h"

#include <QString>

class AppContext;

// One report and its ".RPT" file: the document owns its path, its display
// name (the catalogue name), its catalogue position and a snapshot of what
// was last loaded or saved, which tells whether anything is unsaved.
class ReportDocument
{
public:
    ReportDocument();

    ReportType& Report() { return m_report; }
    const ReportType& Report() const { return m_report; }
    const QString& Path() const { return m_path; }
    const QString& DisplayName() const { return m_name; }
    void SetDisplayName(const QString& name) { m_name = name; }
    int CatalogueIndex() const { return m_index; }

    // A new report named "REPORTNONAME": pages per student, all terms, no
    // objects, the page object with the drawing surface's font.
    void New();
    // Reads the file at `path` (catalogued at `index`, -1 when not). A file
    // that cannot be read is an error and the document keeps what it held;
    // a damaged value is reported and the rest is read.
    Status Load(AppContext& context, const QString& path, const QString& displayName, int index = -1);
    // Loads the report catalogued at a 1-based position.
    Status LoadCatalogued(AppContext& context, int index);
    // Writes the file (a report still named "REPORTNONAME" gets a free name in
    // the REPORTS folder first), then adds or renames its catalogue entry.
    // Nothing is catalogued when the file could not be written.
    Status Save(AppContext& context);
    // The same to another path ("Save As"); a name part "REPORTNONAME" is
    // refused.
    Status SaveAs(AppContext& context, const QString& path);

    // The display name or anything a teacher set differs from the snapshot.
    bool IsModified() const;

private:
    void TakeSnapshot();

    ReportType m_report;
    ReportType m_snapshot;
    QString m_path;
    QString m_name;
    QString m_savedName;
    int m_index = -1;
};

// Catalogues an existing report file under the name "Report" without
// writing it: a file with keys this version does not read keeps them until
// the teacher saves it. Returns the new position, or the one it already had.
Status AddReportFileToCatalogue(AppContext& context, const QString& path, int* index = nullptr);

// The catalogued report with this display name, compared ignoring case and
// trailing blanks ("Gradebook", "Lesson Plan"); -1 when there is none.
int FindReport(AppContext& context, const QString& name);

inline const QString kGradebookReportName = QStringLiteral("Gradebook");
inline const QString kLessonPlanReportName = QStringLiteral("Lesson Plan");

// The texts a teacher sees when a required report is missing.
QString MissingGradebookReportMessage();
QString CouldNotFindReportMessage(const QString& path);
