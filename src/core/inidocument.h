#pragma once

#include "core/status.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class AppContext;

// The in-memory INI document behind every file of the program.
//
// The document is loaded whole when opened, edited in memory and written
// back whole. Lines split at CR LF, lone CR and lone LF; a NUL ends the text.
// Empty lines and lines starting with ";" are dropped, "[name]" opens a
// section, every other line is kept verbatim as an entry of the section
// opened last. Section names and keys compare case-insensitively; the first
// match wins, but duplicate sections and entries are kept and written back.
class TMemIniFile2
{
public:
    struct OpenOptions
    {
        QString dataFolder;          // relative names resolve against it
        bool createIfMissing = true; // an empty file is created for a missing name
    };

    // An empty document that belongs to no file.
    TMemIniFile2() = default;
    // Opens (and loads) a file. A name without a folder separator resolves
    // against the data folder.
    TMemIniFile2(const QString& fileName, const OpenOptions& options);
    // The same, with the data folder of the running program.
    TMemIniFile2(AppContext& context, const QString& fileName);

    // Whether the file could be read when the document was opened; the
    // caller decides whether the user hears of it (CouldNotAccessMessage).
    const Status& OpenStatus() const { return m_openStatus; }

    TMemIniFile2(const TMemIniFile2&) = default;
    TMemIniFile2& operator=(const TMemIniFile2&) = default;
    TMemIniFile2(TMemIniFile2&&) noexcept = default;
    TMemIniFile2& operator=(TMemIniFile2&&) noexcept = default;

    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    // Parsing and writing the text form (no file involved).
    void LoadFromText(const QString& text);
    void LoadFromBytes(const QByteArray& bytes);
    QString ToText() const;
    QByteArray ToBytes() const;

    QString ReadRaw(const QString& section, const QString& key, const QString& defaultValue) const;
    // Sets the raw value, creating the section and key when missing. A line
    // break in the key, value or section name becomes a blank: a value can
    // never forge another key or section.
    void WriteRaw(const QString& section, const QString& key, const QString& value);
    bool ReadFlag(const QString& section, const QString& key, bool defaultValue) const;
    void WriteFlag(const QString& section, const QString& key, bool value);
    // The store's own integer reader (decimal or 0x hex), else the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

    bool SectionExists(const QString& section) const;
    bool KeyExists(const QString& section, const QString& key) const;
    QStringList ListKeys(const QString& section) const;
    QStringList ListSections() const;
    QStringList ListEntries(const QString& section) const;
    // Calls visit(key, value) for every entry of the section that has a key,
    // in order, without copying: the views are valid during the call only.
    // Duplicate keys are all visited; a reader that wants the store's rule
    // takes the first.
    void ForEachEntry(const QString& section,
                      const std::function<void(QStringView key, QStringView value)>& visit) const;
    void RemoveSection(const QString& section);
    void RemoveKey(const QString& section, const QString& key);
    void Clear();

    // Replaces the file with the whole document. On failure the file keeps
    // its previous content and the status carries the system's reason.
    Status WriteToFile();
    // Writes the document and then releases its content. When the write
    // failed the content stays, so nothing unsaved is dropped.
    Status SaveAndFree();

    // True once the document was changed in memory after it was loaded or
    // last written (writing a value it already held counts as a change).
    bool IsModified() const { return m_modified; }

    // Write the file readable by its owner only (it holds secrets).
    void SetOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }

    int SectionCount() const { return int(m_sections.size()); }

private:
    // A line lives in the loaded text (start >= 0) or, once written, in the
    // document's own strings (start < 0: slot -start-1). Loading a large file
    // therefore allocates per section, not per line.
    struct Line
    {
        qsizetype start;
        qsizetype length;
    };
    struct Section
    {
        QString name;
        std::vector<Line> lines;
        // Open-addressing table of line positions + 1, hashed by folded key.
        mutable std::vector<qint32> table;
        mutable bool indexed = false;
    };

    qsizetype TextLength() const;
    QStringView LineView(const Line& line) const;
    QStringView KeyView(const Line& line) const;
    void SetLine(Line& line, const QString& text);
    Line NewLine(const QString& text);
    const Section* FindSection(QStringView name) const;
    Section* FindSection(QStringView name);
    qsizetype FindLine(const Section& section, QStringView key) const;
    void IndexSection(const Section& section) const;
    void IndexSections() const;
    // Puts a section position into the table unless an earlier section has
    // the same name.
    void InsertSection(qsizetype position) const;
    Section& AddSection(const QString& name);

    QString m_fileName;
    Status m_openStatus;
    bool m_ownerOnly = false;
    bool m_modified = false;
    QString m_text;               // the text as loaded
    std::vector<QString> m_owned; // lines written since
    std::vector<Section> m_sections;
    // Open-addressing table of section positions + 1, hashed by folded name.
    mutable std::vector<qint32> m_sectionTable;
    mutable bool m_sectionsIndexed = false;
};

// Multi-line text in one value: CR LF is stored as the marker "~!~@!a1~".
// A lone CR or LF is stored the same way, so it reads back as CR LF.
QString EscapeLineBreaks(const QString& text);
QString UnescapeLineBreaks(const QString& text);
QString ReadEscaped(const TMemIniFile2& doc, const QString& section, const QString& key,
                    const QString& defaultValue);
void WriteEscaped(TMemIniFile2& doc, const QString& section, const QString& key, const QString& text);
