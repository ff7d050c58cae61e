#pragma once

#include "lessons/lessontypes.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

class AppContext;
class QNetworkAccessManager;

// Bringing in a lesson an outside lesson-plan site publishes: the site is
// asked for the lesson's address, then the page is fetched.
namespace LessonImport {

// The site as the settings name it (section "GLOBALSETUP" of the master
// file); every value is empty until the teacher sets it.
struct LessonSite
{
    QString browserPage;    // LSNPAGE: the page the teacher browses lessons on
    QString requestAddress; // LSNREQ: the site's request handler
    QString name;           // LSNNAME: shown in captions and the import form's name
    QString marker;         // LSNMARK: what precedes the lesson's address in a reply
    bool IsSet() const;
};
LessonSite ReadLessonSite(AppContext& context);

inline constexpr int kMaxPageBytes = 149'000;
inline constexpr int kFetchTimeoutMs = 30'000;

QString ImportButtonCaption(const LessonSite& site);
QString SiteNotSetMessage();
// The form request that asks for a lesson's address.
QString AddressRequest(int lessonNumber);
// The address that follows the first marker, at most 99 characters and
// cut before "[ENDOF]"; nothing without the marker or the end mark, or
// when it is not an absolute http or https address.
std::optional<QUrl> LessonAddress(const QByteArray& reply, const QString& marker);
// The site's reply to AddressRequest, posted to its request handler.
std::optional<QByteArray> AskForAddress(QNetworkAccessManager& client, const QUrl& handler, int lessonNumber,
                                        int timeoutMs = kFetchTimeoutMs);
// The page at the address: at most kMaxPageBytes of it, within the
// timeout; nothing on failure or an empty page.
std::optional<QByteArray> FetchPage(QNetworkAccessManager& client, const QUrl& address,
                                    int timeoutMs = kFetchTimeoutMs);
// The position of the form "import from " + the site's name, made with the
// single caption "Lesson Plan" when missing.
int ImportForm(std::vector<FieldData>& forms, const QString& siteName);

// Steps 1 to 4 of the import: the browser page, the lesson number, the
// address and the page. Nothing when cancelled or failed (the teacher was
// told why).
std::optional<QString> FetchLesson(AppContext& context);

} // namespace LessonImport
