#pragma once

#include <QString>

class ClassEditSession;

// Saving the class open in the gradebook editor: blank names filled, a
// first save given a free file name ("NAME.CSF", "NAME1.CSF", ... in the
// GBOOKS folder), the file written whole (the old one is replaced only by a
// complete new one), a new class's name made unique among the catalogued
// classes, then the catalogue entry and the posting to the server.
namespace ClassSaving {

// How the save was asked for: a user save may post the class to the server.
enum class Kind { User, Quiet };

// True when the class was written and catalogued. A failed write tells the
// teacher, leaves the class modified and catalogues nothing.
bool Save(ClassEditSession& session, Kind kind = Kind::User);
// Saves under a file the teacher chose ("Save As"); refuses the reserved
// names.
bool SaveAs(ClassEditSession& session, const QString& path);

// "UNNAMED_GBOOK" and "ASAVEGBK.GBK" are the editor's own; no class is
// saved under them.
bool IsReservedFileName(const QString& path);

} // namespace ClassSaving
