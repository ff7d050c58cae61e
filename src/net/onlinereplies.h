#pragma once

#include "core/status.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

class AppContext;

// What the program does with the replies of the online operations that
// bring data back: shared files, enrollments, a gradebook, the school's
// class list. Everything here writes files and the catalogue; nothing talks
// to the user (the texts come back for the caller to show).
namespace Net {

// One file another teacher sent, as the shared-file list describes it.
struct SharedFile
{
    int number = 0; // what GETSHFILE and SHAR_DL name it by
    int type = 0;   // 1 test, 2 gradebook, 3 report, 4 lesson plan
    QString description;
    QString sender;
    QString message; // lines joined with CR LF

    bool operator==(const SharedFile&) const = default;
};
// The groups of the reply's data zone, separated by "-------------" lines:
// line 1 the file's number (its position in the list when not a number),
// line 2 the type, line 3 the description, line 4 the sender, then the
// message. Groups with an unknown type are left out.
QList<SharedFile> ParseSharedFileList(const QByteArray& body);

// "Added 2 exams; 0 gradebooks; 1 report; 0 lessons" for the counts of
// types 1..4.
QString AddedSummary(const std::array<int, 4>& counts);

// Stores a retrieved shared file as a new document of its type's category
// (a fresh name made from the description) and catalogues it; a gradebook
// raises the gradebook counter to its class number. The reply's data zone
// must be complete.
Status StoreSharedFile(AppContext& context, const SharedFile& file, const QByteArray& body);

// The temporary file a gradebook refresh receives into: the class file's
// path + "NF" with the dots of the file name (not of the folders) replaced
// by "A", then "N" appended while such a file exists.
QString RefreshTempFileName(const QString& classPath);
// Puts a retrieved gradebook in place of the class file: the reply's data
// zone is kept in the temporary file, the class file copied to its name +
// "BAK", replaced, and the program's grade scales replaced by the ones the
// new file holds. The temporary file is gone afterwards in every case. The
// message on success names the backup.
struct RefreshOutcome
{
    Status status;
    QString message;
};
RefreshOutcome RefreshGradebook(AppContext& context, const QString& classPath, const QString& className,
                                const QByteArray& body);

// GETENR: the first zone's lines are appended to "TempEnr.ANS"; the last
// line of the second zone that is not a separator becomes the enrollment
// stamp (the settings are saved).
Status StoreEnrollments(AppContext& context, const QByteArray& body);

// GETADMFILE: "ADMIN.DAT" in the data folder, catalogued among the
// gradebooks as "Administrative Data" unless it is already.
Status StoreAdministrativeList(AppContext& context, const QByteArray& body);
QString AdministrativeListPath(const AppContext& context);

// GETEXAMS: the hand-ins appended to "TempAns.ANS".
Status StoreHandedInExams(AppContext& context, const QByteArray& body);

} // namespace Net
