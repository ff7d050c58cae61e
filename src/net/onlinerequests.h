#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct classtype;
struct globalsetuptype;
struct testtype;

// The request texts of the online operations, one builder per message.
// Each gives the full request text (FORMMODE, the account fields and the
// message's own fields in the order the server reads them).
namespace Net {

struct LessonPosting;
struct PostingRendering;

// One class a posted document is open to: its name and class number.
struct ClassReference
{
    QString name;
    int number = 0;
};
// For each class: byte 8, the name, byte 8, the number (not yet encoded).
QString ClassReferenceList(const QList<ClassReference>& classes);

// What a document sent to another teacher is, by its extension: 1 test,
// 2 gradebook, 3 report, 4 lesson plan; 0 for anything else.
int SharedDocumentType(const QString& path);

// The support message is cut to this many characters.
inline constexpr int kMaxSupportText = 48'999;

QString StartupRequest(const globalsetuptype& settings);
// REGUSER, or NEWPWORD with the new password (the account fields carry the
// stored, old one).
QString RegistrationRequest(const globalsetuptype& settings, const std::optional<QString>& newPassword = {});
QString SupportRequest(const globalsetuptype& settings, const QString& from, const QString& subject,
                       const QString& text);
// POSTEXAM: the posting, the classes, the sharing fields when the test is
// shared and its file exists, and the pictures of the posting that exist
// and are not empty.
QString PostExamRequest(const globalsetuptype& settings, const PostingRendering& posting,
                        const QList<ClassReference>& classes, const testtype& test, const QString& testPath);
QString GetExamsRequest(const globalsetuptype& settings);
// SENDGINFO: the class's numbers and names, its text form, the two texts
// of its lesson plan when it has one, and the names of its student fields.
QString PostGradebookRequest(const globalsetuptype& settings, const classtype& theClass,
                             const QString& classText, const LessonPosting* lessonPlan = nullptr);
// SENDGBOOK: the class text form for the school's own server.
QString SchoolGradebookRequest(const globalsetuptype& settings, const QString& classText);
QString GetGradebookRequest(const globalsetuptype& settings, int classNumber);
QString GetEnrollmentsRequest(const globalsetuptype& settings);
QString AdministrativeListRequest(const globalsetuptype& settings);
// SHARTE: the document's bytes for the teacher with the account number.
QString ShareFileRequest(const globalsetuptype& settings, const QString& recipient, const QString& message,
                         const QString& documentName, const QString& path);
QString SharedListRequest(const globalsetuptype& settings);
QString GetSharedFileRequest(const globalsetuptype& settings, int number);
// SHAR_DL with the numbers separated by ";".
QString DeleteSharedFilesRequest(const globalsetuptype& settings, const QList<int>& numbers);
QString DeleteAllSharedFilesRequest(const globalsetuptype& settings);

// The pages opened in the browser ("TMENU", "TBAKMENU", "SERVER1") carry a
// one-time token instead of the account fields. GETTOKEN asks the server
// for one; the reply's data zone holds it.
QString LoginTokenRequest(const globalsetuptype& settings);
// The page's address: the form handler + "?FORMMODE=" + page + "&TOKEN=" +
// token.
QString BrowserPageAddress(const QString& formHandler, const QString& page, const QString& token);
// Only letters, digits, "-" and "_" make a token that may go into an
// address; anything else gives nothing.
std::optional<QString> AcceptLoginToken(const QString& token);

} // namespace Net
