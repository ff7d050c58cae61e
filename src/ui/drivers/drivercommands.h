#pragma once

#include "drivers/driverfile.h"

#include <QString>
#include <functional>
#include <optional>

class AppContext;
class QWidget;

// The side bar's "Import", "Export" and "Edit Import/Export Drivers", and
// the gradebook editor's "Import Data from Classes", registered with the
// dispatch.
void RegisterDrivers(AppContext& context, QWidget* owner);

// Chooses a driver (or starts a new one) and opens the setup dialog on it.
void EditDriver(AppContext& context, QWidget* parent);

// A driver and the class file it runs on.
struct DriverAndClass
{
    Driver driver;
    QString classPath;
};
// Chooses a driver for the direction and the class (an import may make a
// new class first); nothing when the teacher cancels.
std::optional<DriverAndClass> SelectDriverAndClass(AppContext& context, DriverDirection direction,
                                                   QWidget* parent);

// The file an import reads or an export writes; empty when cancelled.
using DataFileChooser = std::function<QString(QWidget* parent, DriverDirection direction)>;
void SetDataFileChooser(DataFileChooser chooser);

// The whole commands; true when a run succeeded.
bool ImportWithDriver(AppContext& context, QWidget* parent);
bool ExportWithDriver(AppContext& context, QWidget* parent);
