/*
 * Builds the text of each request the program sends to the form-handler server. Most builders
 * start from WithAccount, which creates a FormRequest in the operation's mode and adds the account
 * credentials; each then appends its own fields in a fixed order and returns the request's Text().
 * StartupRequest and GetExamsRequest instead add one encoded field before the credentials. The two
 * delete requests hand a single joined payload to GenericRequestText. File contents and pictures
 * go through EncodeFileTextOf before they are added.
 */
#include "net/onlinerequests.h"

#include "core/fileutil.h"
#include "core/settings.h"
#include "exams/testtype.h"
#include "gradebook/classtype.h"
#include "net/encoding.h"
#include "net/lessonposting.h"
#include "net/testposting.h"

#include <QRegularExpression>

namespace Net {

namespace {

// Because the credentials are added here, every builder that starts from this helper puts its own
// fields after the account fields.
FormRequest WithAccount(const QString& mode, const globalsetuptype& settings)
{
    FormRequest request(mode);
    request.AddCredentials(settings);
    return request;
}

// The ten account details that REGUSER and NEWPWORD send.
void AddAccountDetails(FormRequest& request, const globalsetuptype& settings)
{
    // The ten fields are always added in this order, and the four address lines come from
    // address[0] to address[3].
    request.Add(QStringLiteral("FULLNAME"), settings.fullName)
        .Add(QStringLiteral("EMAILADDR"), settings.email)
        .Add(QStringLiteral("ADDR1"), settings.address[0])
        .Add(QStringLiteral("ADDR2"), settings.address[1])
        .Add(QStringLiteral("ADDR3"), settings.address[2])
        .Add(QStringLiteral("ADDR4"), settings.address[3])
        .Add(QStringLiteral("SCHN"), settings.schoolName)
        .Add(QStringLiteral("SCHL"), settings.schoolLocation)
        .Add(QStringLiteral("VERQ"), settings.recoveryQuestion)
        .Add(QStringLiteral("VERA"), settings.recoveryAnswer);
}

// Used only by the delete requests, which send one payload text in place of named fields.
QString Generic(const QString& mode, const globalsetuptype& settings, const QString& payload)
{
    return GenericRequestText(mode, settings, payload);
}

} // namespace

// Each class adds byte 8, its name, byte 8 and its number. For example, {"Math", 3} and {"Art", 7}
// give byte 8 + "Math" + byte 8 + "3" + byte 8 + "Art" + byte 8 + "7". An empty list gives an
// empty string.
QString ClassReferenceList(const QList<ClassReference>& classes)
{
    QString list;
    for (const ClassReference& reference : classes)
        list += QChar(8) + reference.name + QChar(8) + QString::number(reference.number);
    return list;
}

int SharedDocumentType(const QString& path)
{
    // The bare file name is upper-cased first, so "unit.tst" and "UNIT.TST" both give 1.
    // ShareFileRequest sends the result as FT.
    const QString name = BareFileName(path).toUpper();
    if (name.endsWith(QLatin1String(".TST")))
        return 1;
    if (name.endsWith(QLatin1String(".CSF")))
        return 2;
    if (name.endsWith(QLatin1String(".RPT")))
        return 3;
    if (name.endsWith(QLatin1String(".LSN")))
        return 4;
    return 0;
}

QString StartupRequest(const globalsetuptype& settings)
{
    // The last exam number comes before the account fields and is sent bare.
    FormRequest request(QStringLiteral("STARTUP"));
    // The stored value is trimmed and then read with toInt, which gives 0 when it fails. So " 42 "
    // sends "42", while "abc" or an empty value sends "0".
    request.AddEncoded(QStringLiteral("LELNUM"), QString::number(settings.lastExamNumber.trimmed().toInt()));
    return request.AddCredentials(settings).Text();
}

QString RegistrationRequest(const globalsetuptype& settings, const std::optional<QString>& newPassword)
{
    // The mode depends on whether a new password was given. With one, a NEWPWORD field holding it
    // comes before the ten account details.
    FormRequest request =
        WithAccount(newPassword ? QStringLiteral("NEWPWORD") : QStringLiteral("REGUSER"), settings);
    if (newPassword)
        request.Add(QStringLiteral("NEWPWORD"), *newPassword);
    AddAccountDetails(request, settings);
    return request.Text();
}

QString SupportRequest(const globalsetuptype& settings, const QString& from, const QString& subject,
                       const QString& text)
{
    // Only the first kMaxSupportText characters of the message are sent; shorter text goes
    // unchanged.
    return WithAccount(QStringLiteral("SENDTOSUPPORT"), settings)
        .Add(QStringLiteral("FROMEMAIL"), from)
        .Add(QStringLiteral("SUBJECT"), subject)
        .Add(QStringLiteral("TMSG"), text.left(kMaxSupportText))
        .Text();
}

QString PostExamRequest(const globalsetuptype& settings, const PostingRendering& posting,
                        const QList<ClassReference>& classes, const testtype& test, const QString& testPath)
{
    FormRequest request = WithAccount(QStringLiteral("POSTEXAM"), settings);
    request.Add(QStringLiteral("TESTDATA"), posting.text);
    request.Add(QStringLiteral("CLASSES"), ClassReferenceList(classes));
    // The four sharing fields appear only when the test is marked SHARE and its file exists at
    // testPath; otherwise none of them is sent.
    if (test.SHARE && FileExists(testPath)) {
        request.AddEncoded(QStringLiteral("SHARECB"), QStringLiteral("1"));
        request.AddEncoded(QStringLiteral("SFD"), EncodeFileTextOf(testPath));
        request.AddEncoded(QStringLiteral("SGL"), test.SHARE_GL);
        request.AddEncoded(QStringLiteral("SSU"), test.SHARE_SU);
    }
    // Pictures are numbered from 1 in posting order. A picture whose encoded text is empty is
    // skipped, but its number is not reused: pictures a, b and c with b empty give GIFN1/GIF1 and
    // GIFN3/GIF3.
    for (int i = 1; i <= posting.pictures.size(); ++i) {
        const QString& path = posting.pictures[i - 1];
        const QString data = EncodeFileTextOf(path);
        if (data.isEmpty())
            continue;
        request.Add(QStringLiteral("GIFN") + QString::number(i), BareFileName(path));
        request.AddEncoded(QStringLiteral("GIF") + QString::number(i), data);
    }
    // NUMGIFS is the length of the picture list, so in the example above it is 3.
    request.AddEncoded(QStringLiteral("NUMGIFS"), QString::number(posting.pictures.size()));
    return request.Text();
}

QString GetExamsRequest(const globalsetuptype& settings)
{
    FormRequest request(QStringLiteral("GETEXAMS"));
    // LASTTESTID is always "-1" and is placed before the credentials.
    request.AddEncoded(QStringLiteral("LASTTESTID"), QStringLiteral("-1"));
    return request.AddCredentials(settings).Text();
}

QString PostGradebookRequest(const globalsetuptype& settings, const classtype& theClass,
                             const QString& classText, const LessonPosting* lessonPlan)
{
    FormRequest request = WithAccount(QStringLiteral("SENDGINFO"), settings);
    request.Add(QStringLiteral("CIDNUM"), QString::number(theClass.classId))
        .Add(QStringLiteral("CINFO1"), theClass.className)
        .Add(QStringLiteral("CINFO2"), theClass.courseId)
        .Add(QStringLiteral("CINFO3"), theClass.description)
        .Add(QStringLiteral("GBOOKDATA"), classText);
    // The lesson-plan fields are added only for a non-null pointer. Their CLASSES list then holds
    // just this class, built from its name and classId.
    if (lessonPlan)
        request.Add(QStringLiteral("TESTDATA"), lessonPlan->plan)
            .Add(QStringLiteral("TOSHARE"), lessonPlan->share)
            .Add(QStringLiteral("CLASSES"),
                 ClassReferenceList({ClassReference{theClass.className, theClass.classId}}));
    // NF sends the field count, then NF1 to NFn carry fieldNames in order. Because of the i - 1
    // index, fieldNames must hold at least FieldCount() entries.
    request.Add(QStringLiteral("NF"), QString::number(theClass.FieldCount()));
    for (int i = 1; i <= theClass.FieldCount(); ++i)
        request.Add(QStringLiteral("NF") + QString::number(i), theClass.fieldNames[i - 1]);
    return request.Text();
}

QString SchoolGradebookRequest(const globalsetuptype& settings, const QString& classText)
{
    return WithAccount(QStringLiteral("SENDGBOOK"), settings)
        .Add(QStringLiteral("GBOOKDATA"), classText)
        .Text();
}

QString GetGradebookRequest(const globalsetuptype& settings, int classNumber)
{
    return WithAccount(QStringLiteral("GETGBOOK"), settings)
        .AddEncoded(QStringLiteral("GNUM"), QString::number(classNumber))
        .Text();
}

QString GetEnrollmentsRequest(const globalsetuptype& settings)
{
    return WithAccount(QStringLiteral("GETENR"), settings)
        .Add(QStringLiteral("DTIME"), settings.lastEnrollmentStamp)
        .Text();
}

QString AdministrativeListRequest(const globalsetuptype& settings)
{
    return WithAccount(QStringLiteral("GETADMFILE"), settings).Text();
}

QString ShareFileRequest(const globalsetuptype& settings, const QString& recipient, const QString& message,
                         const QString& documentName, const QString& path)
{
    return WithAccount(QStringLiteral("SHARTE"), settings)
        .Add(QStringLiteral("CN"), recipient)
        .Add(QStringLiteral("MG"), message)
        .Add(QStringLiteral("AN"), documentName)
        .AddEncoded(QStringLiteral("FD"), EncodeFileTextOf(path))
        .Add(QStringLiteral("FT"), QString::number(SharedDocumentType(path)))
        .Text();
}

QString SharedListRequest(const globalsetuptype& settings)
{
    return WithAccount(QStringLiteral("GETSLIST"), settings).Text();
}

QString GetSharedFileRequest(const globalsetuptype& settings, int number)
{
    return WithAccount(QStringLiteral("GETSHFILE"), settings)
        .AddEncoded(QStringLiteral("GETFN"), QString::number(number))
        .Text();
}

QString DeleteSharedFilesRequest(const globalsetuptype& settings, const QList<int>& numbers)
{
    // The numbers are joined with ";", so {4, 9, 12} gives "4;9;12". An empty list gives the same
    // empty payload that DeleteAllSharedFilesRequest sends, but under the SHAR_DL mode.
    QStringList parts;
    for (int number : numbers)
        parts << QString::number(number);
    return Generic(QStringLiteral("SHAR_DL"), settings, parts.join(QLatin1Char(';')));
}

QString DeleteAllSharedFilesRequest(const globalsetuptype& settings)
{
    return Generic(QStringLiteral("SHAR_DLA"), settings, QString());
}

QString LoginTokenRequest(const globalsetuptype& settings)
{
    return WithAccount(QStringLiteral("GETTOKEN"), settings).Text();
}

QString BrowserPageAddress(const QString& formHandler, const QString& page, const QString& token)
{
    // The parts are joined as they are, without any encoding. For example, page "TMENU" and token
    // "abc" give the handler followed by "?FORMMODE=TMENU&TOKEN=abc". The token is meant to have
    // passed AcceptLoginToken first.
    return formHandler + QStringLiteral("?FORMMODE=") + page + QStringLiteral("&TOKEN=") + token;
}

std::optional<QString> AcceptLoginToken(const QString& token)
{
    // The whole string must match: 8 to 200 characters, each a letter, digit, "_" or "-". A
    // 7-character token, or one containing "=" or a space, gives nothing. The expression is
    // static, so it is built only once.
    static const QRegularExpression kToken(QStringLiteral("^[A-Za-z0-9_-]{8,200}$"));
    if (!kToken.match(token).hasMatch())
        return std::nullopt;
    return token;
}

} // namespace Net
