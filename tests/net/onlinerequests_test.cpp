// The requests of the online operations (their fields in the order the
// server reads them) and what the program does with the replies that bring
// data back: shared-file lists, enrollments, a refreshed gradebook and the
// temporary file it arrives in.

#include "common/testdatafolder.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/settings.h"
#include "core/startup.h"
#include "net/onlinereplies.h"
#include "net/onlinerequests.h"
#include "printers.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Net;

namespace {

// A fixed account whose encoded fields are exactly kAccount.
globalsetuptype Account()
{
    globalsetuptype settings;
    settings.accountName = QStringLiteral("PAT");
    settings.accountPassword = QStringLiteral("PW");
    return settings;
}

// Returns an empty array when the file cannot be read, so an absent file compares as empty.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The three account fields that the requests below carry, in their fixed order.
const QString kAccount = QStringLiteral("VER=1.66&WWWNAME=PAT&WWWPASSWORD=PW");

} // namespace

TEST(OnlineRequests, Table)
{
    globalsetuptype settings = Account();
    // LELNUM is sent bare, before the account fields; the enrollment stamp becomes DTIME at the
    // end.
    settings.lastExamNumber = QStringLiteral("12");
    settings.lastEnrollmentStamp = QStringLiteral("09-01-2026 10:00");
    struct Case
    {
        const char* name;
        QString request;
        QString expected;
    };
    // Field order varies by request: start-up and handed-in exams put their own field before the
    // account fields, the others after. In DTIME, '-' gives %2D, blank gives %20 and ':' gives
    // %3A. The 60,000-character support message is cut to 48,999 characters.
    const Case cases[] = {
        {"start-up: the last exam number first, bare", StartupRequest(settings),
         "FORMMODE=STARTUP&LELNUM=12&" + kAccount},
        {"handed-in exams", GetExamsRequest(settings), "FORMMODE=GETEXAMS&LASTTESTID=-1&" + kAccount},
        {"gradebook refresh", GetGradebookRequest(settings, 7001),
         "FORMMODE=GETGBOOK&" + kAccount + "&GNUM=7001"},
        {"enrollments", GetEnrollmentsRequest(settings),
         "FORMMODE=GETENR&" + kAccount + "&DTIME=09%2D01%2D2026%2010%3A00"},
        {"shared file", GetSharedFileRequest(settings, 9), "FORMMODE=GETSHFILE&" + kAccount + "&GETFN=9"},
        {"delete shared files", DeleteSharedFilesRequest(settings, {3, 9}),
         "FORMMODE=SHAR_DL&" + kAccount + "&ToSend=3%3B9"},
        {"delete all", DeleteAllSharedFilesRequest(settings), "FORMMODE=SHAR_DLA&" + kAccount + "&ToSend="},
        {"administrative list", AdministrativeListRequest(settings), "FORMMODE=GETADMFILE&" + kAccount},
        {"login token", LoginTokenRequest(settings), "FORMMODE=GETTOKEN&" + kAccount},
        {"support message cut to its bound",
         SupportRequest(settings, QStringLiteral("a@b"), QStringLiteral("Hi"),
                        QString(60000, QLatin1Char('x'))),
         "FORMMODE=SENDTOSUPPORT&" + kAccount +
             "&FROMEMAIL=a%40b&SUBJECT=Hi&TMSG=" + QString(48999, QLatin1Char('x'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.request, c.expected) << c.name;
}

TEST(OnlineRequests, ClassListsAndDocumentTypes)
{
    // Each class is written as a \b, its name, a \b and its number, one after another with nothing
    // between.
    EXPECT_EQ(ClassReferenceList({{QStringLiteral("Math 7"), 12}, {QStringLiteral("Art"), 3}}),
              QStringLiteral("\bMath 7\b12\bArt\b3"));
    // The type comes from the extension, ignoring case: TST 1, CSF 2, RPT 3, LSN 4. An unknown
    // extension, or a name with no dot, gives 0.
    const std::pair<const char*, int> types[] = {
        {"/d/TEST/A.TST", 1}, {"/d/GBOOKS/b.csf", 2}, {"R.RPT", 3}, {"L.LSN", 4}, {"X.IO", 0}, {"TST", 0}};
    for (const auto& [path, type] : types)
        EXPECT_EQ(SharedDocumentType(QString::fromLatin1(path)), type) << path;
}

TEST(OnlineRequests, ShareFileCarriesTheDocumentBytes)
{
    TestDataFolder folder;
    const QString path =
        folder.WriteFile(QStringLiteral("TEST/A.TST"), QByteArray("[Main]\r\nTestName=A&B\r\n"));
    const QString request = ShareFileRequest(Account(), QStringLiteral("1002"), QStringLiteral("Hi there"),
                                             QStringLiteral("Quiz"), path);
    // FD holds the file's bytes through EncodeFileText, so '[' gives %5B, CRLF gives \m\j, '='
    // gives \5 and '&' gives \4. FT=1 is the .TST type.
    EXPECT_EQ(request, "FORMMODE=SHARTE&" + kAccount +
                           "&CN=1002&MG=Hi%20there&AN=Quiz&FD=%5BMain%5D\\m\\jTestName\\5A\\4B\\m\\j&FT=1");
    // No password is ever written to a file on the way.
    EXPECT_EQ(QDir(folder.dir.path()).entryList({QStringLiteral("SDATA*")}, QDir::Files), QStringList());
}

TEST(OnlineRequests, LoginTokens)
{
    // A 20-character token of letters and digits is returned unchanged.
    EXPECT_EQ(AcceptLoginToken(QStringLiteral("0123456789abcdef0123")),
              QStringLiteral("0123456789abcdef0123"));
    // Rejected: empty text, the five-character "short", and tokens holding blanks, '&', '=', '/'
    // or '.'.
    for (const char* bad : {"", "short", "abc def ghi jkl", "abcdefgh&WWWPASSWORD=x", "abcdefgh/../x"})
        EXPECT_FALSE(AcceptLoginToken(QString::fromLatin1(bad))) << bad;
    // The token and page name follow the script address as FORMMODE and TOKEN query fields.
    EXPECT_EQ(BrowserPageAddress(QStringLiteral("https://h/cgibin/mw2.cgi"), QStringLiteral("TMENU"),
                                 QStringLiteral("abcdefgh")),
              "https://h/cgibin/mw2.cgi?FORMMODE=TMENU&TOKEN=abcdefgh");
}

TEST(OnlineReplies, SharedFileList)
{
    // The data zone lies between tabs. Records are split by dash lines and hold number, type,
    // name, sender and message lines, the message lines joined with CRLF.
    const QByteArray body =
        "<p>\t-------------\r\n7\r\n1\r\nQuiz\r\nFrom ANN\r\nHello\r\nBye\r\n-------------\r\n"
        "x\r\n2\r\nGrades\r\n-------------\r\n8\r\n9\r\nUnknown kind\r\n\t</p>";
    const QList<SharedFile> files = ParseSharedFileList(body);
    ASSERT_EQ(files.size(), 2);
    // The third record, of type 9, is not returned.
    EXPECT_EQ(files[0], (SharedFile{7, 1, "Quiz", "From ANN", "Hello\r\nBye"}));
    // Without a number the position in the list names the file.
    EXPECT_EQ(files[1], (SharedFile{2, 2, "Grades", "", ""}));
    // Without a tab-bounded zone the list is empty.
    EXPECT_TRUE(ParseSharedFileList("no zone").isEmpty());
}

TEST(OnlineReplies, AddedSummary)
{
    // Each count takes the singular only when it is 1: "2 exams", "0 gradebooks", "1 exam".
    EXPECT_EQ(AddedSummary({2, 0, 0, 0}), "Added 2 exams; 0 gradebooks; 0 reports; 0 lessons");
    EXPECT_EQ(AddedSummary({1, 1, 1, 1}), "Added 1 exam; 1 gradebook; 1 report; 1 lesson");
}

TEST(OnlineReplies, RefreshTempFileNameChangesTheFileNameOnly)
{
    TestDataFolder folder;
    // The folder name holds a dot, so the result shows that only the file name is rewritten.
    const QString dir = folder.Path(QStringLiteral(".local/share/data.v2/GBOOKS"));
    const QString classPath = dir + QStringLiteral("/MATH.CSF");
    EXPECT_EQ(RefreshTempFileName(classPath), dir + QStringLiteral("/MATHACSFNF"));
    folder.WriteFile(dir + QStringLiteral("/MATHACSFNF"), "x");
    folder.WriteFile(dir + QStringLiteral("/MATHACSFNFN"), "x");
    // When a name is taken, another N is added: with MATHACSFNF and MATHACSFNFN both present,
    // MATHACSFNFNN is chosen.
    EXPECT_EQ(RefreshTempFileName(classPath), dir + QStringLiteral("/MATHACSFNFNN"));
}

TEST(OnlineReplies, RefreshLeavesTheClassAloneWithoutACompleteGradebook)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        QString error;
    };
    // A body with no zone, and one whose zone lacks the closing tab, give the same error. A zone
    // without a [ClassH] gives an error that names the class passed in.
    const Case cases[] = {
        {"no data zone", "<html>nothing</html>", "data not retrieved..."},
        {"cut reply", "\t[ClassH]\r\nCLASSNAME=New\r\n", "data not retrieved..."},
        {"a zone without a class", "\tSORRY\t",
         "The server's copy of Math holds no gradebook; your gradebook was left as it was."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder folder;
        RunStartup(folder.Ctx());
        const QByteArray original = "[ClassH]\r\nCLASSNAME=Math\r\nIDNOC=5\r\n";
        const QString path = folder.WriteFile(QStringLiteral("GBOOKS/MATH.CSF"), original);
        const RefreshOutcome outcome = RefreshGradebook(folder.Ctx(), path, QStringLiteral("Math"), c.body);
        EXPECT_EQ(outcome.status.Error(), c.error);
        // After each failure the gradebook keeps its bytes, and no backup or temporary file is
        // left; the folder holds only MATH.CSF.
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_FALSE(FileExists(path + QStringLiteral("BAK")));
        EXPECT_FALSE(FileExists(RefreshTempFileName(path)));
        EXPECT_EQ(QDir(folder.Path(QStringLiteral("GBOOKS"))).entryList(QDir::Files),
                  QStringList{"MATH.CSF"});
    }
}

TEST(OnlineReplies, EnrollmentsAppendAndTakeTheLastStamp)
{
    TestDataFolder folder;
    RunStartup(folder.Ctx());
    folder.WriteFile(QStringLiteral("TempEnr.ANS"), "old\r\n");
    // The text before the double tab is appended to the enrollments file. The stamps after it are
    // read, and the last one is kept.
    const QByteArray body = "\tKim Lee\r\nPeriod 2\r\n\t\t-------------\r\n09-02-2026 08:00\r\n--\r\n"
                            "09-03-2026 09:30\r\n-------------\r\n\t";
    EXPECT_TRUE(StoreEnrollments(folder.Ctx(), body).Ok());
    EXPECT_EQ(ReadBytes(folder.Ctx().Paths().tempEnrollments), "old\r\nKim Lee\r\nPeriod 2\r\n");
    // This stamp is what GetEnrollmentsRequest later sends as DTIME.
    EXPECT_EQ(folder.Ctx().Settings().lastEnrollmentStamp, "09-03-2026 09:30");
}

TEST(OnlineReplies, AdministrativeListIsCataloguedOnce)
{
    TestDataFolder folder;
    RunStartup(folder.Ctx());
    const int before = folder.Ctx().Catalogue(Category::Gbooks).Count();
    // Storing twice adds only one catalogue entry; the second store reuses it.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(StoreAdministrativeList(folder.Ctx(), "\t[ClassH]\r\nCLASSNAME=All\r\n\t").Ok());
    const FileIoObj& books = folder.Ctx().Catalogue(Category::Gbooks);
    ASSERT_EQ(books.Count(), before + 1);
    // The new entry is the last one; indexes run from 1 to Count(). The stored file holds the
    // zone's text without its tabs.
    EXPECT_EQ(books.GetEntry(books.Count()).category, "Administrative Data");
    EXPECT_EQ(books.GetEntry(books.Count()).fileName, AdministrativeListPath(folder.Ctx()));
    EXPECT_EQ(ReadBytes(AdministrativeListPath(folder.Ctx())), "[ClassH]\r\nCLASSNAME=All\r\n");
}
