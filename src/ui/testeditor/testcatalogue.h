#pragma once

#include "core/fileioobj.h"

#include <QString>
#include <QStringList>
#include <vector>

class AppContext;

// The test catalogue as the test editor's dialogs read it.

// Every entry, in catalogue order.
std::vector<CatalogueEntry> TestCatalogueEntries(AppContext& context);
// Each distinct non-empty category text in order of first appearance;
// texts that differ only in case or trailing blanks are one, spelled as the
// first one without its trailing blanks.
QStringList TestCatalogueCategories(AppContext& context);
// How names and categories are compared: upper case, trailing blanks cut.
QString FoldedText(const QString& text);
