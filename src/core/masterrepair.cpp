/*
 * Decides at start-up whether the master document can be used. Damage tests the master file in a
 * fixed order: empty, binary, no settings section, then a catalogue whose last entry section is
 * missing. CheckMasterFile then offers a backup that passes the same test. Failing that, it keeps
 * a dated copy of the damaged file, tells the user, and rebuilds each category's catalogue from
 * the files in its folder. Both backups are deleted when CheckMasterFile returns, unless the
 * program runs read-only, and an existing install file skips every check.
 */
#include "core/masterrepair.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/safefile.h"
#include "core/textutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>

namespace {

const QString kSettingsSection = QStringLiteral("GLOBALSETUP");

// Where a document keeps its own name and category.
struct DocumentNameKeys
{
    Category category;
    const char* section;
    const char* nameKey;
    const char* categoryKey; // nullptr: the document has none
};

// Only tests and gradebooks carry their own name here; entries of the other categories are named
// after their file.
const DocumentNameKeys kNameKeys[] = {
    {Category::Test, "Main", "TestName", "TestCategory"},
    {Category::Gbooks, "ClassH", "CLASSNAME", nullptr},
};

bool HasBinaryBytes(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Control characters other than tab, CR and LF mark binary content, and a NUL byte counts
        // among them.
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n')
            return true;
    }
    return false;
}

bool FolderHasDocuments(const AppContext& context)
{
    for (int i = 0; i < kCategoryCount; ++i) {
        const QString folder = JoinPath(context.DataFolder(), CategoryName(Category(i)));
        // One file with its category's extension in any category folder is enough to return true.
        QDirIterator it(folder, {QLatin1Char('*') + CategoryExtension(Category(i))}, QDir::Files);
        if (it.hasNext())
            return true;
    }
    return false;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SoundBackup(const DataPaths& paths, bool documentsPresent)
{
    // backup1 is tried before backup2; the first one that exists and shows no damage is chosen.
    for (const QString& backup : {paths.backup1, paths.backup2})
        if (FileExists(backup) && MasterFileDamage(ReadAll(backup), documentsPresent).isEmpty())
            return backup;
    return QString();
}

QString DamagedCopyName(AppContext& context)
{
    const QString stamp = context.Today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString base = JoinPath(context.DataFolder(), QStringLiteral("TSETUP.damaged-") + stamp);
    QString name = base + QStringLiteral(".TST");
    // A name already taken gets -2, -3 and so on before .TST, so no earlier copy is overwritten.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".TST");
    return name;
}

CatalogueEntry DescribeDocument(AppContext& context, Category category, const QString& path)
{
    // completeBaseName drops only the last extension, so the default name is the file name without
    // .TST, .CSF and the like.
    CatalogueEntry entry{path, QFileInfo(path).completeBaseName(), QString()};
    for (const DocumentNameKeys& keys : kNameKeys) {
        if (keys.category != category)
            continue;
        // The file is opened without creating it, so a file that has vanished reads as empty and
        // keeps the default name.
        const TMemIniFile2 document(path, TMemIniFile2::OpenOptions{context.DataFolder(), false});
        const QString section = QString::fromLatin1(keys.section);
        const QString name =
            TrimTrailingSpaces(document.ReadRaw(section, QString::fromLatin1(keys.nameKey), QString()));
        // A stored name of spaces only trims to empty and leaves the file's base name in place.
        if (!name.isEmpty())
            entry.name = name;
        if (keys.categoryKey)
            entry.category = document.ReadRaw(section, QString::fromLatin1(keys.categoryKey), QString());
    }
    return entry;
}

void RebuildCatalogue(AppContext& context, Category category)
{
    FileIoObj& catalogue = context.Catalogue(category);
    CatalogueTransaction transaction(context, category);
    QSet<QString> listed;
    // Entries whose file is gone or listed twice go; the rest keep their
    // names and categories.
    for (int i = catalogue.Count(); i >= 1; --i) {
        // Counting down from the last position means a removal can only shift positions already
        // visited. cleanPath lets two spellings of one path count as the same file.
        const QString file = QDir::cleanPath(catalogue.GetEntry(i).fileName);
        if (!FileExists(file) || listed.contains(file))
            transaction.Remove(i);
        else
            listed.insert(file);
    }
    QDirIterator it(catalogue.Folder(), {QLatin1Char('*') + CategoryExtension(category)}, QDir::Files);
    QStringList found;
    while (it.hasNext())
        found << QDir::cleanPath(it.next());
    // Sorting adds the new entries in name order, whatever order the folder listing returns.
    found.sort(Qt::CaseInsensitive);
    for (const QString& file : found)
        if (!listed.contains(file))
            transaction.Add(DescribeDocument(context, category, file));
    // The commit result is discarded, and the caller moves on to the next category either way.
    static_cast<void>(transaction.Commit());
}

} // namespace

namespace {

// The damage of a master file whose bytes are already parsed. The folders
// are looked at only for an empty file.
QString Damage(const QByteArray& bytes, const TMemIniFile2& document,
               const std::function<bool()>& documentsPresent)
{
    // An empty master with no documents anywhere is a fresh start, not damage; only this case
    // scans the folders.
    if (bytes.isEmpty())
        return documentsPresent() ? QStringLiteral("it is empty") : QString();
    if (HasBinaryBytes(bytes))
        return QStringLiteral("it holds binary data");
    if (!document.SectionExists(kSettingsSection))
        return QStringLiteral("it has no settings section");
    for (int i = 0; i < kCategoryCount; ++i) {
        const QString name = CategoryName(Category(i));
        const int count =
            ToIntLoose(document.ReadRaw(name + QLatin1Char('s'), QStringLiteral("NT"), QString()));
        if (count > 0 && !document.SectionExists(name + QString::number(count)))
            return QStringLiteral("its list of documents breaks off");
    }
    return QString();
}

} // namespace

QString MasterFileDamage(const QByteArray& bytes, bool documentsPresent)
{
    TMemIniFile2 document;
    document.LoadFromBytes(bytes);
    // The caller has already tested the folders and passes the result in as a fixed answer.
    return Damage(bytes, document, [documentsPresent] { return documentsPresent; });
}

bool MasterFileNeedsBackup(AppContext& context)
{
    const DataPaths& paths = context.Paths();
    // While an install file exists no backup is called for, just as CheckMasterFile then skips its
    // checks.
    if (FileExists(paths.install))
        return false;
    const bool documentsPresent = FolderHasDocuments(context);
    return !MasterFileDamage(ReadAll(paths.master), documentsPresent).isEmpty() &&
           !SoundBackup(paths, documentsPresent).isEmpty();
}

void CheckMasterFile(AppContext& context)
{
    const DataPaths& paths = context.Paths();
    struct RemoveBackups
    {
        const DataPaths& paths;
        bool enabled;
        // The destructor runs at every return below, including after a successful restore from a
        // backup.
        ~RemoveBackups()
        {
            if (!enabled)
                return;
            DeleteFileIfExists(paths.backup1);
            DeleteFileIfExists(paths.backup2);
        }
    } removeBackups{paths, !context.IsReadOnly()};
    // A first start installs its documents through the install catalogue.
    if (FileExists(paths.install))
        return;
    const QByteArray bytes = ReadAll(paths.master);
    // The master document is open already: only its bytes are looked at again.
    const QString damage =
        Damage(bytes, context.Master(), [&context] { return FolderHasDocuments(context); });
    if (damage.isEmpty())
        return;
    const bool documentsPresent = FolderHasDocuments(context);
    Prompter& prompter = context.GetPrompter();

    const QString backup = SoundBackup(paths, documentsPresent);
    // A backup is offered only when writing is allowed, and only the user's yes replaces the
    // master.
    if (!backup.isEmpty() && !context.IsReadOnly() &&
        prompter.AskYesNo(QStringLiteral("The master file ") + paths.master +
                          QStringLiteral(" is damaged (") + damage +
                          QStringLiteral("). A sound backup of it was found: ") + backup +
                          QStringLiteral("\n\nUse the backup?"))) {
        // A failed copy has already been reported, and control falls through to the rebuild below.
        if (CopyFileReplacing(backup, paths.master, &prompter)) {
            // The restored file is loaded again, and no catalogue is rebuilt on this path.
            context.OpenMaster();
            return;
        }
    }

    QString message =
        QStringLiteral("The master file ") + paths.master + QStringLiteral(" is damaged (") + damage +
        QStringLiteral("). The list of documents was rebuilt from the documents in the data folder.");
    // An empty file has nothing worth keeping, and a read-only run writes nothing.
    if (!bytes.isEmpty() && !context.IsReadOnly()) {
        const QString copy = DamagedCopyName(context);
        if (SafeFile::CopyAtomically(paths.master, copy))
            message += QStringLiteral(" A copy of the damaged file was kept as ") + copy + QLatin1Char('.');
    }
    prompter.Inform(message);

    // Binary bytes: nothing in it can be trusted. Without settings the
    // settings parts (the grade scales) get their first-run set-up.
    if (HasBinaryBytes(bytes))
        context.Master().Clear();
    // This also holds after the Clear above, so binary damage always leads to first-run set-up.
    if (!context.Master().SectionExists(kSettingsSection))
        context.SetFirstRun(true);
    RebuildCatalogues(context);
}

void RebuildCatalogues(AppContext& context)
{
    for (int i = 0; i < kCategoryCount; ++i) {
        // Open comes first, so each category folder exists before it is scanned.
        context.Catalogue(Category(i)).Open();
        RebuildCatalogue(context, Category(i));
    }
}
