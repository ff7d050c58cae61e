#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <climits>
#include <map>
#include <memory>
#include <vector>

class TMemIniFile2;
class TextFormWriter;

// The two directions the class key table (classkeys.cpp) is walked in. The
// table names every key once, as a stem and an optional decimal index
// ("ES" + 12); a writer turns each key into a line, a reader finds the
// key's value among the entries of the section it read in one pass.

struct ClassKey
{
    QStringView stem;
    int index = -1; // -1: the key is the stem alone
};

// Where written keys go: a store or the class text form.
class KeySink
{
public:
    virtual ~KeySink() = default;
    virtual void Put(const QString& section, ClassKey key, const QString& value) = 0;
};

// Fills a store. An empty store is built from one text in a single pass,
// which keeps saving a school-wide class fast; a store that already holds
// something gets its keys one by one.
class StoreSink : public KeySink
{
public:
    explicit StoreSink(TMemIniFile2& store);
    void Put(const QString& section, ClassKey key, const QString& value) override;
    void Finish();

private:
    struct Section
    {
        QString name;
        QString body;
    };
    TMemIniFile2& m_store;
    bool m_direct;
    std::vector<Section> m_sections;
    QHash<QString, int> m_index;
    int m_last = -1;
};

class TextSink : public KeySink
{
public:
    TextSink();
    ~TextSink() override;
    void Put(const QString& section, ClassKey key, const QString& value) override;
    const QString& Text() const;

private:
    std::unique_ptr<TextFormWriter> m_writer;
};

// The values of one section, gathered in a single pass over its entries and
// filed by stem and index. The first of equal keys wins, as in the store;
// stems compare ignoring case, as the store compares keys. A key whose
// digits have a leading zero ("ES01") is a name of its own.
class SectionEntries
{
public:
    void Load(const TMemIniFile2& store, const QString& section);
    // Null when the section has no such key.
    const QString* Find(ClassKey key) const;
    qsizetype EntryCount() const { return m_entries; }

private:
    struct Stem
    {
        QString name;
        QString plain;
        bool hasPlain = false;
        std::vector<QString> values;
        std::vector<bool> seen;
        std::map<int, QString> far; // indexes far beyond the section's size
    };
    Stem* FindStem(QStringView name) const;
    void Add(QStringView key, QStringView value);
    QString Text(QStringView value);

    mutable std::vector<Stem> m_stems;
    QHash<QString, int> m_stemIndex; // case-folded stem -> position
    mutable size_t m_lastStem = 0;
    qsizetype m_entries = 0;
    // Short values met before ("87", "2", "A"), shared instead of copied: a
    // school-wide class holds a million scores of a few hundred texts.
    std::vector<QString> m_recent;
};

// Writes every key it is shown.
class ClassKeyWriter
{
public:
    static constexpr bool kReading = false;
    explicit ClassKeyWriter(KeySink& sink) : m_sink(sink) {}

    void Section(const QString& name) { m_section = name; }
    void StudentSection(const QString& name) { m_section = name; }
    qint64 Room() const { return INT_MAX; }
    qint64 SectionsRoom() const { return INT_MAX; }

    // Verbatim text loses its line breaks: a value cannot forge a key.
    void Text(ClassKey key, const QString& value, const QString& def = QString());
    void Date(ClassKey key, const QString& value, const QString& def);
    void Escaped(ClassKey key, const QString& value, const QString& def = QString());
    void Note(ClassKey key, const QString& value) { Escaped(key, value); }
    void Flag(ClassKey key, bool value, bool def);
    void Int(ClassKey key, int value, int def);
    void StrictInt(ClassKey key, int value, int def) { Int(key, value, def); }
    void Float(ClassKey key, double value, double def);
    int Count(ClassKey key, int value, int def, qint64 limit);
    // One letter per day ("A" + code), in chunks of 50 per key.
    void Attendance(QStringView stem, const std::vector<quint8>& days, int dayCount);

private:
    KeySink& m_sink;
    QString m_section;
    QString m_letters;
};

// Reads every key it is shown into the value given, or the default when the
// section has no such key. Whole numbers and decimals are read loosely (stray
// characters ignored, unreadable is 0); flags as the store reads them.
class ClassKeyReader
{
public:
    static constexpr bool kReading = true;
    explicit ClassKeyReader(const TMemIniFile2& store) : m_store(store) {}

    void Section(const QString& name);
    void StudentSection(const QString& name);
    // A count beyond the entries of the section (with room for a file that
    // leaves keys out) is damage; reading it would only fill defaults.
    qint64 Room() const;
    qint64 SectionsRoom() const;
    bool Has(ClassKey key) const { return m_current->Find(key) != nullptr; }

    void Text(ClassKey key, QString& value, const QString& def = QString());
    // A text that is no date "mm-dd-yyyy" takes the default.
    void Date(ClassKey key, QString& value, const QString& def);
    void Escaped(ClassKey key, QString& value, const QString& def = QString());
    // Unescaped twice, which leaves text without the marker unchanged.
    void Note(ClassKey key, QString& value);
    void Flag(ClassKey key, bool& value, bool def);
    void Int(ClassKey key, int& value, int def);
    // A decimal integer and nothing else, or the default.
    void StrictInt(ClassKey key, int& value, int def);
    void Float(ClassKey key, double& value, double def);
    // Negative reads as 0, and never more than `limit`.
    int Count(ClassKey key, int value, int def, qint64 limit);
    // A day whose letter is missing reads as code 0; so does a letter below
    // "A" or more than 255 above it.
    void Attendance(QStringView stem, std::vector<quint8>& days, int dayCount);

private:
    const TMemIniFile2& m_store;
    std::vector<std::pair<QString, std::unique_ptr<SectionEntries>>> m_sections;
    SectionEntries m_student;
    const SectionEntries* m_current = nullptr;
};
