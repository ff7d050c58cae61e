#pragma once

#include "core/fileioobj.h"

class AppContext;

#include <QString>
#include <QStringList>
#include <vector>

// One row of a document list: the text shown and the catalogue position it
// stands for (1-based).
struct CatalogueRow
{
    int index = -1;
    QString text;
};

// How a document list reads its catalogue.
struct CatalogueListRules
{
    // The filter offers entries with an empty category text too ("Open Test").
    bool offerEmptyCategory = false;
    // Rows show names without trailing blanks and "No Name" for an empty one
    // (the main window); otherwise names as stored.
    bool tidyNames = true;
};

// "All": the filter entry that lists everything.
QString AllCategoriesFilter();

// Every catalogue entry, in order, as FileIoObj::GetEntry reads them (one
// look-up of the entry's section instead of three).
std::vector<CatalogueEntry> ReadCatalogue(AppContext& context, Category category);

// "All", then each distinct category text in order of first appearance.
// Texts that differ only in case or trailing blanks are one entry, spelled
// as the first one without its trailing blanks.
QStringList CatalogueFilterEntries(const std::vector<CatalogueEntry>& entries,
                                   const CatalogueListRules& rules);

// The rows for a filter: every entry with a file name whose category text
// matches the filter without regard to case or trailing blanks (every entry
// for "All" or an empty filter), in catalogue order. No row is left out.
std::vector<CatalogueRow> CatalogueRows(const std::vector<CatalogueEntry>& entries, const QString& filter,
                                        const CatalogueListRules& rules);
