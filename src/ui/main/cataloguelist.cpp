/*
 * Turns a category's catalogue into the category filter and the rows of a document list.
 * ReadCatalogue copies the entries once, and both CatalogueFilterEntries and CatalogueRows work on
 * that copy. They compare category texts through one folded key: the text without its trailing
 * blanks, upper-cased.
 */
#include "ui/main/cataloguelist.h"

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/textutil.h"

#include <QHash>
#include <QSet>

namespace {

QString FilterKey(const QString& category)
{
    return TrimTrailingSpaces(category).toUpper();
}

// Most entries share a handful of category texts: each is folded once.
class FilterKeys
{
public:
    // Caches the key of each raw category text, so "Math " and "math" are each folded once and
    // both give "MATH". Callers use the returned reference before their next call, since an insert
    // may move the stored values.
    const QString& Of(const QString& category)
    {
        auto it = m_keys.constFind(category);
        if (it == m_keys.cend())
            it = m_keys.insert(category, FilterKey(category));
        return *it;
    }

private:
    QHash<QString, QString> m_keys;
};

} // namespace

QString AllCategoriesFilter()
{
    return QStringLiteral("All");
}

std::vector<CatalogueEntry> ReadCatalogue(AppContext& context, Category category)
{
    FileIoObj& catalogue = context.Catalogue(category);
    const int count = catalogue.Count();
    std::vector<CatalogueEntry> entries;
    // A negative count is treated as zero.
    entries.reserve(size_t(std::max(count, 0)));
    for (int i = 1; i <= count; ++i)
        entries.push_back(catalogue.GetEntry(i));
    return entries;
}

QStringList CatalogueFilterEntries(const std::vector<CatalogueEntry>& entries,
                                   const CatalogueListRules& rules)
{
    QStringList filter{AllCategoriesFilter()};
    QSet<QString> seen;
    FilterKeys keys;
    for (const CatalogueEntry& entry : entries) {
        const QString& key = keys.Of(entry.category);
        // An empty key, from a category that is blank or only blanks, is offered only under
        // offerEmptyCategory.
        if ((key.isEmpty() && !rules.offerEmptyCategory) || seen.contains(key))
            continue;
        seen.insert(key);
        filter << TrimTrailingSpaces(entry.category);
    }
    return filter;
}

std::vector<CatalogueRow> CatalogueRows(const std::vector<CatalogueEntry>& entries, const QString& filter,
                                        const CatalogueListRules& rules)
{
    // "All" or an empty filter shows every row; any other filter is folded like the entries'
    // categories.
    const bool all = filter.isEmpty() || filter == AllCategoriesFilter();
    const QString key = FilterKey(filter);
    FilterKeys keys;
    std::vector<CatalogueRow> rows;
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& entry = entries[i];
        // An entry with no file name never gets a row, even under "All".
        if (entry.fileName.isEmpty())
            continue;
        if (!all && keys.Of(entry.category) != key)
            continue;
        QString text = entry.name;
        if (rules.tidyNames) {
            text = TrimTrailingSpaces(text);
            if (text.isEmpty())
                text = QStringLiteral("No Name");
        }
        // The row keeps the entry's 1-based position, i + 1, so a filtered list still maps back to
        // its entry: the third entry shown alone is row 0 with index 3.
        rows.push_back(CatalogueRow{int(i) + 1, text});
    }
    return rows;
}
