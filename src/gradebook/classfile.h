#pragma once

#include <QString>

class AppContext;
class TMemIniFile2;
class classtype;

// The class file (".CSF") and the class text form that server messages
// carry. Files are read and written only through TMemIniFile2.

// Fills `doc` with the defaults of a new class, normalised and recomputed.
void NewClass(classtype& doc, AppContext& context);

// Reads a class from an open store. With `brief` only the header (up to
// HDNOC) and the student field names are read, for listing classes quickly;
// otherwise everything is read, normalised and recomputed. Counts read from
// the file are bounded; a damaged file gives the rest of its data.
void LoadClass(classtype& doc, const TMemIniFile2& store, bool brief, AppContext& context);

// Writes every key of the class into the store (meant to be empty).
void WriteClass(const classtype& doc, TMemIniFile2& store);
// WriteClass, then the settings and grade scales into the master file, which
// is written to disk. False when the master file could not be written.
bool SaveClass(const classtype& doc, TMemIniFile2& store, AppContext& context);

// The class text form followed by the grade-scale text form.
QString ClassToText(const classtype& doc, AppContext& context);
// A store holding what a class text form holds; the sections it repeats
// are merged, so LoadClass reads it like a class file.
TMemIniFile2 ClassTextToStore(const QString& text);
// A retrieved class replaces the program's grade scales with its own; one
// without scale sections keeps the local scales. True when replaced.
bool AdoptScalesFromClassStore(const TMemIniFile2& store, AppContext& context);

// A fresh class ID (see the settings' gradebook counter); saves the settings.
int NewClassId(AppContext& context);
