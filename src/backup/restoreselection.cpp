/*
 * Builds the restore choices from a backup manifest. For each category it reads the numbered entry
 * sections, refuses names that are not plain file names, and pre-checks an entry unless the local
 * catalogue holds a file of that name that is not older. Grade scales in the manifest are offered
 * the same way against the local scale set.
 */
#include "backup/restoreselection.h"

#include "backup/backupmanifest.h"
#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/textutil.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"

namespace Backup {

namespace {

// A manifest name that is safe to use as a file name in a category folder.
bool IsSafeName(const QString& name)
{
    // Same test as the restore's entry-name check: non-empty, unchanged by SafeBareName, no
    // slashes.
    return !name.isEmpty() && SafeBareName(name) == name && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

// True when any catalogue entry with the same bare name, compared without case, has a time at or
// after stamp; a time of -1 never counts. For stamp 100 and a local file at 120 the item starts
// unchecked.
bool LocalIsNotOlder(AppContext& context, Category category, const QString& bareName, qint32 stamp)
{
    const FileIoObj& catalogue = context.Catalogue(category);
    for (int i = 1; i <= catalogue.Count(); ++i) {
        const QString path = catalogue.GetEntry(i).fileName;
        if (BareFileName(path).compare(bareName, Qt::CaseInsensitive) != 0)
            continue;
        const qint32 local = PackedFileTime(path);
        if (local != -1 && local >= stamp)
            return true;
    }
    return false;
}

} // namespace

bool RestoreSelection::AnyChecked(Category category) const
{
    for (const RestoreItem& item : Items(category))
        if (item.checked)
            return true;
    return false;
}

bool RestoreSelection::AnyScaleChecked() const
{
    for (const RestoreScale& scale : scales)
        if (scale.checked)
            return true;
    return false;
}

RestoreSelection FillRestoreSelection(AppContext& context, const TMemIniFile2& manifest, RestoreMode mode)
{
    RestoreSelection selection;
    const bool automatic = mode == RestoreMode::Automatic;
    for (Category category : kDialogOrder) {
        const QString section = CategoryName(category);
        // Every entry has its own section: a larger count is damage.
        const int count =
            std::clamp(ToIntLoose(manifest.ReadRaw(section, QStringLiteral("NT"), QStringLiteral("0"))), 0,
                       manifest.SectionCount());
        // Entries live in sections named by the category name plus 1 up to count; for example NT
        // "9999" in a manifest of 12 sections reads at most 12.
        for (int i = 1; i <= count; ++i) {
            const QString entry = section + QString::number(i);
            RestoreItem item;
            item.manifestName = manifest.ReadRaw(entry, QStringLiteral("FN"), QString());
            item.name = manifest.ReadRaw(entry, QStringLiteral("N"), QStringLiteral("Name N/A"));
            item.categoryText = manifest.ReadRaw(entry, QStringLiteral("C"), QString());
            item.stamp = ToIntLoose(manifest.ReadRaw(entry, QStringLiteral("D"), QStringLiteral("0")));
            // An unsafe name is recorded in refused and never offered.
            if (!IsSafeName(item.manifestName)) {
                selection.refused << item.manifestName;
                continue;
            }
            const QString original = manifest.ReadRaw(entry, QStringLiteral("FO"), QString());
            // FO may only change letter case: for FN "REPORT.DOC", an FO of "Report.doc" is used,
            // but an FO naming another file falls back to the manifest name.
            item.targetName = IsSafeName(original) && original.toUpper() == item.manifestName
                                  ? original
                                  : item.manifestName;
            item.checked = automatic || !LocalIsNotOlder(context, category, item.targetName, item.stamp);
            selection.Items(category).push_back(item);
        }
    }

    // Scales are read only when the GSH section's NGS count is positive.
    if (ToIntLoose(manifest.ReadRaw(QStringLiteral("GSH"), QStringLiteral("NGS"), QStringLiteral("0"))) > 0) {
        ScaleSet offered;
        offered.LoadScales(manifest);
        const ScaleSet& local = GradeScales(context);
        for (const ScaleType& scale : offered.Scales()) {
            // Scales whose name starts with "~" are offered only in automatic mode.
            if (!automatic && scale.name.startsWith(QLatin1Char('~')))
                continue;
            bool localNotOlder = false;
            for (const ScaleType& mine : local.Scales())
                if (mine.name.compare(scale.name, Qt::CaseInsensitive) == 0 &&
                    mine.changeTime >= scale.changeTime)
                    localNotOlder = true;
            selection.scales.push_back({scale, automatic || !localNotOlder});
        }
    }
    return selection;
}

} // namespace Backup
