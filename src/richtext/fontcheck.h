#pragma once

#include <QString>

// True when the system has the font, or fontconfig maps it to a metric twin
// (Times New Roman, Arial and Courier New with the Liberation fonts). Needs
// a running QGuiApplication; false without one.
bool FontInstalled(const QString& name);
