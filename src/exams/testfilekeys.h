#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>
#include <vector>

class TMemIniFile2;

// One key of a store section of the test file: a fixed name ("QT"), a name
// with one number ("QRANS_" + v) or with two ("MRA" + v + "_QC" + c + "TA").
// Numbers count from 1 and are bounded: a key whose number is past the bound
// is never read.
struct KeyEntry
{
    int id; // the key's position in its table
    const char* head;
    int maxFirst = 0; // 0: the key has no number
    const char* middle = "";
    int maxSecond = 0; // 0: at most one number
    const char* tail = "";
};

// The keys of one kind of section, as one table that the writer uses to
// spell a key and the reader to recognise one.
class KeyTable
{
public:
    explicit KeyTable(const std::vector<KeyEntry>& keys);

    QString Name(int id, int first = 0, int second = 0) const;

    struct Match
    {
        int id = -1; // -1: not a key of the table
        int first = 0;
        int second = 0;
    };
    // Compares as the store does: ignoring case.
    Match Recognise(QStringView key) const;

    int Size() const { return int(m_keys.size()); }
    const KeyEntry& Entry(int id) const { return m_keys[size_t(id)]; }

private:
    int Find(std::string_view pattern) const;

    std::vector<KeyEntry> m_keys;
    // Upper-case names with "#" standing for each number, by id.
    std::vector<std::string> m_patterns;
    // Open-addressing table of ids + 1, hashed by pattern.
    std::vector<int> m_slots;
};

// The values of one store section, gathered in a single pass over its
// entries: for every key of the table the value of its first entry (the
// store's rule for duplicate keys), or a null view when it is absent. The
// views point into the document and live as long as it is unchanged.
class SectionValues
{
public:
    explicit SectionValues(const KeyTable& table);

    void Gather(const TMemIniFile2& doc, const QString& section);
    QStringView Get(int id, int first = 0, int second = 0) const;

    // Read with the test file's conventions; the default when absent.
    QString Text(int id, const QString& def, int first = 0, int second = 0) const;
    int Int(int id, int def, int first = 0, int second = 0) const;
    double Real(int id, double def, int first = 0, int second = 0) const;
    bool Flag(int id, bool def, int first = 0, int second = 0) const;

private:
    // The same keys come back in every section of a kind: each spelling is
    // recognised once and remembered (up to kRemembered spellings).
    KeyTable::Match Recognise(QStringView key);
    static constexpr size_t kRemembered = 1024;

    struct Remembered
    {
        QString key;
        KeyTable::Match match;
    };

    const KeyTable& m_table;
    std::vector<Remembered> m_remembered;
    std::vector<int> m_rememberedSlots; // positions + 1, hashed by spelling
    // Per key: one slot, or (first - 1) * maxSecond + (second - 1) for
    // numbered keys; grown only as far as entries appear.
    std::vector<std::vector<QStringView>> m_values;
};
