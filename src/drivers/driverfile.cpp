/*
 * Reads and writes a driver through a TMemIniFile2 store, and keeps one driver together with its
 * file and catalogue position. ReadDriver and WriteDriver walk the same ItemKeys table, so each
 * item key is read and written under one name and kind. DriverDocument compares a text
 * serialisation of its driver with the one taken at the last New, load or save to tell whether
 * anything changed. Save writes the file first and only then records it in the drivers catalogue
 * through a CatalogueTransaction.
 */
#include "drivers/driverfile.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileioobj.h"
#include "core/inidocument.h"

#include <algorithm>

namespace {

const QString kMain = QStringLiteral("Driver");

// How an item key is stored: raw text, a decimal integer or a flag.
struct ItemKey
{
    const char* name;
    // Each entry sets exactly one of text, number and flag. Reading and writing test text, then
    // number, and otherwise use flag.
    QString FieldR::*text = nullptr;
    int FieldR::*number = nullptr;
    int bound = 0; // numbers are clamped to 0 .. bound
    bool FieldR::*flag = nullptr;
};

// In the order the keys stand in an item's section.
const std::vector<ItemKey>& ItemKeys()
{
    // Both directions walk this list, so a key added here joins the file format for reading and
    // writing alike.
    static const std::vector<ItemKey> keys{
        {"FN", &FieldR::item},
        {"KEY", &FieldR::key},
        {"MS", nullptr, &FieldR::size, DriverLimits::kSize},
        {"J", nullptr, &FieldR::justification, 3},
        {"EC", &FieldR::enclose},
        {"FF", &FieldR::follow},
        {"TFC", &FieldR::fill},
        {"SL", nullptr, &FieldR::linesToSkip, DriverLimits::kLinesToSkip},
        {"FFF", nullptr, nullptr, 0, &FieldR::fixedField},
        {"UMS", nullptr, nullptr, 0, &FieldR::useMaxSize},
        {"UEC", nullptr, nullptr, 0, &FieldR::useEnclose},
        {"UFF", nullptr, nullptr, 0, &FieldR::useFollow},
    };
    return keys;
}

QString ItemSection(int i)
{
    return kMain + QString::number(i);
}

int Clamp(qint64 value, int bound)
{
    // A text that is not a number reads as 0 through toLongLong. For example, an NF of -3 gives 0
    // items, and one above kItems gives kItems.
    return int(std::clamp<qint64>(value, 0, bound));
}

} // namespace

const QString DriverDocument::kPlaceholder = QStringLiteral("UNNAMEDDATAFILE");

void ReadDriver(const TMemIniFile2& store, Driver& driver)
{
    // The reset makes anything the file lacks take the Driver defaults instead of the previous
    // driver's values.
    driver = Driver{};
    driver.showMessage = store.ReadFlag(kMain, QStringLiteral("TUSER"), false);
    // The message is cut to kMessage when read and again when written.
    driver.message =
        ReadEscaped(store, kMain, QStringLiteral("TUSERM"), QString()).left(DriverLimits::kMessage);
    driver.type = store.ReadRaw(kMain, QStringLiteral("FTYPE"), QString());
    driver.name = store.ReadRaw(kMain, QStringLiteral("DN"), QString());
    const int count = Clamp(store.ReadRaw(kMain, QStringLiteral("NF"), QStringLiteral("0")).toLongLong(),
                            DriverLimits::kItems);
    driver.items.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        FieldR item;
        item.fill.clear();
        const QString section = ItemSection(i);
        for (const ItemKey& k : ItemKeys()) {
            const QString key = QString::fromLatin1(k.name);
            if (k.text)
                item.*k.text = store.ReadRaw(section, key, QString());
            else if (k.number)
                item.*k.number =
                    Clamp(store.ReadRaw(section, key, QStringLiteral("0")).toLongLong(), k.bound);
            else
                item.*k.flag = store.ReadFlag(section, key, false);
        }
        // One of the two size options at most, as the setup dialog keeps it.
        if (item.fixedField)
            item.useMaxSize = false;
        driver.items.push_back(item);
    }
    // A file with no items gets a new driver's default item, so items is never empty after a read.
    if (driver.items.empty())
        driver.items.push_back(NewDriver().items.front());
}

void WriteDriver(const Driver& driver, TMemIniFile2& store)
{
    store.WriteFlag(kMain, QStringLiteral("TUSER"), driver.showMessage);
    WriteEscaped(store, kMain, QStringLiteral("TUSERM"), driver.message.left(DriverLimits::kMessage));
    store.WriteRaw(kMain, QStringLiteral("FTYPE"), driver.type);
    // NF is the item count as held, unclamped. ReadDriver bounds it again when the file is read
    // back.
    store.WriteRaw(kMain, QStringLiteral("NF"), QString::number(driver.items.size()));
    store.WriteRaw(kMain, QStringLiteral("DN"), driver.name);
    for (size_t i = 0; i < driver.items.size(); ++i) {
        const FieldR& item = driver.items[i];
        const QString section = ItemSection(int(i) + 1);
        for (const ItemKey& k : ItemKeys()) {
            const QString key = QString::fromLatin1(k.name);
            if (k.text)
                store.WriteRaw(section, key, item.*k.text);
            else if (k.number)
                store.WriteRaw(section, key, QString::number(item.*k.number));
            else
                store.WriteFlag(section, key, item.*k.flag);
        }
    }
}

DriverDocument::DriverDocument()
{
    New();
}

void DriverDocument::New()
{
    m_driver = NewDriver();
    m_path = kPlaceholder;
    m_index = -1;
    // The snapshot is taken after the reset, so a fresh driver reads as unmodified.
    m_snapshot = Snapshot();
}

Status DriverDocument::Load(AppContext& context, int index)
{
    FileIoObj& catalogue = context.Catalogue(Category::Drivers);
    if (index < 1 || index > catalogue.Count())
        return Status::Failure(QStringLiteral("No driver at position %1").arg(index));
    const Status status = LoadFile(context, catalogue.GetEntry(index).fileName);
    // LoadFile sets the index to -1, so the catalogue position is stored only after LoadFile
    // succeeds.
    if (status)
        m_index = index;
    return status;
}

Status DriverDocument::LoadFile(AppContext& context, const QString& path)
{
    // Opened without creating: reading a driver never writes its file.
    const TMemIniFile2 store(path, TMemIniFile2::OpenOptions{context.DataFolder(), false});
    if (!store.OpenStatus())
        return store.OpenStatus();
    ReadDriver(store, m_driver);
    // The path kept is the file name the store resolved. Retaking the snapshot makes the loaded
    // driver read as unmodified.
    m_path = store.FileName();
    m_index = -1;
    m_snapshot = Snapshot();
    return Status::Success();
}

Status DriverDocument::Save(AppContext& context)
{
    FileIoObj& catalogue = context.Catalogue(Category::Drivers);
    catalogue.Open(); // makes the DRIVERS folder when it is missing
    QString path = m_path;
    catalogue.MakeUniqueFileName(path, m_driver.name, kPlaceholder, CategoryExtension(Category::Drivers));
    // A path still equal to the placeholder after MakeUniqueFileName is reported as a driver name
    // already in use.
    if (path == kPlaceholder)
        return Status::Failure(QStringLiteral(
            "The driver name you selected is already in use.  Please change the driver name."));
    QString written;
    {
        TMemIniFile2 store(path, TMemIniFile2::OpenOptions{context.DataFolder(), true});
        // Clearing drops keys the file held before, such as section Driver5 after the driver went
        // from five items to four.
        store.Clear();
        WriteDriver(m_driver, store);
        if (const Status status = store.WriteToFile(); !status)
            return status;
        // The store lives only in this block; its resolved file name is all that is kept for the
        // catalogue.
        written = store.FileName();
    }
    m_path = written;
    m_snapshot = Snapshot();

    // Catalogued only once the file is whole on disk.
    int index = m_index >= 1 && m_index <= catalogue.Count() ? m_index : catalogue.FindByFile(written);
    const CatalogueEntry entry{written, m_driver.name, m_driver.type};
    // A stored index still inside the catalogue is updated in place. Otherwise the entry is looked
    // up by file and appended only when no entry has that file.
    CatalogueTransaction transaction(context, Category::Drivers);
    if (index < 1)
        index = transaction.Add(entry);
    else
        transaction.Set(index, entry);
    m_index = index;
    return transaction.Commit();
}

bool DriverDocument::IsModified() const
{
    // Serialises the whole driver on every call and compares the text with the snapshot.
    return Snapshot() != m_snapshot;
}

QString DriverDocument::Snapshot() const
{
    TMemIniFile2 store;
    WriteDriver(m_driver, store);
    return store.ToText();
}

DriverChoice OfferedDrivers(AppContext& context, DriverDirection direction)
{
    DriverChoice choice;
    FileIoObj& catalogue = context.Catalogue(Category::Drivers);
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const CatalogueEntry entry = catalogue.GetEntry(i);
        if (!DriverOffered(entry.category, direction))
            continue;
        // indexes and names grow together, so names[k] belongs to catalogue position indexes[k].
        choice.indexes.push_back(i);
        choice.names << entry.name;
    }
    return choice;
}
