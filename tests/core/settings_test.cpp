// The global settings in the master file: defaults, the reading rules, the
// stored form, and where the account password and recovery answer are kept.

#include "common/testdatafolder.h"
#include "core/inidocument.h"
#include "core/secretstore.h"
#include "core/settings.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// A keychain that is there, kept in memory.
class MemorySecretStore : public SecretStore
{
public:
    // Holds a reference to the test's map so the test can check what was stored, so the map must
    // outlive the store. A missing key reads as an empty string through QMap::value.
    explicit MemorySecretStore(QMap<QString, QString>& items) : m_items(items) {}
    // Always reports that a keychain is there, so the settings code moves secrets into it.
    bool Available() override { return true; }
    bool Write(const QString& key, const QString& value) override
    {
        m_items[key] = value;
        return true;
    }
    QString Read(const QString& key) override { return m_items.value(key); }

private:
    QMap<QString, QString>& m_items;
};

} // namespace

// SetUp opens the master file so that Set can write GLOBALSETUP keys before Read. Read parses the
// settings again on every call and returns a reference to the context's single settings object.
// For that reason, references taken by earlier calls show the newly read values as well.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { data.Ctx().OpenMaster(); }
    void Set(const char* key, const QString& value)
    {
        data.Ctx().Master().WriteRaw("GLOBALSETUP", key, value);
    }
    globalsetuptype& Read()
    {
        ReadSettings(data.Ctx());
        return data.Ctx().Settings();
    }
    TestDataFolder data;
};

// With no GLOBALSETUP keys, every field takes its default. The student field list has fifteen
// entries, and entry 10 keeps its trailing space in the exact comparison.
TEST_F(SettingsTest, AMasterFileWithoutSettingsGivesTheDefaults)
{
    const globalsetuptype& s = Read();
    EXPECT_EQ(s.schoolName, "School Name");
    EXPECT_EQ(s.schoolLocation, "School Location");
    EXPECT_EQ(s.recoveryQuestion, "Where were you born?");
    EXPECT_EQ(s.serverChoice, 1);
    EXPECT_EQ(s.mainServer, "https://localhost:8443");
    EXPECT_EQ(s.alternateServer, "http://127.0.0.1:8080");
    EXPECT_EQ(s.defaultFontName, "Times New Roman");
    EXPECT_EQ(s.defaultFontSize, 10);
    EXPECT_EQ(s.accountNumber, -1);
    EXPECT_EQ(s.lastExamNumber, "-1");
    EXPECT_FALSE(s.registered);
    ASSERT_EQ(s.studentFields.size(), 15);
    EXPECT_EQ(s.studentFields.first(), "Name");
    EXPECT_EQ(s.studentFields[5], "Phone Number");
    EXPECT_EQ(s.studentFields[10], "Address-1 ");
    EXPECT_EQ(s.studentFields.last(), "Zip");
}

TEST_F(SettingsTest, ReadingRules)
{
    Set("CLASSID", "-1");
    Set("WR", "1");
    Set("SLOCF", "1");
    Set("WN", "teacher one  ");
    Set("FS", "7");
    Set("DFFN", "No Such Font");
    Set("DFSI", "14");
    Set("SFNUM", "0");
    Set("GBID", "x12");
    const globalsetuptype& s = Read();
    EXPECT_FALSE(s.registered);
    EXPECT_FALSE(s.protectLocalFiles);
    EXPECT_EQ(s.accountName, "TEACHER ONE");
    EXPECT_EQ(s.serverChoice, 1);
    EXPECT_EQ(s.defaultFontName, "Times New Roman");
    EXPECT_EQ(s.defaultFontSize, 10);
    EXPECT_TRUE(s.studentFields.isEmpty());
    EXPECT_EQ(s.gradebookCounter, 12);

    Set("CLASSID", "55");
    Set("FS", "0");
    Set("DFFN", "Arial");
    Set("DFSI", "12");
    Set("SFNUM", "2");
    Set("SF1", "Name");
    Set("SF2", "Locker~!~@!a1~Number");
    const globalsetuptype& t = Read();
    EXPECT_TRUE(t.registered);
    EXPECT_EQ(t.serverChoice, 0);
    EXPECT_EQ(t.defaultFontName, "Arial");
    EXPECT_EQ(t.defaultFontSize, 12);
    EXPECT_EQ(t.studentFields, QStringList({"Name", "Locker\r\nNumber"}));
}

// TFNUM claims 100000 and 101 entries are stored, but reading keeps 100, T1 to T100. Remembering
// one more drops the oldest, so T2 becomes the first and the new teacher and server are appended
// at the end.
TEST_F(SettingsTest, TheSentFileListIsBoundedToAHundred)
{
    Set("TFNUM", "100000");
    for (int i = 1; i <= 101; ++i) {
        Set(qPrintable("TINF_N" + QString::number(i)), "T" + QString::number(i));
        Set(qPrintable("TINF_D" + QString::number(i)), "d");
    }
    globalsetuptype& s = Read();
    EXPECT_EQ(s.sentFileTeachers.size(), 100);
    RememberSentFileTeacher(s, "NEW", "server");
    EXPECT_EQ(s.sentFileTeachers.size(), 100);
    EXPECT_EQ(s.sentFileTeachers.first(), "T2");
    EXPECT_EQ(s.sentFileTeachers.last(), "NEW");
    EXPECT_EQ(s.sentFileServers.last(), "server");
}

// SaveSettings writes to disk. A second context on the same folder then reads everything back,
// including a school name with a line break that goes through the escaped form. Its font check
// accepts every name so the default font passes.
TEST_F(SettingsTest, EverySettingSurvivesSaveAndRestart)
{
    globalsetuptype& s = Read();
    s.saveOnlyToServer = true;
    s.proxyHost = "proxy.school";
    s.proxyPort = "8080";
    s.accountNumber = 77;
    s.registered = true;
    s.lastMainPage = 3;
    s.fullName = "Ann Smith";
    s.address[2] = "Town, ST, 12345";
    s.schoolName = "Line one\r\nLine two";
    s.lastExamNumber = "42";
    s.sentFileTeachers = {"BOB"};
    s.sentFileServers = {"example.org"};
    s.mainServer = "https://marks.hill-school.example:443";
    s.alternateServer = "http://127.0.0.1:9090";
    ASSERT_TRUE(SaveSettings(data.Ctx()));

    AppContext again(data.dir.path(), data.prompter);
    again.SetFontCheck([](const QString&) { return true; });
    again.OpenMaster();
    ReadSettings(again);
    const globalsetuptype& r = again.Settings();
    EXPECT_TRUE(r.saveOnlyToServer);
    EXPECT_EQ(r.proxyHost, "proxy.school");
    EXPECT_EQ(r.accountNumber, 77);
    EXPECT_TRUE(r.registered);
    EXPECT_EQ(r.lastMainPage, 3);
    EXPECT_EQ(r.address[2], "Town, ST, 12345");
    EXPECT_EQ(r.schoolName, "Line one\r\nLine two");
    EXPECT_EQ(r.lastExamNumber, "42");
    EXPECT_EQ(r.sentFileTeachers, QStringList({"BOB"}));
    EXPECT_EQ(r.mainServer, "https://marks.hill-school.example:443");
    EXPECT_EQ(r.alternateServer, "http://127.0.0.1:9090");

    // The stored order of a new master file.
    const QStringList keys = again.Master().ListKeys("GLOBALSETUP");
    const QStringList head = {"WR",    "WRNI",    "SOTOS",   "SLOCF",   "PROXYIP", "PROXYPORT", "CLASSID",
                              "GBID",  "LPI",     "LCLL",    "LNRF",    "LEL",     "WN",        "WP",
                              "FN",    "FS",      "EM",      "A1",      "A2",      "A3",        "A4",
                              "SCHN",  "SCHL",    "REPV",    "VERQ",    "VERA",    "DFFN",      "DFSI",
                              "TFNUM", "TINF_N1", "TINF_D1", "SRVMAIN", "SRVALT"};
    EXPECT_EQ(keys.mid(0, head.size()), head);
}

// Without a keychain, the password stays in the file as plain text. After saving, the file can be
// read by its owner but not by the group or by others.
TEST_F(SettingsTest, SecretsInTheClearAreKeptOwnerOnlyWithoutAKeychain)
{
    globalsetuptype& s = Read();
    s.accountPassword = "SECRET";
    ASSERT_TRUE(SaveSettings(data.Ctx()));
    const QFile::Permissions perms = QFile::permissions(data.Ctx().Paths().master);
    EXPECT_TRUE(perms & QFile::ReadOwner);
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(data.Ctx().Master().ReadRaw("GLOBALSETUP", "WP", ""), "SECRET");
}

// With a keychain, the password and the recovery answer found in the file move into it. The file
// keeps both keys with empty values, since "" comes back and not "?", and neither text appears
// anywhere in its bytes. The password is trimmed and upper-cased on the way.
TEST_F(SettingsTest, SecretsInTheClearMoveToTheKeychainAndOutOfTheFile)
{
    QMap<QString, QString> keychain;
    data.Ctx().SetSecretStore(std::make_unique<MemorySecretStore>(keychain));
    Set("WP", "hunter2 ");
    Set("VERA", "Springfield");
    ASSERT_TRUE(data.Ctx().Master().WriteToFile());

    const globalsetuptype& s = Read();
    EXPECT_EQ(s.accountPassword, "HUNTER2");
    EXPECT_EQ(s.recoveryAnswer, "Springfield");

    TMemIniFile2 onDisk(data.Ctx().Paths().master, {});
    EXPECT_EQ(onDisk.ReadRaw("GLOBALSETUP", "WP", "?"), "");
    EXPECT_EQ(onDisk.ReadRaw("GLOBALSETUP", "VERA", "?"), "");
    QFile raw(data.Ctx().Paths().master);
    raw.open(QIODevice::ReadOnly);
    const QByteArray bytes = raw.readAll();
    EXPECT_FALSE(bytes.contains("HUNTER2"));
    EXPECT_FALSE(bytes.contains("Springfield"));

    // The next start finds them in the keychain.
    const globalsetuptype& again = Read();
    EXPECT_EQ(again.accountPassword, "HUNTER2");
    EXPECT_EQ(again.recoveryAnswer, "Springfield");
}

// Default names are numbered 1 to 5, and any number outside that range gives an empty string, as
// does optional number 11.
TEST(StudentFieldNames, NumberedFromOneAndEmptyOutside)
{
    EXPECT_EQ(DefaultStudentFieldName(1), "Name");
    EXPECT_EQ(DefaultStudentFieldName(5), "General Notes");
    EXPECT_EQ(DefaultStudentFieldName(0), "");
    EXPECT_EQ(DefaultStudentFieldName(6), "");
    EXPECT_EQ(OptionalStudentFieldName(4), "Mother's Name");
    EXPECT_EQ(OptionalStudentFieldName(11), "");
}
