#pragma once

#include <QString>

struct globalsetuptype;

namespace Net {

// SENDEMAILS: the message list and, when not empty, the password list
// ("SAVEPWU") of a password broadcast.
QString SendEmailsRequest(const globalsetuptype& settings, const QString& messages, const QString& passwords);

} // namespace Net
