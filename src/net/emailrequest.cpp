/*
 * Builds the SENDEMAILS request text: the mode, the account credentials, the encoded message list,
 * and SAVEPWU only when the password list is not empty.
 */
#include "net/emailrequest.h"

#include "net/encoding.h"

namespace Net {

QString SendEmailsRequest(const globalsetuptype& settings, const QString& messages, const QString& passwords)
{
    FormRequest request(QStringLiteral("SENDEMAILS"));
    request.AddCredentials(settings);
    request.Add(QStringLiteral("SENDEMAILS"), messages);
    if (!passwords.isEmpty())
        request.Add(QStringLiteral("SAVEPWU"), passwords);
    return request.Text();
}

} // namespace Net
