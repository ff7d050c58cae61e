/*
 * Maps the status word found in a reply body to a success flag and a message for the user, one
 * function per kind of request. It also turns a registration outcome into settings flags. Each
 * interpreter hands FindReplyToken only the words it expects and compares the token it gets back.
 */
#include "net/interpreters.h"

#include "core/settings.h"
#include "net/reply.h"

namespace Net {

namespace {

const QString kSuccess = QStringLiteral("SUCCESS");
const QString kSuccess2 = QStringLiteral("SUCCESS2");
const QString kBadAccess = QStringLiteral("BADACCESS");
const QString kNotGood = QStringLiteral("NOTGOOD");
const QString kNoExam = QStringLiteral("NOEXAM");
const QString kInvalidPassword = QStringLiteral("Password is Invalid.");

} // namespace

ReplyOutcome InterpretExamPost(const QByteArray& body)
{
    const QString token = FindReplyToken(body, {kSuccess, kNoExam, kBadAccess});
    if (token == kSuccess)
        return {true, QStringLiteral("Exam has been posted.")};
    if (token == kBadAccess)
        return {false, kInvalidPassword};
    // NOEXAM, any unexpected word and an empty body all end here with the generic error.
    return {false, QStringLiteral("Error: Could not post exam.")};
}

bool QuietCheck(const QByteArray& body)
{
    const QString token = FindReplyToken(body, {kSuccess2, kSuccess, kNotGood, kBadAccess});
    // NOTGOOD, BADACCESS and a missing status word all count as failure.
    return token == kSuccess2 || token == kSuccess;
}

ReplyOutcome InterpretAction(const QByteArray& body)
{
    const QString token = FindReplyToken(body, {kSuccess2, kSuccess, kNotGood, kBadAccess});
    if (token == kSuccess2)
        return {true, QString()};
    if (token == kSuccess)
        return {true, QStringLiteral("Action with the server was a success.")};
    if (token == kBadAccess)
        return {false, kInvalidPassword};
    // NOTGOOD and a reply without any known word both land here.
    return {false, QStringLiteral("Error: Could not process action with server.")};
}

RegistrationOutcome InterpretRegistration(const QByteArray& body)
{
    const QString token = FindReplyToken(body, {kSuccess, kBadAccess});
    if (token == kSuccess)
        return {RegistrationResult::Registered, QStringLiteral("You are now registered on-line.")};
    if (token == kBadAccess)
        return {RegistrationResult::Refused,
                QStringLiteral("The username/password you have selected is invalid. Either the username is "
                               "already in use, or your password is not correct.")};
    // A long reply without a status word is some page of the server's own;
    // only an (almost) empty one means the server did not answer.
    if (body.size() < 50)
        return {RegistrationResult::NoAnswer,
                QStringLiteral("Error trying to register.  Server may be down.")};
    // A body of 50 bytes or more with neither SUCCESS nor BADACCESS is still NoAnswer but shows
    // nothing. A shorter one, such as the empty body of a failed transfer, gets the server-down
    // message above.
    return {RegistrationResult::NoAnswer, QString()};
}

bool ApplyRegistration(const RegistrationOutcome& outcome, globalsetuptype& settings)
{
    switch (outcome.result) {
    case RegistrationResult::Registered:
        settings.registered = true;
        settings.registrationPending = false;
        return true;
    // Refused clears the registered flag but leaves registrationPending untouched.
    case RegistrationResult::Refused:
        settings.registered = false;
        return true;
    // NoAnswer changes no flag, so there is nothing to save.
    case RegistrationResult::NoAnswer:
        break;
    }
    return false;
}

} // namespace Net
