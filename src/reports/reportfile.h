#pragma once

#include "core/status.h"
#include "reports/reportobject.h"

class TMemIniFile2;

// The report file (".RPT"): section "RHEAD" with the object count, the page
// loop and the report term, then one section "RHEAD<n>" per object, 0 being
// the page object. One table of keys serves reading and writing.

// Reads a report from an open store; missing keys take their defaults
// (`today` for a lesson object's days). A chart type that is not a whole
// number is reported as a read error; the rest of the report is read.
Status ReadReport(const TMemIniFile2& store, const QString& today, ReportType& report);
// Writes every key of the report into the store (meant to be empty).
void WriteReport(const ReportType& report, TMemIniFile2& store);

// Bounds for counts read from a file.
namespace ReportLimits {
constexpr int kObjects = 10000;
constexpr int kColumns = 1000;
constexpr int kCodes = 256;
} // namespace ReportLimits
