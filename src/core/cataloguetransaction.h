#pragma once

#include "core/fileioobj.h"
#include "core/status.h"

#include <QObject>
#include <vector>

class AppContext;

// Tells listeners that a category's catalogue changed. Windows connect to
// `changed` instead of being refreshed by whoever changed the catalogue.
class CatalogueNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed(Category category);
};

// The one way the catalogue changes. The document is written first (by the
// caller, before the transaction is opened); the entries are changed here;
// `Commit` writes the master file and emits one `changed(category)`. A
// transaction that is not committed puts the catalogue back as it found it,
// so an early return after a failed document write catalogues nothing.
class CatalogueTransaction
{
public:
    CatalogueTransaction(AppContext& context, Category category);
    ~CatalogueTransaction();
    CatalogueTransaction(const CatalogueTransaction&) = delete;
    CatalogueTransaction& operator=(const CatalogueTransaction&) = delete;

    // Positions are 1-based, as in FileIoObj. Paths of documents inside the
    // data folder are stored relative to it.
    int Add(const CatalogueEntry& entry);
    void Set(int index, const CatalogueEntry& entry);
    void Remove(int index);

    // Writes the master file (unless nothing changed) and notifies. The
    // entries stay changed in memory even when the master file could not be
    // written; the status says why, and the caller tells the user.
    Status Commit();

private:
    struct StoredEntry
    {
        QString fileName, name, category; // as stored in the master document
    };
    void Remember();
    void RollBack();

    AppContext& m_context;
    Category m_category;
    // The category's entries as they were, taken before the first change.
    std::vector<StoredEntry> m_before;
    QString m_countBefore;
    bool m_countExisted = false;
    bool m_changed = false;
    bool m_committed = false;
};
