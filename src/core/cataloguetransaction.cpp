/*
 * Saves a category's catalogue entries in the master document before its first change and puts
 * them back if the transaction ends without a commit. Add, Set and Remove each call Remember,
 * which takes the snapshot of the count key and every entry section once, and then hand the change
 * to the category's FileIoObj. Commit saves the master file through the context and emits one
 * changed signal. The destructor rolls back only when something changed and Commit never ran.
 */
#include "core/cataloguetransaction.h"

#include "core/appcontext.h"
#include "core/inidocument.h"

namespace {

const QString kFile = QStringLiteral("FN");
const QString kName = QStringLiteral("N");
const QString kCategory = QStringLiteral("C");
const QString kCount = QStringLiteral("NT");

QString CountSection(Category category)
{
    return CategoryName(category) + QLatin1Char('s');
}

QString EntrySection(Category category, int index)
{
    return CategoryName(category) + QString::number(index);
}

} // namespace

CatalogueTransaction::CatalogueTransaction(AppContext& context, Category category)
    : m_context(context), m_category(category)
{
}

CatalogueTransaction::~CatalogueTransaction()
{
    if (m_changed && !m_committed)
        RollBack();
}

void CatalogueTransaction::Remember()
{
    if (m_changed)
        return;
    m_changed = true;
    const TMemIniFile2& master = m_context.Master();
    const QString countSection = CountSection(m_category);
    // Whether the count key exists is kept apart from its value, so a rollback can remove a key
    // that was never there instead of writing it empty.
    m_countExisted = master.KeyExists(countSection, kCount);
    m_countBefore = master.ReadRaw(countSection, kCount, QString());
    const int count = m_context.Catalogue(m_category).Count();
    m_before.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        const QString section = EntrySection(m_category, i);
        // Values are read and later written raw, so they go back byte for byte without passing
        // through the escaping FileIoObj applies.
        m_before.push_back(StoredEntry{master.ReadRaw(section, kFile, QString()),
                                       master.ReadRaw(section, kName, QString()),
                                       master.ReadRaw(section, kCategory, QString())});
    }
}

void CatalogueTransaction::RollBack()
{
    TMemIniFile2& master = m_context.Master();
    const int countNow = m_context.Catalogue(m_category).Count();
    // Sections past the old count were added during the transaction: with 3 entries before and 5
    // now, sections 4 and 5 are removed and 1 to 3 rewritten.
    for (int i = int(m_before.size()) + 1; i <= countNow; ++i)
        master.RemoveSection(EntrySection(m_category, i));
    for (size_t i = 0; i < m_before.size(); ++i) {
        const QString section = EntrySection(m_category, int(i) + 1);
        master.WriteRaw(section, kFile, m_before[i].fileName);
        master.WriteRaw(section, kName, m_before[i].name);
        master.WriteRaw(section, kCategory, m_before[i].category);
    }
    if (m_countExisted)
        master.WriteRaw(CountSection(m_category), kCount, m_countBefore);
    else
        master.RemoveKey(CountSection(m_category), kCount);
}

int CatalogueTransaction::Add(const CatalogueEntry& entry)
{
    Remember();
    return m_context.Catalogue(m_category).AddEntry(entry);
}

void CatalogueTransaction::Set(int index, const CatalogueEntry& entry)
{
    Remember();
    m_context.Catalogue(m_category).SetEntry(index, entry);
}

void CatalogueTransaction::Remove(int index)
{
    Remember();
    m_context.Catalogue(m_category).DeleteEntry(index);
}

Status CatalogueTransaction::Commit()
{
    if (m_committed || !m_changed)
        return Status::Success();
    // Marked before the save, so a failed save still counts as committed and the destructor does
    // not roll back the entries in memory.
    m_committed = true;
    Status status = m_context.SaveMaster();
    emit m_context.CatalogueEvents().changed(m_category);
    return status;
}
