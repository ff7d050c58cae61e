/*
 * Restores documents and grade scales from the transfer folder's backup archive. ExtractManifest
 * takes out the manifest first, asking for the password through ExtractAsking. RestoreFromArchive
 * then matches archive entries to the selection's manifest names and checks free space. It
 * extracts the first entry alone to settle the password and the rest in parallel into the transfer
 * folder, flushes them once, and renames each into its category folder under a catalogue
 * transaction. Local files newer than the backup are copied aside first, and offered grade scales
 * replace local ones of the same name before the settings are saved.
 */
#include "backup/restore.h"

#include "backup/backupbuild.h"
#include "backup/backupmanifest.h"
#include "backup/stagedextract.h"
#include "backup/stagedfiles.h"
#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

namespace Backup {

namespace {

// Every failure status starts with this text; a detail, when there is one, follows on a new line.
const QString kFailed = QStringLiteral("Restore Failed...");
// The manifest is a small settings file; anything larger is not one.
constexpr qint64 kMaxManifestBytes = qint64(64) << 20;

// A name is accepted only when it is non-empty, SafeBareName leaves it unchanged, and it has no
// forward or back slash, so no folder part reaches the extraction path.
bool IsSafeEntryName(const QString& name)
{
    return !name.isEmpty() && SafeBareName(name) == name && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

// Finds a free name for a copy of target: "X.BAK" first, then "X.BAK2", "X.BAK3" and so on,
// counting up while a file of that name exists.
QString BackupCopyName(const QString& target)
{
    QString name = target + QStringLiteral(".BAK");
    for (int n = 2; FileExists(name); ++n)
        name = target + QStringLiteral(".BAK") + QString::number(n);
    return name;
}

// Runs one extraction, asking for the archive's password while it is
// wrong: three wrong or cancelled entries give up.
template <typename Attempt>
ArchiveReader::Extracted ExtractAsking(AppContext& context, ArchiveReader& reader, QString& password,
                                       const Attempt& attempt)
{
    reader.SetPassword(password);
    ArchiveReader::Extracted result = attempt();
    // The first attempt uses the current password without a prompt; after that at most three
    // prompts follow before a WrongPassword outcome is handed back.
    for (int asked = 0; result.outcome == ArchiveReader::Outcome::WrongPassword && asked < 3; ++asked) {
        const std::optional<QString> typed =
            context.GetPrompter().AskText(QStringLiteral("Encryption Password"),
                                          QStringLiteral("Enter the password for this file:"), QString());
        // A cancelled prompt still uses up one of the three tries and leaves the password and
        // result as they were.
        if (!typed)
            continue;
        // A typed password is upper-cased and stripped of trailing spaces, and the caller's
        // variable keeps it for later extractions.
        password = TrimTrailingSpaces(typed->toUpper());
        reader.SetPassword(password);
        result = attempt();
    }
    return result;
}

// The account details of the backup, but never its secrets: the password
// stays the one typed at the logon.
void TakeAccountDetails(AppContext& context, const TMemIniFile2& manifest)
{
    // Keys are read from the GLOBALSETUP section through ReadEscaped.
    const QString section = QStringLiteral("GLOBALSETUP");
    auto read = [&](const char* key, const QString& fallback) {
        return ReadEscaped(manifest, section, QString::fromLatin1(key), fallback);
    };
    globalsetuptype& s = context.Settings();
    // The account name falls back to the current one and is upper-cased and trimmed; the other
    // fields fall back to empty text or fixed defaults, so a manifest without them clears or
    // resets the local values.
    s.accountName = TrimTrailingSpaces(read("WN", s.accountName).toUpper());
    s.fullName = read("FN", QString());
    s.email = read("EM", QString());
    // Reads the address lines from keys A1 through A4.
    for (int i = 0; i < 4; ++i)
        s.address[i] = read(QStringLiteral("A%1").arg(i + 1).toLatin1().constData(), QString());
    s.schoolName = read("SCHN", QStringLiteral("School Name"));
    s.schoolLocation = read("SCHL", QStringLiteral("School Location"));
    s.recoveryQuestion = read("VERQ", QStringLiteral("Where were you born?"));
}

// Joins the count with the singular or plural wording; for example Plural(1, " file has ", " files
// have ") gives "1 file has ".
QString Plural(int count, const QString& one, const QString& many)
{
    return QString::number(count) + (count == 1 ? one : many);
}

} // namespace

// Builds the summary line, then appends each non-empty list under its heading after a blank line;
// refused and failed share one heading. For 2 files and 1 scale the first line reads "Restore
// complete.  2 files have been restored and 1 gradescale."
QString RestoreReport::Message() const
{
    QString text = QStringLiteral("Restore complete.  ") +
                   Plural(files, QStringLiteral(" file has "), QStringLiteral(" files have ")) +
                   QStringLiteral("been restored and ") +
                   Plural(scales, QStringLiteral(" gradescale"), QStringLiteral(" gradescales")) +
                   QStringLiteral(".");
    auto list = [&text](const QString& heading, const QStringList& lines) {
        if (!lines.isEmpty())
            text += QStringLiteral("\n\n") + heading + QStringLiteral("\n") + lines.join(QLatin1Char('\n'));
    };
    list(QStringLiteral("Replaced:"), replaced);
    list(QStringLiteral("Newer files kept as copies:"), keptCopies);
    list(QStringLiteral("Not restored:"), refused + failed);
    return text;
}

// Opens the archive, finds the manifest entry and extracts it into the transfer folder, capped at
// kMaxManifestBytes; running out of password prompts gives the bare failure text, and other
// failures carry the reader's error.
Status ExtractManifest(AppContext& context, QString& password)
{
    ArchiveReader reader(TransferPath(context, kArchiveName));
    if (!reader.OpenStatus())
        return Status::Failure(kFailed + QLatin1Char('\n') + reader.OpenStatus().Error());
    const int index = reader.Find(kManifestName);
    if (index < 0)
        return Status::Failure(kFailed + QStringLiteral("\nThe archive holds no ") + kManifestName);
    const QString target = TransferPath(context, kManifestName);
    const ArchiveReader::Extracted result = ExtractAsking(
        context, reader, password, [&] { return reader.Extract(index, target, kMaxManifestBytes); });
    switch (result.outcome) {
    case ArchiveReader::Outcome::Done:
        return Status::Success();
    case ArchiveReader::Outcome::WrongPassword:
        return Status::Failure(kFailed);
    default:
        return Status::Failure(kFailed + QLatin1Char('\n') + result.error);
    }
}

// Archive-wide problems (open, free space, password, extraction failure, cancel) end the run with
// a failure status, while per-document copy, placement, folder sync and commit failures only go
// into failed.
RestoreReport RestoreFromArchive(AppContext& context, RestoreSelection& selection, RestoreMode mode,
                                 const ProgressFn& progress, const RestoreLimits& limits)
{
    RestoreReport report;
    const bool automatic = mode == RestoreMode::Automatic;
    // Names rejected when the selection was filled are reported alongside the entries rejected
    // here.
    for (const QString& name : selection.refused)
        report.refused << name + QStringLiteral(" (not a plain file name)");

    ArchiveReader reader(TransferPath(context, kArchiveName));
    if (!reader.OpenStatus()) {
        report.status = Status::Failure(kFailed + QLatin1Char('\n') + reader.OpenStatus().Error());
        return report;
    }

    // Each archive entry is taken only by a manifest name the selection lists.
    struct Listed
    {
        RestoreItem* item = nullptr;
        // Checked by the teacher, or always in automatic mode.
        bool wanted = false;
        // Set by the first archive entry with this name, so a second copy is refused.
        bool taken = false;
    };
    // Keyed by the upper-cased manifest name, so entry names match regardless of letter case; a
    // name listed twice keeps the later item.
    QHash<QString, Listed> listed;
    for (Category category : kDialogOrder)
        for (RestoreItem& item : selection.Items(category))
            listed.insert(item.manifestName.toUpper(), {&item, automatic || item.checked, false});

    struct Pending
    {
        int entry;
        RestoreItem* item;
    };
    // Holds the archive index and item of each entry to extract, in archive order; total sums
    // their sizes for the space check and progress.
    std::vector<Pending> pending;
    qint64 total = 0;
    const int entries = reader.EntryCount();
    for (int i = 0; i < entries; ++i) {
        const ArchiveReader::Entry entry = reader.EntryAt(i);
        if (!IsSafeEntryName(entry.name)) {
            report.refused << entry.name + QStringLiteral(" (not a plain file name)");
            continue;
        }
        const QString key = entry.name.toUpper();
        // The manifest itself was extracted separately and is not a document.
        if (key == kManifestName)
            continue;
        auto found = listed.find(key);
        if (found == listed.end()) {
            report.refused << entry.name + QStringLiteral(" (not listed in the backup's manifest)");
            continue;
        }
        if (found->taken) {
            report.refused << entry.name + QStringLiteral(" (stored twice)");
            continue;
        }
        found->taken = true;
        // An unwanted entry still marks its name taken, so a duplicate later in the archive is
        // refused as stored twice.
        if (!found->wanted)
            continue;
        // The size comes from the archive's directory; the extraction itself also caps the bytes
        // written at the same limit.
        if (entry.size > limits.maxEntryBytes) {
            report.refused << entry.name + QStringLiteral(" (too large)");
            continue;
        }
        pending.push_back({i, found->item});
        total += entry.size;
    }

    const QStorageInfo storage(context.DataFolder());
    // The files land in the transfer folder, inside the data folder, and are
    // renamed into their folders from there.
    if (storage.isValid() && storage.bytesAvailable() >= 0 &&
        total + limits.reserveBytes > storage.bytesAvailable()) {
        // The check is skipped when the storage or its free space can't be read. Example: 100 MiB
        // of entries plus the default 64 MiB reserve fails when only 150 MiB is free.
        report.status = Status::Failure(
            kFailed + QStringLiteral("\nThere is not enough free disk space to restore this backup."));
        return report;
    }

    qint64 done = 0;
    // Adds each chunk to done and reports the fraction of total, or 1.0 with nothing to extract; a
    // progress callback returning false makes this return false, which cancels the extraction.
    auto onBytes = [&](qint64 bytes) {
        done += bytes;
        return !progress || progress(total > 0 ? double(done) / double(total) : 1.0);
    };
    // Each entry is staged in the transfer folder under its manifest name and gets the backup's
    // stamp as its modification time.
    std::vector<StagedEntry> staging;
    for (const Pending& p : pending)
        staging.push_back({p.entry, TransferPath(context, p.item->manifestName), p.item->stamp});
    std::vector<ArchiveReader::Extracted> results(staging.size());
    auto extractAsking = [&](size_t i) {
        return ExtractAsking(context, reader, selection.password, [&] {
            return ExtractStaged(reader, staging[i], limits.maxEntryBytes, onBytes);
        });
    };
    // The first entry settles the password; the rest go several at once.
    if (!staging.empty())
        results[0] = extractAsking(0);
    // A TooLarge first entry still proved the password accepted, so the batch runs; after any
    // other outcome the remaining results stay default and the loop below returns at index 0.
    if (!results.empty() && (results[0].outcome == ArchiveReader::Outcome::Done ||
                             results[0].outcome == ArchiveReader::Outcome::TooLarge)) {
        // The batch opens its own readers with the password settled above; its results are copied
        // in after the first.
        const std::vector<StagedEntry> rest(staging.begin() + 1, staging.end());
        const std::vector<ArchiveReader::Extracted> restResults = ExtractStagedBatch(
            TransferPath(context, kArchiveName), selection.password, rest, limits.maxEntryBytes, onBytes);
        std::copy(restResults.begin(), restResults.end(), results.begin() + 1);
    }

    // extracted holds the items whose files are now staged; staged lists their paths for the
    // single flush.
    QSet<const RestoreItem*> extracted;
    QStringList staged;
    for (size_t i = 0; i < pending.size(); ++i) {
        // An entry under another password asks for it, one at a time.
        if (results[i].outcome == ArchiveReader::Outcome::WrongPassword && i > 0)
            results[i] = extractAsking(i);
        const ArchiveReader::Extracted& result = results[i];
        switch (result.outcome) {
        case ArchiveReader::Outcome::Done:
            extracted.insert(pending[i].item);
            staged << staging[i].path;
            break;
        case ArchiveReader::Outcome::TooLarge:
            report.refused << pending[i].item->manifestName + QStringLiteral(" (too large)");
            break;
        case ArchiveReader::Outcome::Cancelled:
            // Clears the staged files so nothing from a cancelled run is placed; the result of
            // clearing is not checked.
            static_cast<void>(EmptyTransferFolder(context));
            report.cancelled = true;
            report.status = Status::Failure(QStringLiteral("Restore cancelled."));
            return report;
        case ArchiveReader::Outcome::WrongPassword:
            // Reached when the prompts for a later entry's password ran out.
            report.status = Status::Failure(kFailed);
            return report;
        case ArchiveReader::Outcome::Failed:
            report.status = Status::Failure(kFailed + QLatin1Char('\n') + result.error);
            return report;
        }
    }

    // The staged bytes must be on disk before any rename puts them in place, so a crash cannot
    // leave a renamed document without its contents.
    if (const Status flushed = StagedFiles::Flush(context.Paths().transferFolder, staged); !flushed) {
        report.status = Status::Failure(kFailed + QLatin1Char('\n') + flushed.Error());
        return report;
    }

    // Only automatic mode copies account details, read from the manifest copy already in the
    // transfer folder.
    if (automatic) {
        const TMemIniFile2 manifest(TransferPath(context, kManifestName),
                                    TMemIniFile2::OpenOptions{context.DataFolder(), false});
        TakeAccountDetails(context, manifest);
    }

    // One placement object serves every category; SyncFolders empties its folder set at the end of
    // each.
    StagedFiles placement;
    for (Category category : kDialogOrder) {
        // Each category's catalogue changes are gathered and committed only after that category's
        // files are placed and their folders synced.
        CatalogueTransaction transaction(context, category);
        FileIoObj& catalogue = context.Catalogue(category);
        // A fresh data folder may not have the category's folder yet.
        catalogue.Open();
        // Upper-cased bare names the catalogue already lists, so a restored name is added at most
        // once.
        QSet<QString> catalogued;
        for (int i = 1; i <= catalogue.Count(); ++i)
            catalogued.insert(BareFileName(catalogue.GetEntry(i).fileName).toUpper());
        for (RestoreItem& item : selection.Items(category)) {
            if (!extracted.contains(&item))
                continue;
            const QString source = TransferPath(context, item.manifestName);
            const QString target = JoinPath(catalogue.Folder(), item.targetName);
            const bool exists = FileExists(target);
            // Local counts as newer only when its packed time exceeds the backup's stamp; equal
            // times do not.
            const bool localNewer = exists && PackedFileTime(target) > item.stamp;
            // In automatic mode a refusal keeps the local file and makes sure the catalogue lists
            // it; in manual mode a checked item goes ahead without asking.
            if (localNewer && automatic &&
                !context.GetPrompter().AskYesNo(
                    QStringLiteral("The file ") + target +
                    QStringLiteral(" on disk is newer than the file retrieved. ") +
                    QStringLiteral("Are you sure you want to over-write this file?"))) {
                if (catalogue.FindByFile(target) < 1)
                    transaction.Add({target, item.name, item.categoryText});
                continue;
            }
            // The newer local file is first copied to a free .BAK name; if that copy fails the
            // item is skipped and the local file stays.
            if (localNewer) {
                const QString copy = BackupCopyName(target);
                if (const Status kept = SafeFile::CopyAtomically(target, copy); !kept) {
                    report.failed << target + QStringLiteral(": ") + kept.Error();
                    continue;
                }
                report.keptCopies << copy;
            }
            // Renames the staged file over the target, or copies it when the two are on different
            // disks.
            if (const Status placed = placement.Place(source, target); !placed) {
                report.failed << placed.Error();
                continue;
            }
            ++report.files;
            if (exists)
                report.replaced << target;
            // A replaced file already listed under that name gets no second catalogue entry.
            if (!catalogued.contains(item.targetName.toUpper())) {
                catalogued.insert(item.targetName.toUpper());
                transaction.Add({target, item.name, item.categoryText});
            }
        }
        // The renames reach the disk before the catalogue lists them.
        if (const Status synced = placement.SyncFolders(); !synced)
            report.failed << synced.Error();
        if (const Status committed = transaction.Commit(); !committed)
            report.failed << committed.Error();
    }

    // Every local scale with the offered name, compared without case, is deleted, counting down so
    // each index still to visit lies below the removed one; then the offered scale is added,
    // copied in and touched.
    ScaleSet& scales = GradeScales(context);
    for (const RestoreScale& offered : selection.scales) {
        // Manual mode takes only checked scales; automatic mode takes all.
        if (!automatic && !offered.checked)
            continue;
        for (int k = scales.ScaleCount(); k >= 1; --k)
            if (scales.Scale(k).name.compare(offered.scale.name, Qt::CaseInsensitive) == 0)
                scales.DeleteScale(k);
        const int k = scales.AddScale(offered.scale.name);
        scales.Scale(k) = offered.scale;
        scales.Touch(k);
        ++report.scales;
    }
    // Settings are saved once, after the account details and scales changed; a failure is
    // reported, not fatal.
    if (const Status saved = SaveSettings(context); !saved)
        report.failed << saved.Error();
    return report;
}

} // namespace Backup
