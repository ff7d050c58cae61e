#pragma once

#include "core/fileioobj.h"
#include "gradebook/scaletype.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class AppContext;
class TMemIniFile2;

namespace Backup {

// Manual: the teacher picks in the restore dialog. Automatic: the
// server-only mode restores everything.
enum class RestoreMode { Manual, Automatic };

// One document a manifest offers.
struct RestoreItem
{
    QString manifestName; // "FN": the archive entry it comes from
    QString targetName;   // the bare name it is restored under
    QString name;         // "N"
    QString categoryText; // "C"
    qint32 stamp = 0;     // "D": packed modification time
    bool checked = false;
};

struct RestoreScale
{
    ScaleType scale;
    bool checked = false;
};

// What a manifest offers and what the teacher picked.
struct RestoreSelection
{
    std::array<std::vector<RestoreItem>, kCategoryCount> items; // by Category
    std::vector<RestoreScale> scales;
    // Manifest names that are not bare file names: never offered.
    QStringList refused;
    // The archive's password once it was typed, for the rest of the run.
    QString password;

    std::vector<RestoreItem>& Items(Category category) { return items[size_t(category)]; }
    const std::vector<RestoreItem>& Items(Category category) const { return items[size_t(category)]; }
    bool AnyChecked(Category category) const;
    bool AnyScaleChecked() const;
};

// The categories in the order the restore dialog shows them.
inline constexpr std::array<Category, kCategoryCount> kDialogOrder = {
    Category::Test, Category::Gbooks, Category::Reports, Category::Lessons, Category::Drivers};

// Reads the manifest's documents and grade scales. An item is pre-checked
// unless the local catalogue holds the same bare name with a file that is
// not older; a scale unless a local one of that name is not older. In
// automatic mode everything is checked and "~" scales are offered too.
RestoreSelection FillRestoreSelection(AppContext& context, const TMemIniFile2& manifest, RestoreMode mode);

} // namespace Backup
