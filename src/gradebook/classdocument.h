#pragma once

#include "core/status.h"
#include "gradebook/classtype.h"

#include <QString>

class AppContext;

// One gradebook and its class file: the document owns its path, its class
// and a copy of what was last read or written, and loads and saves
// itself. Errors come back as values; nothing here talks to the user.
class ClassDocument
{
public:
    explicit ClassDocument(QString path = QString());

    const QString& Path() const { return m_path; }
    // A class saved under a new name (its first save, "Save As") writes to
    // the new path from then on.
    void SetPath(const QString& path) { m_path = path; }
    classtype& Class() { return m_class; }
    const classtype& Class() const { return m_class; }

    // A new class with its defaults (and a fresh ID); it counts as unchanged.
    void New(AppContext& context);
    // Reads the class from the path. On failure the document keeps what it
    // held.
    Status Load(AppContext& context);
    // Writes the class file whole, then the settings; a class without an ID
    // gets one first. The document is unchanged afterwards only when both
    // were written.
    Status Save(AppContext& context);

    // True when a change marked the class, or when what would be written
    // differs from what was last loaded or saved (a change nobody marked).
    bool IsModified() const;

private:
    void TakeSnapshot();

    QString m_path;
    classtype m_class;
    // The class as last read or written. A copy shares its texts with the
    // class until either changes, so taking one costs far less than
    // writing the class out; the two are compared as written only when
    // asked.
    classtype m_snapshot;
};
