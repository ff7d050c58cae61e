/*
 * Keeps one category's catalogue in the master document: a count key "NT" in the section named
 * after the category plus "s", and one section per entry, the name plus its 1-based position,
 * holding keys FN, N and C. Values are escaped on writing and unescaped on reading, and file paths
 * inside the data folder are stored relative to it and resolved back to full paths on reading.
 * Entries stay contiguous: AddEntry appends after the count, and DeleteEntry shifts the later
 * entries down and lowers the count. PickClass builds on the gradebook catalogue to let the user
 * choose a class through the prompter.
 */
#include "core/fileioobj.h"

#include "core/appcontext.h"
#include "core/documentfiles.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "core/textutil.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Both tables are indexed by the Category value, so their order must follow the enumeration.
const char* const kNames[kCategoryCount] = {"TEST", "GBOOKS", "REPORTS", "DRIVERS", "LESSONS"};
const char* const kExtensions[kCategoryCount] = {".TST", ".CSF", ".RPT", ".IO", ".LSN"};

} // namespace

QString CategoryName(Category category)
{
    return QString::fromLatin1(kNames[int(category)]);
}

QString CategoryExtension(Category category)
{
    return QString::fromLatin1(kExtensions[int(category)]);
}

FileIoObj::FileIoObj(AppContext& context, const QString& name) : m_context(context), m_name(name) {}

void FileIoObj::Open()
{
    // Creates the category folder and any missing parent folders.
    QDir().mkpath(Folder());
}

QString FileIoObj::Folder() const
{
    return JoinPath(m_context.DataFolder(), m_name);
}

QString FileIoObj::CountSection() const
{
    return m_name + QLatin1Char('s');
}

QString FileIoObj::EntrySection(int index) const
{
    // Built in place: the catalogue asks for thousands of these at start-up.
    char digits[12];
    // snprintf returns the number of characters written; 12 bytes hold any 32-bit int with its
    // sign and terminator.
    const int length = std::snprintf(digits, sizeof digits, "%d", index);
    QString section;
    section.reserve(m_name.size() + length);
    section += m_name;
    section += QLatin1String(digits, length);
    return section;
}

int FileIoObj::Count() const
{
    // A negative stored count reads as 0, so a loop from 1 to Count never runs on it.
    return std::max(
        0, ToIntLoose(ReadEscaped(m_context.Master(), CountSection(), QStringLiteral("NT"), QString())));
}

void FileIoObj::WriteCount(int count)
{
    WriteEscaped(m_context.Master(), CountSection(), QStringLiteral("NT"), QString::number(count));
}

CatalogueEntry FileIoObj::GetEntry(int index) const
{
    // One pass over the entry's section; the first line of a key wins, as
    // in every lookup of the store.
    CatalogueEntry entry;
    bool haveFile = false, haveName = false, haveCategory = false;
    m_context.Master().ForEachEntry(EntrySection(index), [&](QStringView key, QStringView value) {
        // Keys are matched case-insensitively by hand, and each flag keeps the first line of a
        // key, the same rule every lookup of the store follows.
        if (key.size() == 2 && !haveFile && (key[0] == u'F' || key[0] == u'f') &&
            (key[1] == u'N' || key[1] == u'n')) {
            // The stored path is unescaped first and then resolved, so callers always see a full
            // path.
            entry.fileName = ResolvedPath(UnescapeLineBreaks(value.toString()));
            haveFile = true;
        } else if (key.size() == 1 && !haveName && (key[0] == u'N' || key[0] == u'n')) {
            entry.name = UnescapeLineBreaks(value.toString());
            haveName = true;
        } else if (key.size() == 1 && !haveCategory && (key[0] == u'C' || key[0] == u'c')) {
            entry.category = UnescapeLineBreaks(value.toString());
            haveCategory = true;
        }
    });
    return entry;
}

void FileIoObj::SetEntry(int index, const CatalogueEntry& entry)
{
    TMemIniFile2& master = m_context.Master();
    const QString section = EntrySection(index);
    // Paths inside the data folder are written relative to it, so the catalogue still resolves
    // after the folder moves.
    WriteEscaped(master, section, QStringLiteral("FN"), StoredPath(entry.fileName));
    WriteEscaped(master, section, QStringLiteral("N"), entry.name);
    WriteEscaped(master, section, QStringLiteral("C"), entry.category);
}

QString FileIoObj::StoredPath(const QString& path) const
{
    if (path.isEmpty() || !IsInsideDataFolder(m_context, path))
        return path;
    // With data folder "/d/", "/d/TEST/A.TST" is stored as "TEST/A.TST"; a path outside the folder
    // is stored unchanged.
    return QDir(m_context.DataFolder()).relativeFilePath(QDir::cleanPath(NormalizeSeparators(path)));
}

QString FileIoObj::ResolvedPath(const QString& stored) const
{
    const QString path = NormalizeSeparators(stored);
    if (path.isEmpty())
        return stored;
    // A relative path is joined to this data folder.
    if (!IsAbsoluteStoredPath(path))
        return JoinPath(m_context.DataFolder(), path);
    if (IsInsideDataFolder(m_context, path))
        return stored;
    // A full path into another data folder: the same category folder and
    // name inside this one wins when it is there.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/old/TEST/A.TST" splits into parts ending "TEST", "A.TST"; if "TEST/A.TST" is a file in
    // this data folder, that path is returned instead.
    if (parts.size() >= 2) {
        const QString inside =
            JoinPath(JoinPath(m_context.DataFolder(), parts.at(parts.size() - 2)), parts.last());
        if (QFileInfo(inside).isFile())
            return inside;
    }
    return stored;
}

int FileIoObj::AddEntry(const CatalogueEntry& entry)
{
    // With 3 entries the new one gets index 4; the count is raised before the entry section is
    // written.
    const int index = Count() + 1;
    WriteCount(index);
    SetEntry(index, entry);
    return index;
}

void FileIoObj::DeleteEntry(int index)
{
    const int count = Count();
    // A position outside 1 to Count is ignored.
    if (index < 1 || index > count)
        return;
    // With 4 entries, deleting 2 copies 3 into 2 and 4 into 3, then sets the count to 3; section 4
    // stays in the document but lies beyond the count.
    for (int k = index; k < count; ++k)
        SetEntry(k, GetEntry(k + 1));
    WriteCount(count - 1);
}

int FileIoObj::FindByFile(const QString& path) const
{
    // Stored paths may use either separator, and be relative.
    const QString wanted = QDir::cleanPath(NormalizeSeparators(path));
    const int count = Count();
    const TMemIniFile2& master = m_context.Master();
    for (int i = 1; i <= count; ++i) {
        const QString stored = ReadEscaped(master, EntrySection(i), QStringLiteral("FN"), QString());
        const QString resolved = QDir::cleanPath(NormalizeSeparators(ResolvedPath(stored)));
        if (resolved.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int FileIoObj::FindByName(const QString& name) const
{
    // Trailing spaces are dropped and case is ignored; the first match wins and -1 means none.
    const QString wanted = TrimTrailingSpaces(name);
    const int count = Count();
    const TMemIniFile2& master = m_context.Master();
    for (int i = 1; i <= count; ++i) {
        const QString stored =
            TrimTrailingSpaces(ReadEscaped(master, EntrySection(i), QStringLiteral("N"), QString()));
        if (stored.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void FileIoObj::MakeUniqueFileName(QString& fileName, const QString& name, const QString& placeholder,
                                   const QString& extension) const
{
    // Only the placeholder name is replaced; any other file name is left as it is.
    if (fileName != placeholder)
        return;
    QString folder = Folder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    QString base;
    // From the first 15 characters, upper-cased: letters are kept, digits 1 to 9 only once the
    // base has two characters, everything else is dropped. "My Test 2" gives "MYTEST2".
    const QString upper = name.toUpper().left(15);
    for (const QChar c : upper) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            base += c;
        else if (c >= QLatin1Char('1') && c <= QLatin1Char('9') && base.size() >= 2)
            base += c;
    }
    if (base.isEmpty())
        base = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;

    // Past the first 401 candidates the count simply goes on: a name in use
    // is never handed out.
    for (qint64 n = 0;; ++n) {
        // The first candidate has no number, then 1, 2, ... follow: "MYTEST2.TST", "MYTEST21.TST";
        // a name already catalogued or present on disk is skipped.
        const QString candidate = folder + base + (n == 0 ? QString() : QString::number(n)) + extension;
        if (FindByFile(candidate) < 0 && !QFileInfo::exists(candidate)) {
            fileName = candidate;
            return;
        }
    }
}

PickClassResult PickClass(AppContext& context, bool allowNew)
{
    PickClassResult result;
    FileIoObj& books = context.Catalogue(Category::Gbooks);
    const int count = books.Count();
    // With no classes the user is told, and the result is returned as it was built.
    if (count <= 0) {
        context.GetPrompter().Inform(
            QStringLiteral("There are currently no classes.  Please select GradeBook to create one first."));
        return result;
    }
    QStringList names;
    names.reserve(count);
    for (int i = 1; i <= count; ++i)
        names << books.GetEntry(i).name;
    const Prompter::FileChoice choice =
        context.GetPrompter().ChooseFile(QStringLiteral("Select Class"), names, allowNew);
    switch (choice.kind) {
    case Prompter::FileChoice::Kind::Cancelled:
        return result;
    case Prompter::FileChoice::Kind::NewFile:
        // A new class counts as chosen only when new ones are allowed; index and names stay unset.
        result.chosen = allowNew;
        return result;
    case Prompter::FileChoice::Kind::Chosen:
        break;
    }
    // A position outside the catalogue is treated like a cancel.
    if (choice.index < 1 || choice.index > count)
        return result;
    const CatalogueEntry entry = books.GetEntry(choice.index);
    // The entry's file name is already resolved by GetEntry, so this checks the real path.
    if (!FileExists(entry.fileName)) {
        context.GetPrompter().Inform(QStringLiteral("Could not load class file [") + entry.fileName +
                                     QLatin1Char(']'));
        return result;
    }
    result.chosen = true;
    result.index = choice.index;
    result.fileName = entry.fileName;
    result.name = entry.name;
    result.category = entry.category;
    return result;
}
