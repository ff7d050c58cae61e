/*
 * Prepares the data folder and runs the program's start. RunStartup calls the steps in a fixed
 * order on one shared AppContext, whose read-only and first-run flags carry decisions from step to
 * step. Questions and notices go through the context's prompter. Catalogue additions go through a
 * CatalogueTransaction, committed once per category merge or recovery. Addresses are checked
 * before an external opener gets them.
 */
#include "core/startup.h"

#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/masterrepair.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

QString ChooseDataFolder(const QString& programFolder, const QString& explicitFolder)
{
    // A given folder is used as given, only made absolute, with no writability check.
    if (!explicitFolder.isEmpty())
        return QDir(explicitFolder).absolutePath();
    QFileInfo info(programFolder);
    if (info.isDir() && info.isWritable()) {
        // isWritable looks at permission bits only; make sure a file can be made.
        QTemporaryFile probe(QDir(programFolder).filePath(QStringLiteral("mw-probe-XXXXXX")));
        if (probe.open())
            return QDir(programFolder).absolutePath();
    }
    // Falls back to the per-user application data location, which may not exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

int SeedDataFolder(const QString& sampleFolder, const QString& dataFolder)
{
    QDir target(dataFolder);
    if (!target.exists() && !QDir().mkpath(dataFolder))
        return 0;
    // An existing master file means the folder was already set up, so nothing is copied.
    if (QFileInfo::exists(DataPaths::ForFolder(dataFolder).master))
        return 0;
    int copied = 0;
    // Walks every file under the sample folder, subfolders included, and recreates each at the
    // same relative path, so sampleFolder/a/b.txt goes to dataFolder/a/b.txt.
    QDirIterator it(sampleFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(sampleFolder).relativeFilePath(source);
        const QString dest = target.filePath(relative);
        if (QFileInfo::exists(dest))
            continue;
        QDir().mkpath(QFileInfo(dest).absolutePath());
        if (CopyFileReplacing(source, dest, nullptr)) {
            // Owner read and write, read for group and others, whatever the source's permissions
            // were; a failed copy is skipped and not counted.
            QFile::setPermissions(dest,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            ++copied;
        }
    }
    return copied;
}

bool AskYesNo(AppContext& context, const QString& question)
{
    return context.GetPrompter().AskYesNo(question);
}

bool OpenInBrowser(AppContext& context, const QString& address)
{
    // Caps the address at 1023 characters before parsing; StrictMode reports characters that a
    // tolerant parse would quietly repair.
    const QString limited = address.left(1023);
    const QUrl url(limited, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        context.GetPrompter().Inform(
            QStringLiteral("Could not open browser, make sure you have one installed. ") +
            QString::number(2));
        return false;
    }
    const QString encoded = QString::fromLatin1(url.toEncoded());
    // The desktop's opener first, then the system's URL handler.
    if (context.Launch(QStringLiteral("xdg-open"), {encoded}))
        return true;
    if (context.Launch(QStringLiteral("sensible-browser"), {encoded}))
        return true;
    // Both refusals show the same text and differ only by the number appended to it.
    context.GetPrompter().Inform(
        QStringLiteral("Could not open browser, make sure you have one installed. ") + QString::number(31));
    return false;
}

QString HelpTopicAddress(int topic)
{
    // For topic 12 the address is the site address, then the help path, then ?HLPN=12, joined with
    // no separator added.
    return Build::kSiteAddress + Build::kHelpPath + QStringLiteral("?HLPN=") + QString::number(topic);
}

bool OpenHelpTopic(AppContext& context, int topic)
{
    return OpenInBrowser(context, HelpTopicAddress(topic));
}

void CheckDataFolderWritable(AppContext& context)
{
    QTemporaryFile probe(JoinPath(context.DataFolder(), QStringLiteral("mw-probe-XXXXXX")));
    if (probe.open())
        return;
    context.SetReadOnly(true);
    context.GetPrompter().Inform(
        QStringLiteral("The data folder ") + context.DataFolder() +
        QStringLiteral(" cannot be written. You can open and print your documents, but "
                       "nothing you change will be saved."));
}

void RepairMasterFile(AppContext& context)
{
    const DataPaths& p = context.Paths();
    if (context.IsReadOnly())
        return;
    bool keepBackups = false;
    // With both backups present the master is taken as corrupted and replaced from backup1 without
    // asking.
    if (FileExists(p.backup1) && FileExists(p.backup2)) {
        context.GetPrompter().Inform(
            QStringLiteral("Detected a corrupted file, reverting to backup automatically...."));
        // The backups go only once the master file is whole again.
        keepBackups = !CopyFileReplacing(p.backup1, p.master, &context.GetPrompter());
    } else if (FileExists(p.backup1) || FileExists(p.backup2)) {
        // A lone backup beside a damaged master file is offered once the
        // master file is open.
        keepBackups = MasterFileNeedsBackup(context);
    }
    // Reached with keepBackups false when no backup exists, after a successful restore, or when
    // MasterFileNeedsBackup returned false; both backups are then removed.
    if (!keepBackups) {
        DeleteFileIfExists(p.backup1);
        DeleteFileIfExists(p.backup2);
    }
}

void ShowVersionNotice(AppContext& context)
{
    const QDate released = ParseStoredDate(Build::ReleaseDate());
    if (!released.isValid())
        return;
    // A build 361 days old gets the notice and one 360 days old does not; a release date after
    // today gives a negative count and no notice.
    if (released.daysTo(context.Today()) > 360) {
        context.GetPrompter().Inform(QStringLiteral("Did you know there is a new version of ") +
                                     Build::kProductName + QStringLiteral(" available at ") +
                                     Build::kSiteAddress + QStringLiteral("?  This version is out of date."));
        OpenInBrowser(context, Build::kSiteAddress);
    }
}

namespace {

struct InstallCategory
{
    const char* countSection;
    Category category;
};

void MergeCategory(AppContext& context, const TMemIniFile2& install, const InstallCategory& cat)
{
    const QString countSection = QString::fromLatin1(cat.countSection);
    const QString prefix = CategoryName(cat.category);
    FileIoObj& catalogue = context.Catalogue(cat.category);
    // The count is the NT key of the count section; a missing or non-numeric value reads as 0, so
    // the category adds nothing.
    const int installCount =
        ToIntLoose(install.ReadRaw(countSection, QStringLiteral("NT"), QStringLiteral("0")));

    // What the master catalogue already holds, compared without case and
    // trailing blanks.
    QSet<QString> files;
    QSet<QString> names;
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const CatalogueEntry entry = catalogue.GetEntry(i);
        files.insert(TrimTrailingSpaces(BareFileName(entry.fileName)).toCaseFolded());
        names.insert(TrimTrailingSpaces(entry.name).toCaseFolded());
    }

    CatalogueTransaction transaction(context, cat.category);
    // A negative count gives no entries, and a huge one stops at 100000 sections.
    const int bounded = std::clamp(installCount, 0, 100000);
    for (int i = 1; i <= bounded; ++i) {
        // Entry sections are the category name with the index appended, so entry 3 is the name
        // followed by 3.
        const QString section = prefix + QString::number(i);
        const QString bare =
            TrimTrailingSpaces(SafeBareName(ReadEscaped(install, section, QStringLiteral("FN"), QString())));
        const QString name =
            TrimTrailingSpaces(ReadEscaped(install, section, QStringLiteral("N"), QString()));
        const QString category = ReadEscaped(install, section, QStringLiteral("C"), QString());
        if (bare.isEmpty())
            continue;
        // An entry is skipped when either its file or its name matches one already held, case and
        // trailing blanks ignored.
        if (files.contains(bare.toCaseFolded()) || names.contains(name.toCaseFolded()))
            continue;
        const QString target = context.DataFolder() + prefix + QLatin1Char('/') + bare;
        transaction.Add(CatalogueEntry{target, name, category});
        // Adding to the sets here makes a second install entry with the same file or name skip as
        // well.
        files.insert(bare.toCaseFolded());
        names.insert(name.toCaseFolded());
        // An added test whose file is already on disk gets PTOI in its Main section set to false
        // and is saved.
        if (cat.category == Category::Test && FileExists(target)) {
            TMemIniFile2 test(context, target);
            test.WriteFlag(QStringLiteral("Main"), QStringLiteral("PTOI"), false);
            static_cast<void>(test.SaveAndFree());
        }
    }
    static_cast<void>(transaction.Commit());
}

} // namespace

void MergeInstallCatalogue(AppContext& context)
{
    const QString path = context.Paths().install;
    if (!FileExists(path))
        return;
    // The install file's presence is what marks a first run, which RunStartup reads after the
    // settings are loaded.
    context.SetFirstRun(true);
    {
        // The install object lives only in this block, so it is gone before the file is deleted
        // below.
        TMemIniFile2 install(context, path);
        static const InstallCategory categories[] = {{"Tests", Category::Test},
                                                     {"REPORTSs", Category::Reports},
                                                     {"DRIVERSs", Category::Drivers},
                                                     {"GBOOKSs", Category::Gbooks}};
        for (const InstallCategory& cat : categories)
            MergeCategory(context, install, cat);
    }
    DeleteFileIfExists(path);
}

namespace {

// One kind of auto-saved document: its file, where its name is stored, the question with %1 for
// that name, its catalogue, and whether a test category is read too.
struct Recovery
{
    QString autoSave;
    QString section;
    QString nameKey;
    QString question;
    Category category;
    bool keepCategory;
};

void Recover(AppContext& context, const Recovery& r)
{
    QString name;
    QString category;
    {
        TMemIniFile2 saved(r.autoSave, TMemIniFile2::OpenOptions{context.DataFolder(), false});
        name = saved.ReadRaw(r.section, r.nameKey, QString());
        if (r.keepCategory)
            category = saved.ReadRaw(r.section, QStringLiteral("TestCategory"), QString());
    }
    if (name.isEmpty())
        name = QStringLiteral("[No Name]");
    const QString question = r.question.arg(name);
    if (AskYesNo(context, question)) {
        FileIoObj& catalogue = context.Catalogue(r.category);
        const QString placeholder = context.Paths().newTestPlaceholder;
        QString target = placeholder;
        context.ResetCurrentDocument(r.category);
        // target starts as the placeholder; coming back unchanged means no unique name was made,
        // and recovery stops.
        catalogue.MakeUniqueFileName(target, placeholder, placeholder, CategoryExtension(r.category));
        // A failed copy catalogues nothing and keeps the auto-save file for
        // the next start.
        if (target == placeholder || !CopyFileReplacing(r.autoSave, target, &context.GetPrompter()))
            return;
        CatalogueTransaction transaction(context, r.category);
        transaction.Add(CatalogueEntry{target, QStringLiteral("Restored: ") + name, category});
        static_cast<void>(transaction.Commit());
    }
    // Reached after a successful recovery or a No answer, so declining discards the auto-saved
    // work.
    DeleteFileIfExists(r.autoSave);
}

} // namespace

void RecoverAutoSavedTest(AppContext& context)
{
    if (!FileExists(context.Paths().autoSaveTest))
        return;
    Recover(context,
            Recovery{context.Paths().autoSaveTest, QStringLiteral("Main"), QStringLiteral("TestName"),
                     QStringLiteral("An auto-recover test file called %1 was found.  Would you like to "
                                    "recover this test?"),
                     Category::Test, true});
}

void RecoverAutoSavedGradebook(AppContext& context)
{
    if (!FileExists(context.Paths().autoSaveGradebook))
        return;
    Recover(context,
            Recovery{context.Paths().autoSaveGradebook, QStringLiteral("ClassH"), QStringLiteral("CLASSNAME"),
                     QStringLiteral("An auto-recover class file called %1 was found.  Would you like to "
                                    "recover this class?"),
                     Category::Gbooks, false});
}

void RunStartup(AppContext& context)
{
    // 1-3: the form-handler address, the random seed and the decimal point
    // are fixed by the build and the context; the paths by the data folder.
    QDir().mkpath(context.DataFolder());
    // The folder is made first so the probe tests the folder itself, not a missing one.
    CheckDataFolderWritable(context);
    RepairMasterFile(context);  // 4
    ShowVersionNotice(context); // 5
    context.OpenMaster();       // 6
    CheckMasterFile(context);
    MergeInstallCatalogue(context);               // 7
    context.Catalogue(Category::Test).Open();     // 9
    context.ResetCurrentDocument(Category::Test); // 11
    ReadSettings(context);                        // 12
    // First-run parts run after ReadSettings so they start from the loaded settings, and the
    // result is saved at once; a part without a firstRun function is passed over.
    if (context.FirstRun()) {                     // 13
        for (const SettingsPart& part : context.SettingsParts())
            if (part.firstRun)
                part.firstRun(context);
        static_cast<void>(SaveSettings(context));
    }
    QDir().mkpath(context.Paths().transferFolder); // 15
    for (Category c : {Category::Gbooks, Category::Reports, Category::Drivers, Category::Lessons})
        context.Catalogue(c).Open(); // 16
    if (!context.HasPrinters())      // 17
        context.GetPrompter().Inform(QStringLiteral("Warning: You do not have any printers installed."));
    // Recovery comes last, after every catalogue is open, since it adds catalogue entries and asks
    // questions.
    RecoverAutoSavedTest(context);      // 18
    RecoverAutoSavedGradebook(context); // 19
}
