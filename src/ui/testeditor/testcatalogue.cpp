/*
 * Builds the test editor's view of the test catalogue by reading entries by index from 1 through
 * Count(). It derives the category list from those entries, and FoldedText decides when two
 * categories count as the same.
 */
#include "ui/testeditor/testcatalogue.h"

#include "core/appcontext.h"
#include "core/textutil.h"

std::vector<CatalogueEntry> TestCatalogueEntries(AppContext& context)
{
    FileIoObj& catalogue = context.Catalogue(Category::Test);
    std::vector<CatalogueEntry> entries;
    for (int i = 1; i <= catalogue.Count(); ++i)
        entries.push_back(catalogue.GetEntry(i));
    return entries;
}

QStringList TestCatalogueCategories(AppContext& context)
{
    QStringList categories;
    QStringList folded;
    for (const CatalogueEntry& entry : TestCatalogueEntries(context)) {
        const QString category = TrimTrailingSpaces(entry.category);
        // For example, "Math " then "math": both fold to "MATH", so the second is skipped and the
        // list keeps "Math" with its trailing blank cut.
        if (category.isEmpty() || folded.contains(FoldedText(category)))
            continue;
        categories << category;
        folded << FoldedText(category);
    }
    return categories;
}

QString FoldedText(const QString& text)
{
    return TrimTrailingSpaces(text).toUpper();
}
