#include "ui/main/masterfile.h"

#include "core/appcontext.h"
#include "core/inidocument.h"

#include <QFile>
#include <QFileInfo>

bool WriteMasterFile(AppContext& context)
{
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
