#pragma once

#include <QString>

class KeySink;
class TMemIniFile2;
class classtype;

// The keys of the class file, in the order of its grammar, read and written
// by one table (classkeys.cpp).

// What a missing key defaults to that depends on the running program.
struct ClassReadDefaults
{
    QString firstScale; // the first grade scale's name, empty without scales
    QString today;      // "mm-dd-yyyy"
};

// Every key of the class, verbatim values without line breaks.
void WriteClassKeys(const classtype& doc, KeySink& sink);
// Fills `doc` (fresh) from the store, as the file says, before any
// normalisation. With `brief` only the header up to HDNOC and the student
// field names. Counts read are bounded; a damaged file gives the rest.
void ReadClassKeys(classtype& doc, const TMemIniFile2& store, bool brief, const ClassReadDefaults& defaults);
