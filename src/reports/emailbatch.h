#pragma once

#include <QString>
#include <QStringList>

class AppContext;
class classtype;
struct globalsetuptype;

// The messages of one e-mail batch: every addressee's copy of the teacher's
// message with its field tags expanded, and the password list that goes
// with a password broadcast. The server sends the mails.
namespace Email {

// Who of a student is written to.
struct Audience
{
    bool students = false;
    bool parents = false;
};

inline const QString kStudentAddressField = QStringLiteral("Student Email Address");
inline const QString kParentAddressField = QStringLiteral("Parent Email Address");

// An address holds one "@" and no line break, comma or semicolon, so no
// address can add recipients or headers.
bool IsUsableAddress(const QString& address);

// The message that hands students their web passwords, lines joined by CR LF.
QString PasswordMessage(const globalsetuptype& settings, const QString& siteAddress);
// The preset message of the grades mode.
QString GradesPreset();
// The preset message of the attendance mode.
QString AttendancePreset();
// The typed message of one attendance notice: "<ATYPE>" becomes the day's
// attendance code name and "<ADATE>" its date.
QString AttendanceMessage(const QString& typed, const QString& codeName, const QString& date);

class Batch
{
public:
    explicit Batch(AppContext& context) : m_context(context) {}

    // Adds the records for student s (1-based) of the class: the password
    // records when asked, and a message for each usable address of the
    // audience. An unusable address is told through `invalid` when given
    // ("Student email address x is not valid."), else left out silently.
    // The class must have been recomputed (LoadClass does it).
    void AddStudent(classtype& doc, int s, const Audience& audience, const QString& subject,
                    const QString& message, bool passwordRecords, QStringList* invalid = nullptr);

    // One piece of a record expanded for student s: CR LF becomes CR, the
    // class number and the password tags are filled in, the field tags
    // expanded. A subject keeps to one line.
    QString Expand(classtype& doc, int s, bool parent, const QString& piece) const;

    const QString& Messages() const { return m_messages; }
    const QString& Passwords() const { return m_passwords; }
    // "Name" and "Name's Parent", one per message.
    const QStringList& Recipients() const { return m_recipients; }
    int Count() const { return int(m_recipients.size()); }
    // The first message as the addressee reads it: address, subject, body.
    const QString& FirstMessage() const { return m_first; }

private:
    void AddRecord(classtype& doc, int s, bool parent, const QString& address, const QString& subject,
                   const QString& message);

    AppContext& m_context;
    QString m_messages;
    QString m_passwords;
    QStringList m_recipients;
    QString m_first;
};

// The typed message, two CR, then for each exam (1-based) its name, CR,
// "Score: " + the score + "(" + its grade + ")", CR, CR.
QString GradesMessage(classtype& doc, AppContext& context, int student, const QString& typed,
                      const std::vector<int>& exams);

} // namespace Email
