#pragma once

#include <QString>
#include <functional>

class AppContext;

// The three markers that cut a word-processor document into a test.
struct ImportMarkers
{
    QString section = QStringLiteral("$S$");
    QString question = QStringLiteral("<#>.");
    QString choice = QStringLiteral("<L>.");
};

// How an import ended.
enum class ImportOutcome { Imported, Unreadable, Cancelled };

// Told how far the import has got: `done` of `total` characters of the
// document have been cut into the test. Returning false cancels the import.
using ImportProgressCallback = std::function<bool(int done, int total)>;

// Turns a marked-up document (RTF, or plain text) into a new current test:
// the text after a section marker becomes a section's directions, after a
// question marker a multiple-choice question's text, after a choice marker
// one more choice (plain text) of that question. The test is saved as a new
// file and catalogued; the user is told "Your exam has been imported and
// added to your list of exams.". An unreadable file gives "Error trying to
// read " + path and leaves the current test alone. A question marker before
// any section marker starts a section first.
bool ImportTestDocument(AppContext& context, const QString& path,
                        const ImportMarkers& markers = ImportMarkers());

// The same, reporting progress as it goes. A cancelled import shows no
// message, saves and catalogues nothing and leaves the current test alone.
ImportOutcome ImportTestDocument(AppContext& context, const QString& path, const ImportMarkers& markers,
                                 const ImportProgressCallback& progress);
