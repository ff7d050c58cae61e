#pragma once

#include <QString>
#include <QStringList>

// LibreOffice as a peer: converts `files` to PDF into `outDir` with
// `soffice --headless` in one run. LibreOffice gets a profile of its own in
// `workDir`, made by a first small conversion that is not timed, so that only
// the conversion is measured. The seconds it took, or a negative number when
// soffice is not installed.
double LibreOfficeToPdf(const QString& workDir, const QStringList& files, const QString& outDir);
