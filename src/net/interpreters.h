#pragma once

#include <QByteArray>
#include <QString>

struct globalsetuptype;

// What the status words in a reply's data zones mean for each kind of
// request. The caller handles the reply's messages and commands first
// (ParseReply) and shows the message it gets here; an empty message means
// nothing is shown. A failed transfer counts as an empty reply.
namespace Net {

struct ReplyOutcome
{
    bool success = false;
    QString message;
};

// Posting an exam: SUCCESS, NOEXAM, BADACCESS.
ReplyOutcome InterpretExamPost(const QByteArray& body);
// A quiet check: true for SUCCESS2 or SUCCESS, false otherwise.
bool QuietCheck(const QByteArray& body);
// An action: SUCCESS2 succeeds silently, SUCCESS says so.
ReplyOutcome InterpretAction(const QByteArray& body);

enum class RegistrationResult { Registered, Refused, NoAnswer };
struct RegistrationOutcome
{
    RegistrationResult result = RegistrationResult::NoAnswer;
    QString message;
};
RegistrationOutcome InterpretRegistration(const QByteArray& body);
// Sets the registration flags the outcome decides; true when the settings
// are to be saved.
bool ApplyRegistration(const RegistrationOutcome& outcome, globalsetuptype& settings);

} // namespace Net
