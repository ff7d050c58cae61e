/*
 * Moves the settings record to and from section GLOBALSETUP of the master document. ReadSettings
 * resets the record to its defaults, reads each key with loose number parsing and bounded counts,
 * then lets each registered settings part read. WriteSettings writes the same keys back, then runs
 * the parts. The password and the recovery answer go to the keychain when it accepts both, under a
 * per-data-folder key, and are then blanked in the file; otherwise they stay in the file, which is
 * marked owner-only. SaveSettings writes the record into the in-memory master and then saves it to
 * disk.
 */
#include "core/settings.h"

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/secretstore.h"
#include "core/textutil.h"

namespace {

const QString kSection = QStringLiteral("GLOBALSETUP");
const QString kPasswordKey = QStringLiteral("WP");
const QString kAnswerKey = QStringLiteral("VERA");

// Reads a GLOBALSETUP key through ReadEscaped, with def as its fallback.
QString Esc(const TMemIniFile2& doc, const char* key, const QString& def = QString())
{
    return ReadEscaped(doc, kSection, QString::fromLatin1(key), def);
}

// Reads the raw text, with def as the fallback text, and parses it with ToIntLoose.
int Num(const TMemIniFile2& doc, const char* key, const char* def)
{
    return ToIntLoose(doc.ReadRaw(kSection, QString::fromLatin1(key), QString::fromLatin1(def)));
}

// Keychain entries are named per data folder, so two data folders keep separate secrets: folder
// /data gives the key /data:WP.
QString SecretKey(const AppContext& context, const QString& key)
{
    return context.DataFolder() + QLatin1Char(':') + key;
}

} // namespace

QString DefaultStudentFieldName(int n)
{
    static const char* const names[] = {"Name", "Student Email Address", "ID Number", "Parent Email Address",
                                        "General Notes"};
    // An n outside 1..5, such as 0 or 6, gives an empty text instead of reading past the table.
    return n >= 1 && n <= 5 ? QString::fromLatin1(names[n - 1]) : QString();
}

QString OptionalStudentFieldName(int n)
{
    static const char* const names[] = {"Phone Number",  "Birthday",   "Gender",     "Mother's Name",
                                        "Father's Name", "Address-1 ", "Address-2 ", "City",
                                        "State",         "Zip"};
    return n >= 1 && n <= 10 ? QString::fromLatin1(names[n - 1]) : QString();
}

void ReadSettings(AppContext& context)
{
    const TMemIniFile2& doc = context.Master();
    globalsetuptype& s = context.Settings();
    // Starting from the defaults means a key missing from the file leaves its default, not a value
    // from an earlier read.
    s = globalsetuptype{};

    s.saveOnlyToServer = doc.ReadFlag(kSection, QStringLiteral("SOTOS"), false);
    // SLOCF is stored but always reads as off.
    s.protectLocalFiles = false;
    s.proxyHost = Esc(doc, "PROXYIP");
    s.proxyPort = Esc(doc, "PROXYPORT");
    s.accountNumber = Num(doc, "CLASSID", "-1");
    s.gradebookCounter = Num(doc, "GBID", "0");
    s.lastMainPage = Num(doc, "LPI", "0");
    s.lastClassFile = Esc(doc, "LCLL");
    s.lastEnrollmentStamp = Esc(doc, "LNRF");
    s.lastExamNumber = Esc(doc, "LEL", QStringLiteral("-1"));
    s.registered = doc.ReadFlag(kSection, QStringLiteral("WR"), false);
    s.registrationPending = doc.ReadFlag(kSection, QStringLiteral("WRNI"), false);
    // A negative account number overrides a stored WR flag, since there is no account to be
    // registered to.
    if (s.accountNumber < 0)
        s.registered = false;
    s.accountName = TrimTrailingSpaces(Esc(doc, "WN").toUpper());

    // The password and the recovery answer live in the keychain when there
    // is one. A master file that still holds them in the clear is read, and
    // rewritten without them below.
    SecretStore& secrets = context.Secrets();
    const bool keychain = secrets.Available();
    QString password = Esc(doc, "WP");
    QString answer = Esc(doc, "VERA");
    bool migrate = false;
    // With a keychain, a secret found in the file wins and marks the record for migration, and an
    // empty one is fetched from the keychain. Without a keychain, the file's value is used as it
    // is.
    if (keychain) {
        if (password.isEmpty())
            password = secrets.Read(SecretKey(context, kPasswordKey));
        else
            migrate = true;
        if (answer.isEmpty())
            answer = secrets.Read(SecretKey(context, kAnswerKey));
        else
            migrate = true;
    }
    // The password is kept in upper case without trailing blanks; the answer keeps its case.
    s.accountPassword = TrimTrailingSpaces(password.toUpper());
    s.recoveryAnswer = answer;

    s.fullName = Esc(doc, "FN");
    const QString fs = Esc(doc, "FS", QStringLiteral("1")).trimmed();
    // Only an exact 0 after trimming, such as " 0 ", selects the alternate server; any other or
    // damaged value gives 1.
    s.serverChoice = fs == QLatin1String("0") ? 0 : 1;
    // When SRVMAIN or SRVALT is absent, the struct's default address stands.
    s.mainServer = Esc(doc, "SRVMAIN", s.mainServer).trimmed();
    s.alternateServer = Esc(doc, "SRVALT", s.alternateServer).trimmed();
    s.email = Esc(doc, "EM");
    for (int i = 0; i < 4; ++i)
        s.address[i] = ReadEscaped(doc, kSection, QStringLiteral("A") + QString::number(i + 1), QString());
    s.schoolName = Esc(doc, "SCHN", QStringLiteral("School Name"));
    s.schoolLocation = Esc(doc, "SCHL", QStringLiteral("School Location"));
    s.recoveryQuestion = Esc(doc, "VERQ", QStringLiteral("Where were you born?"));
    s.reportView = Num(doc, "REPV", "0");

    s.defaultFontName = Esc(doc, "DFFN", QStringLiteral("Times New Roman"));
    s.defaultFontSize = ToIntLoose(Esc(doc, "DFSI", QStringLiteral("10")));
    // A font not installed here replaces both name and size, so a stored size never pairs with the
    // fallback font.
    if (!context.IsFontInstalled(s.defaultFontName)) {
        s.defaultFontName = QStringLiteral("Times New Roman");
        s.defaultFontSize = 10;
    }

    // The count is clamped to 0..100, the same cap RememberSentFileTeacher keeps, so a damaged
    // TFNUM reads at most 100 pairs.
    const int sent = std::clamp(ToIntLoose(Esc(doc, "TFNUM", QStringLiteral("0"))), 0, 100);
    for (int i = 1; i <= sent; ++i) {
        s.sentFileTeachers << ReadEscaped(doc, kSection, QStringLiteral("TINF_N") + QString::number(i),
                                          QString());
        s.sentFileServers << ReadEscaped(doc, kSection, QStringLiteral("TINF_D") + QString::number(i),
                                         QString());
    }

    const int fields = ToIntLoose(Esc(doc, "SFNUM", QStringLiteral("-1")));
    // An SFNUM of -1, which is also what an absent key gives, yields the 5 default names followed
    // by the 10 optional ones, 15 in all.
    if (fields == -1) {
        for (int i = 1; i <= 5; ++i)
            s.studentFields << DefaultStudentFieldName(i);
        for (int i = 1; i <= 10; ++i)
            s.studentFields << OptionalStudentFieldName(i);
    } else {
        // A damaged count cannot ask for millions of keys.
        const int bounded = std::clamp(fields, 0, 1000);
        for (int i = 1; i <= bounded; ++i)
            s.studentFields << ReadEscaped(doc, kSection, QStringLiteral("SF") + QString::number(i),
                                           QString());
    }

    // Each part reads the same master document after the record is filled; a part without a reader
    // is skipped.
    for (const SettingsPart& part : context.SettingsParts())
        if (part.read)
            part.read(context, doc);

    // Secrets found in the clear go to the keychain and leave the file at
    // once; when the file cannot be written they leave it at the next save.
    if (migrate)
        static_cast<void>(SaveSettings(context));
}

void WriteSettings(AppContext& context, TMemIniFile2& doc)
{
    const globalsetuptype& s = context.Settings();
    auto esc = [&](const QString& key, const QString& value) { WriteEscaped(doc, kSection, key, value); };
    auto flag = [&](const char* key, bool value) {
        doc.WriteFlag(kSection, QString::fromLatin1(key), value);
    };

    SecretStore& secrets = context.Secrets();
    bool inKeychain = false;
    // Both writes must succeed to set inKeychain. If the password write fails, the answer is not
    // tried, and both stay in the file.
    if (secrets.Available()) {
        inKeychain = secrets.Write(SecretKey(context, kPasswordKey), s.accountPassword) &&
                     secrets.Write(SecretKey(context, kAnswerKey), s.recoveryAnswer);
    }

    flag("WR", s.registered);
    flag("WRNI", s.registrationPending);
    flag("SOTOS", s.saveOnlyToServer);
    // SLOCF is still written from the record, although reading always clears it.
    flag("SLOCF", s.protectLocalFiles);
    esc(QStringLiteral("PROXYIP"), s.proxyHost);
    esc(QStringLiteral("PROXYPORT"), s.proxyPort);
    esc(QStringLiteral("CLASSID"), QString::number(s.accountNumber));
    esc(QStringLiteral("GBID"), QString::number(s.gradebookCounter));
    esc(QStringLiteral("LPI"), QString::number(s.lastMainPage));
    esc(QStringLiteral("LCLL"), s.lastClassFile);
    esc(QStringLiteral("LNRF"), s.lastEnrollmentStamp);
    esc(QStringLiteral("LEL"), s.lastExamNumber);
    esc(QStringLiteral("WN"), s.accountName);
    esc(QStringLiteral("WP"), inKeychain ? QString() : s.accountPassword);
    esc(QStringLiteral("FN"), s.fullName);
    esc(QStringLiteral("FS"), QString::number(s.serverChoice));
    esc(QStringLiteral("EM"), s.email);
    for (int i = 0; i < 4; ++i)
        esc(QStringLiteral("A") + QString::number(i + 1), s.address[i]);
    esc(QStringLiteral("SCHN"), s.schoolName);
    esc(QStringLiteral("SCHL"), s.schoolLocation);
    esc(QStringLiteral("REPV"), QString::number(s.reportView));
    esc(QStringLiteral("VERQ"), s.recoveryQuestion);
    esc(QStringLiteral("VERA"), inKeychain ? QString() : s.recoveryAnswer);
    esc(QStringLiteral("DFFN"), s.defaultFontName);
    esc(QStringLiteral("DFSI"), QString::number(s.defaultFontSize));
    // Only whole teacher/server pairs are written: with 3 teachers and 2 servers, TFNUM is 2 and
    // the third teacher is left out.
    const int sent = int(std::min(s.sentFileTeachers.size(), s.sentFileServers.size()));
    esc(QStringLiteral("TFNUM"), QString::number(sent));
    for (int i = 1; i <= sent; ++i) {
        esc(QStringLiteral("TINF_N") + QString::number(i), s.sentFileTeachers[i - 1]);
        esc(QStringLiteral("TINF_D") + QString::number(i), s.sentFileServers[i - 1]);
    }
    // Written after the keys of the original layout, which keep their order.
    esc(QStringLiteral("SRVMAIN"), s.mainServer);
    esc(QStringLiteral("SRVALT"), s.alternateServer);

    // Secrets in the clear: only the owner may read the file.
    const bool clearSecrets = !inKeychain && (!s.accountPassword.isEmpty() || !s.recoveryAnswer.isEmpty());
    // An empty password and answer need no protection, so the flag stays off; it is also off
    // whenever the keychain took both.
    doc.SetOwnerOnly(clearSecrets);

    // Parts write after every settings key and after the owner-only flag is set; a part without a
    // writer is skipped.
    for (const SettingsPart& part : context.SettingsParts())
        if (part.write)
            part.write(context, doc);
}

Status SaveSettings(AppContext& context)
{
    // The record goes into the in-memory master document first; SaveMaster then writes that
    // document, and its Status is returned unchanged.
    WriteSettings(context, context.Master());
    return context.SaveMaster();
}

void RememberSentFileTeacher(globalsetuptype& settings, const QString& accountName, const QString& server)
{
    settings.sentFileTeachers << accountName;
    settings.sentFileServers << server;
    // Drops the oldest pair from the front of both lists together, which keeps them aligned: after
    // 101 appends, the first pair is gone and 100 remain.
    while (settings.sentFileTeachers.size() > 100) {
        settings.sentFileTeachers.removeFirst();
        settings.sentFileServers.removeFirst();
    }
}
