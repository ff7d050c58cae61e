/*
 * Imports a lesson from an outside site configured in the master file's GLOBALSETUP section. It
 * opens the site's page in the browser and asks for a lesson number. It then posts a form to the
 * request address and reads the lesson's address between the marker and "[ENDOF]" in the reply.
 * Finally it fetches that page and returns it decoded as UTF-8. Each transfer runs in its own
 * local event loop, with a byte cap and a timeout. Every failure informs the user and returns
 * nothing.
 */
#include "ui/lessons/lessonimport.h"

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/startup.h"
#include "core/textutil.h"
#include "ui/online/onlinesession.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace LessonImport {

namespace {

const QString kRetrieveFailed = QStringLiteral("Could not retrieve lesson plan.");
constexpr int kMaxAddressChars = 99;

QString Setting(AppContext& context, const char* key)
{
    // Values are unescaped and trimmed; a missing key gives an empty string.
    return ReadEscaped(context.Master(), QStringLiteral("GLOBALSETUP"), QString::fromLatin1(key), QString())
        .trimmed();
}

} // namespace

bool LessonSite::IsSet() const
{
    // The site name is not required; without it, the button caption reads "no site set".
    return !browserPage.isEmpty() && !requestAddress.isEmpty() && !marker.isEmpty();
}

LessonSite ReadLessonSite(AppContext& context)
{
    return {Setting(context, "LSNPAGE"), Setting(context, "LSNREQ"), Setting(context, "LSNNAME"),
            Setting(context, "LSNMARK")};
}

QString ImportButtonCaption(const LessonSite& site)
{
    return QStringLiteral("Import Lesson (") +
           (site.name.isEmpty() ? QStringLiteral("no site set") : site.name) + QLatin1Char(')');
}

QString SiteNotSetMessage()
{
    return QStringLiteral("No lesson plan site is set up.  To import lessons, enter the site's lesson page, "
                          "request address, name and marker in the settings (LSNPAGE, LSNREQ, LSNNAME and "
                          "LSNMARK in the GLOBALSETUP section of the master file).");
}

QString AddressRequest(int lessonNumber)
{
    // For lesson 42 this gives "FORMMODE=GETURL&LNO=42&J=J".
    return QStringLiteral("FORMMODE=GETURL&LNO=") + QString::number(lessonNumber) + QStringLiteral("&J=J");
}

std::optional<QUrl> LessonAddress(const QByteArray& reply, const QString& marker)
{
    if (marker.isEmpty())
        return std::nullopt;
    // Latin-1 maps each byte to one character, so any reply bytes decode.
    const QString text = QString::fromLatin1(reply);
    const int at = text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // Only the first marker counts. The address and its "[ENDOF]" must start within the 99
    // characters after it, or no address is found.
    const QString tail = text.mid(at + marker.size(), kMaxAddressChars);
    const int end = tail.indexOf(QLatin1String("[ENDOF]"));
    if (end < 0)
        return std::nullopt;
    const QUrl url(tail.left(end).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only absolute http or https addresses with a host pass.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

namespace {

// One exchange with the site: at most kMaxPageBytes of the reply within the
// timeout; nothing on failure or an empty reply.
std::optional<QByteArray> Transfer(QNetworkAccessManager& client, const QUrl& address,
                                   const std::optional<QByteArray>& form, int timeoutMs)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(timeoutMs);
    // A redirect could lead anywhere; the site gives the page's own address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (form) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = client.post(request, *form);
    } else {
        reply = client.get(request);
    }
    QByteArray page;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Reads only up to the cap and aborts once it is reached, so a large page never grows past
        // kMaxPageBytes.
        page += reply->read(kMaxPageBytes - page.size());
        if (page.size() >= kMaxPageBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished skips the loop, which would otherwise wait for a finished
    // signal that has already been sent.
    if (!reply->isFinished())
        loop.exec();
    // Collects data that was still buffered when the reply finished.
    if (page.size() < kMaxPageBytes)
        page += reply->read(kMaxPageBytes - page.size());
    const bool cut = page.size() >= kMaxPageBytes;
    // The abort at the cap reports an error, but that case counts as success and returns the
    // truncated page.
    const bool failed = reply->error() != QNetworkReply::NoError && !cut;
    // Status 0 means the reply had no HTTP status. Any other status besides 200 fails.
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Deleted later, through the event loop, rather than immediately.
    reply->deleteLater();
    if (failed || (code != 0 && code != 200) || page.isEmpty())
        return std::nullopt;
    return page;
}

} // namespace

std::optional<QByteArray> FetchPage(QNetworkAccessManager& client, const QUrl& address, int timeoutMs)
{
    return Transfer(client, address, std::nullopt, timeoutMs);
}

std::optional<QByteArray> AskForAddress(QNetworkAccessManager& client, const QUrl& handler, int lessonNumber,
                                        int timeoutMs)
{
    return Transfer(client, handler, AddressRequest(lessonNumber).toLatin1(), timeoutMs);
}

int ImportForm(std::vector<FieldData>& forms, const QString& siteName)
{
    const QString name = QStringLiteral("import from ") + siteName;
    // Reuses an existing import form with exactly this name; otherwise it appends one with a
    // single "Lesson Plan" caption. Either way, the form's index is returned.
    for (size_t i = 0; i < forms.size(); ++i)
        if (forms[i].name == name)
            return int(i);
    forms.push_back(FieldData{name, {QStringLiteral("Lesson Plan")}});
    return int(forms.size()) - 1;
}

std::optional<QString> FetchLesson(AppContext& context)
{
    Prompter& prompter = context.GetPrompter();
    const LessonSite site = ReadLessonSite(context);
    if (!site.IsSet()) {
        prompter.Inform(SiteNotSetMessage());
        return std::nullopt;
    }
    prompter.Inform(
        QStringLiteral("Markwright will load ") + site.browserPage +
        QStringLiteral(" in your browser.  You can then input the lesson id into Markwright to save "
                       "the lesson for your class."));
    OpenInBrowser(context, site.browserPage);
    const std::optional<QString> number = prompter.AskText(
        QStringLiteral("Lesson Plan"), QStringLiteral("Enter the lesson plan number to load:"), QString());
    // A cancelled prompt ends the import without a message.
    if (!number)
        return std::nullopt;

    const QUrl handler(site.requestAddress, QUrl::StrictMode);
    if (!handler.isValid() || handler.isRelative()) {
        prompter.Inform(SiteNotSetMessage());
        return std::nullopt;
    }
    // The site is not the program's server: nothing of the account goes
    // there, so it needs none of the server exchange's rules.
    QNetworkAccessManager& client = OnlineSession::Of(context).Client();
    const std::optional<QByteArray> reply = AskForAddress(client, handler, ToIntLoose(*number));
    const std::optional<QUrl> address = reply ? LessonAddress(*reply, site.marker) : std::optional<QUrl>();
    if (!address) {
        // This message differs from kRetrieveFailed, so the two failures, finding the address and
        // fetching the page, are told apart.
        prompter.Inform(QStringLiteral("Could not retrieve lesson plan..."));
        return std::nullopt;
    }
    const std::optional<QByteArray> page = FetchPage(client, *address);
    if (!page) {
        prompter.Inform(kRetrieveFailed);
        return std::nullopt;
    }
    return QString::fromUtf8(*page);
}

} // namespace LessonImport
