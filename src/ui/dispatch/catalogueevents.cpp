/*
 * Keeps one change notifier per context and writes the master file before notifying, so listeners
 * run after the write.
 */
#include "ui/dispatch/catalogueevents.h"

#include "core/appcontext.h"
#include "core/inidocument.h"

#include <QFile>
#include <QFileInfo>

namespace {
const StateKey<CatalogueNotifier> kCatalogueEvents{"catalogue changes"};
} // namespace

CatalogueNotifier& CatalogueEvents(AppContext& context)
{
    return context.State(kCatalogueEvents);
}

void NotifyCatalogueChanged(AppContext& context, Category category)
{
    SaveMasterFile(context);
    emit CatalogueEvents(context).changed(category);
}

bool SaveMasterFile(AppContext& context)
{
    // A missing master counts as success. Otherwise the bytes are compared with the file, so
    // unchanged content is not rewritten, while a missing or empty file is written.
    if (!context.HasMaster())
        return true;
    TMemIniFile2& master = context.Master();
    // Nothing changed since it was read or written: the file holds it.
    if (!master.IsModified() && QFileInfo(master.FileName()).size() > 0)
        return true;
    QFile current(master.FileName());
    if (current.open(QIODevice::ReadOnly) && current.size() > 0) {
        const QByteArray onDisk = current.readAll();
        current.close();
        if (onDisk == master.ToBytes())
            return true;
    }
    return master.WriteToFile();
}
