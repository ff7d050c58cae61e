#pragma once

#include "core/status.h"
#include "drivers/drivertype.h"

#include <QString>

class AppContext;
class TMemIniFile2;

// The driver file (".IO" in the DRIVERS folder): section "Driver" holds the
// name, type and message, sections "Driver1" .. "DriverN" the items, the
// default item first. Counts and sizes read from a file are bounded.
void ReadDriver(const TMemIniFile2& store, Driver& driver);
void WriteDriver(const Driver& driver, TMemIniFile2& store);

// One driver and its file: the document owns its path and a snapshot of
// what was last read or written.
class DriverDocument
{
public:
    // The file name of a driver that was never saved.
    static const QString kPlaceholder; // "UNNAMEDDATAFILE"

    DriverDocument();

    const QString& Path() const { return m_path; }
    Driver& Get() { return m_driver; }
    const Driver& Get() const { return m_driver; }
    // The catalogue position of the driver, -1 for a new one.
    int CatalogueIndex() const { return m_index; }

    // Starts a new driver (the placeholder file name, only the default item).
    void New();
    // Reads the driver of catalogue entry `index` (1-based).
    Status Load(AppContext& context, int index);
    // Reads a driver file that is not catalogued (a file a teacher chose).
    Status LoadFile(AppContext& context, const QString& path);
    // Gives a new driver its file name from its name, writes the file, then
    // catalogues it (appended when new, updated in place otherwise).
    Status Save(AppContext& context);

    bool IsModified() const;

private:
    QString Snapshot() const;

    QString m_path;
    int m_index = -1;
    Driver m_driver;
    QString m_snapshot;
};

// The catalogued drivers offered for a direction: their 1-based catalogue
// positions and names.
struct DriverChoice
{
    std::vector<int> indexes;
    QStringList names;
};
DriverChoice OfferedDrivers(AppContext& context, DriverDirection direction);
