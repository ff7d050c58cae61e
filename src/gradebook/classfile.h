#pragma once

#include "core/status.h"

#include <QString>

class AppContext;
class TMemIniFile2;
class classtype;

// The class file (".CSF") and the class text form that server messages
// carry. Files are read and written only through TMemIniFile2. Reading a
// class never writes anything: not the class file, not the master file.

// Fills `doc` with the defaults of a new class, normalised and recomputed;
// the class gets a fresh ID (which saves the settings).
void NewClass(classtype& doc, AppContext& context);

// Reads a class from an open store. With `brief` only the header (up to
// HDNOC) and the student field names are read, for listing classes quickly;
// otherwise everything is read, normalised and recomputed. Counts read from
// the file are bounded; a damaged file gives the rest of its data. A class
// without an ID keeps -1 until it is saved.
void LoadClass(classtype& doc, const TMemIniFile2& store, bool brief, AppContext& context);
// The same from the file at `path` (a bare name is in the data folder). A
// file that does not exist or cannot be read is an error, and `doc` is left
// as it was.
Status LoadClass(classtype& doc, const QString& path, bool brief, AppContext& context);

// Writes every key of the class into the store (meant to be empty).
void WriteClass(const classtype& doc, TMemIniFile2& store);
// Gives a class without an ID one (and its students their IDs and web
// passwords), WriteClass, then the settings and grade scales into the master
// file, which is written to disk.
Status SaveClass(classtype& doc, TMemIniFile2& store, AppContext& context);
// The same, writing the class file at `path` whole (it is replaced only once
// the new content is complete); the settings are saved after it.
Status SaveClass(classtype& doc, const QString& path, AppContext& context);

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
