#pragma once

#include "core/status.h"

#include <QString>
#include <QStringList>

class AppContext;
class TMemIniFile2;

// The program's preferences and the teacher's online-account details, kept
// in section "GLOBALSETUP" of the master file.
struct globalsetuptype
{
    bool saveOnlyToServer = false;                               // SOTOS
    bool protectLocalFiles = false;                              // SLOCF, always false after reading
    QString proxyHost;                                           // PROXYIP
    QString proxyPort;                                           // PROXYPORT
    QString lastEnrollmentStamp;                                 // LNRF
    QString lastClassFile;                                       // LCLL
    QString lastExamNumber = QStringLiteral("-1");               // LEL
    int accountNumber = -1;                                      // CLASSID, negative: no account
    int lastMainPage = 0;                                        // LPI
    int gradebookCounter = 0;                                    // GBID
    bool registrationPending = false;                            // WRNI
    bool registered = false;                                     // WR
    QString accountName;                                         // WN, upper case, no trailing blanks
    QString accountPassword;                                     // WP, upper case, no trailing blanks
    QString defaultFontName = QStringLiteral("Times New Roman"); // DFFN
    int defaultFontSize = 10;                                    // DFSI
    int serverChoice = 1;                                        // FS, 0 or 1
    // The two servers' base addresses (scheme, host, port); the main one
    // answers choice 1, the alternate choice 0.
    QString mainServer = QStringLiteral("https://localhost:8443");     // SRVMAIN
    QString alternateServer = QStringLiteral("http://127.0.0.1:8080"); // SRVALT
    QString fullName;                                                  // FN
    QString email;                                                     // EM
    QString address[4];                                                // A1..A4
    QString schoolName = QStringLiteral("School Name");                // SCHN
    QString schoolLocation = QStringLiteral("School Location");        // SCHL
    QString recoveryQuestion = QStringLiteral("Where were you born?"); // VERQ
    QString recoveryAnswer;                                            // VERA
    QStringList studentFields;                                         // SFNUM, SF1..
    int reportView = 0;                                                // REPV
    QStringList sentFileTeachers;                                      // TFNUM, TINF_N1..
    QStringList sentFileServers;                                       // TINF_D1..
};

// Fills the settings record from the master document, then the parts that
// share the master file (the grade scales).
void ReadSettings(AppContext& context);
// Writes every key of the settings record into the document, then the parts
// that share the master file.
void WriteSettings(AppContext& context, TMemIniFile2& document);
// WriteSettings on the master document, then the master file to disk.
Status SaveSettings(AppContext& context);

// "Name", "Student Email Address", ... for 1..5; empty outside.
QString DefaultStudentFieldName(int n);
// "Phone Number", "Birthday", ... for 1..10; empty outside.
QString OptionalStudentFieldName(int n);

// Appends a teacher to the sent-file list (at most the last 100 are kept).
void RememberSentFileTeacher(globalsetuptype& settings, const QString& accountName, const QString& server);
