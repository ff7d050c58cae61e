#pragma once

#include <QString>

class AppContext;

// The five document categories, each with its folder of the same name.
enum class Category { Test = 0, Gbooks, Reports, Drivers, Lessons };
constexpr int kCategoryCount = 5;

// "TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS".
QString CategoryName(Category category);
// ".TST", ".CSF", ".RPT", ".IO", ".LSN".
QString CategoryExtension(Category category);

// One entry of a category's catalogue.
struct CatalogueEntry
{
    QString fileName; // FN: full path of the document (stored relative to the data folder when inside it)
    QString name;     // N: display name
    QString category; // C: the teacher's own category text
};

// The handle on one category's catalogue, kept in the master document as
// section <X>s (key NT: the count) and sections <X>1 .. <X>n (FN, N, C).
// Positions are 1-based; -1 means not found. Entries change only through a
// CatalogueTransaction, which writes the master file and notifies.
class FileIoObj
{
public:
    FileIoObj(AppContext& context, const QString& name);

    // Sets up the handle and creates the category folder when missing.
    void Open();
    const QString& Name() const { return m_name; }
    // Data folder + category name.
    QString Folder() const;

    int Count() const;
    // The entry with its file as a full path. A stored relative path is taken
    // inside the data folder. A stored full path that points outside it (a
    // copied or moved data folder) is taken inside it instead when the same
    // category folder there holds a file of that name, so a copy never
    // works on the original's documents.
    CatalogueEntry GetEntry(int index) const;
    int FindByFile(const QString& path) const;
    int FindByName(const QString& name) const;

    // When fileName equals the placeholder exactly, replaces it with the
    // first free name in the category folder derived from `name`.
    void MakeUniqueFileName(QString& fileName, const QString& name, const QString& placeholder,
                            const QString& extension) const;

private:
    friend class CatalogueTransaction;
    void SetEntry(int index, const CatalogueEntry& entry);
    // Returns the new entry's position.
    int AddEntry(const CatalogueEntry& entry);
    void DeleteEntry(int index);
    // The path as stored: relative to the data folder when inside it.
    QString StoredPath(const QString& path) const;
    QString ResolvedPath(const QString& stored) const;

    QString CountSection() const;
    QString EntrySection(int index) const;
    void WriteCount(int count);

    AppContext& m_context;
    QString m_name;
};

// The class picker: the gradebook catalogue in a "Select File" list.
struct PickClassResult
{
    bool chosen = false;
    int index = -1; // -1 with chosen: "New File. . ." was picked
    QString fileName;
    QString name;
    QString category;
};
PickClassResult PickClass(AppContext& context, bool allowNew);
