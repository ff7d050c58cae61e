// The driver file: every key written and read back, bounds on what a file
// may ask for, and saving into the catalogue.

#include "driverfixture.h"

#include "core/fileioobj.h"
#include "core/inidocument.h"

namespace {

// Three items are written because NewDriver brings one of its own; item sections start at Driver2.
// Reading the text back and writing it again must give the same text character for character,
// including the message's CR LF and the "#0" fill.
TEST_F(DriverTest, DriverFileKeepsEveryKey)
{
    Driver driver =
        MakeDriver({Misc("Skip Line", 3), Student("Name", "#13#10", "#34")}, QStringLiteral("EXPORT"));
    driver.showMessage = true;
    driver.message = QStringLiteral("Line one\r\nLine two");
    FieldR& item = driver.items.back();
    item.fixedField = true;
    item.size = 12;
    item.justification = 3;
    item.fill = QStringLiteral("#0");
    TMemIniFile2 store;
    WriteDriver(driver, store);
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Driver"), QStringLiteral("NF"), QString()), QStringLiteral("3"));
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Driver3"), QStringLiteral("KEY"), QString()),
              QStringLiteral("<STUDF:Name>"));
    EXPECT_EQ(store.ReadRaw(QStringLiteral("Driver2"), QStringLiteral("SL"), QString()), QStringLiteral("3"));

    TMemIniFile2 again;
    again.LoadFromText(store.ToText());
    Driver read;
    ReadDriver(again, read);
    TMemIniFile2 rewritten;
    WriteDriver(read, rewritten);
    EXPECT_EQ(rewritten.ToText(), store.ToText());
    EXPECT_EQ(read.message, driver.message);
    EXPECT_EQ(read.items.back().fill, QStringLiteral("#0"));
}

// Each number out of range is clamped: NF to kItems, the skip count to kLinesToSkip, and a size of
// 123456789 to kSize. A negative size becomes 0 and turns max size off even though UMS=1 asks for
// it.
TEST_F(DriverTest, DriverFileBoundsItsNumbers)
{
    TMemIniFile2 store;
    store.LoadFromText(
        QStringLiteral("[Driver]\nNF=99999999999\nDN=x\n[Driver2]\nFN=Misc:Skip Line\nSL=5000000\n"
                       "[Driver3]\nMS=-4\nFFF=1\nUMS=1\n[Driver4]\nMS=123456789\n"));
    Driver driver;
    ReadDriver(store, driver);
    EXPECT_EQ(int(driver.items.size()), DriverLimits::kItems);
    EXPECT_EQ(driver.items[1].linesToSkip, DriverLimits::kLinesToSkip);
    EXPECT_EQ(driver.items[2].size, 0);
    EXPECT_FALSE(driver.items[2].useMaxSize);
    EXPECT_EQ(driver.items[3].size, DriverLimits::kSize);

    // An empty store replaces the earlier items with one default item instead of keeping them.
    TMemIniFile2 empty;
    ReadDriver(empty, driver);
    ASSERT_EQ(driver.items.size(), 1u);
    EXPECT_EQ(driver.items[0].item, DriverItems::kDefault);
}

// An empty spec is a blank and "#n" is the character with code n. Only the first code of "#13#10"
// counts, a code out of range gives a blank, and a lone "#" stands for itself. CodedText decodes
// every code and leaves text without codes unchanged.
TEST_F(DriverTest, CharacterSpecs)
{
    EXPECT_EQ(CodedChar(QString()), QLatin1Char(' '));
    EXPECT_EQ(CodedChar(QStringLiteral(",")), QLatin1Char(','));
    EXPECT_EQ(CodedChar(QStringLiteral("#9")), QLatin1Char('\t'));
    EXPECT_EQ(CodedChar(QStringLiteral("#13#10")), QLatin1Char('\r'));
    EXPECT_EQ(CodedChar(QStringLiteral("#0")), QChar(0));
    EXPECT_EQ(CodedChar(QStringLiteral("#99999999")), QLatin1Char(' '));
    EXPECT_EQ(CodedChar(QStringLiteral("#")), QLatin1Char('#'));
    EXPECT_EQ(CodedText(QStringLiteral("#13#10")), QStringLiteral("\r\n"));
    EXPECT_EQ(CodedText(QStringLiteral("#34")), QStringLiteral("\""));
    EXPECT_EQ(CodedText(QStringLiteral(";;")), QStringLiteral(";;"));
    EXPECT_EQ(CodedText(QString()), QString());
}

// An empty type is offered for both directions. Otherwise the type must contain the direction's
// word.
TEST_F(DriverTest, DriversOfferedByType)
{
    EXPECT_TRUE(DriverOffered(QStringLiteral("IMPORT"), DriverDirection::Import));
    EXPECT_FALSE(DriverOffered(QStringLiteral("IMPORT"), DriverDirection::Export));
    EXPECT_FALSE(DriverOffered(QStringLiteral("EXPORT"), DriverDirection::Import));
    EXPECT_TRUE(DriverOffered(QStringLiteral("IMPORTEXPORT"), DriverDirection::Export));
    EXPECT_TRUE(DriverOffered(QString(), DriverDirection::Import));
    EXPECT_TRUE(DriverOffered(QString(), DriverDirection::Export));
}

// The first save adds catalogue entry 1 with the type as its category and a file name made from
// the name in capitals without the blank. A save after changing the type updates that same entry.
// A second document with the same name gets its own entry and its own file, and both are offered
// for export.
TEST_F(DriverTest, SavingCataloguesOnceAndUpdatesInPlace)
{
    DriverDocument document;
    document.Get() = MakeDriver({Student("Name", ",")}, QStringLiteral("IMPORT"));
    document.Get().name = QStringLiteral("Office roster");
    EXPECT_TRUE(document.IsModified());
    ASSERT_TRUE(document.Save(Ctx()).Ok());
    EXPECT_FALSE(document.IsModified());
    FileIoObj& catalogue = Ctx().Catalogue(Category::Drivers);
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue.GetEntry(1).name, QStringLiteral("Office roster"));
    EXPECT_EQ(catalogue.GetEntry(1).category, QStringLiteral("IMPORT"));
    EXPECT_TRUE(catalogue.GetEntry(1).fileName.endsWith(QStringLiteral("DRIVERS/OFFICEROSTER.IO")));

    document.Get().type = QStringLiteral("IMPORTEXPORT");
    ASSERT_TRUE(document.Save(Ctx()).Ok());
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue.GetEntry(1).category, QStringLiteral("IMPORTEXPORT"));

    DriverDocument loaded;
    ASSERT_TRUE(loaded.Load(Ctx(), 1).Ok());
    // The loaded driver has two items: NewDriver's own and the Name field.
    EXPECT_EQ(loaded.Get().items.size(), 2u);
    EXPECT_EQ(loaded.CatalogueIndex(), 1);

    DriverDocument second;
    second.Get().name = QStringLiteral("Office roster");
    ASSERT_TRUE(second.Save(Ctx()).Ok());
    EXPECT_EQ(catalogue.Count(), 2);
    EXPECT_NE(catalogue.GetEntry(2).fileName, catalogue.GetEntry(1).fileName);
    EXPECT_EQ(OfferedDrivers(Ctx(), DriverDirection::Export).names,
              (QStringList{"Office roster", "Office roster"}));
}

} // namespace
