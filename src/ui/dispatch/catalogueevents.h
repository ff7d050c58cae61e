#pragma once

#include "core/cataloguetransaction.h"

class AppContext;

// The catalogue's change notifications of a context: windows that list
// documents connect to `changed(category)` and refill themselves.
CatalogueNotifier& CatalogueEvents(AppContext& context);

// After a change of a category's catalogue: writes the master file, then
// tells every listener.
void NotifyCatalogueChanged(AppContext& context, Category category);

// Writes the master file when it changed; false when the write failed.
bool SaveMasterFile(AppContext& context);
