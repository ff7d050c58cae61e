#pragma once

#include "ui/grid/gridtablemodel.h"

#include <QStringList>

class ClassEditSession;

// A grid of the open class's items (terms, categories) under one heading
// row, read straight from the class; the views catch up after every edit.
// Row k (1-based) is item k; the heading row is not editable.
class HeadedListModel : public GridTableModel
{
    Q_OBJECT
public:
    HeadedListModel(ClassEditSession& session, QStringList headings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    virtual int ItemCount() const = 0;
    // A cell of item (1-based).
    virtual QVariant ItemData(int item, int column, int role) const = 0;
    // An edit of item (1-based); false when nothing changed.
    virtual bool SetItem(int item, int column, const QVariant& value) = 0;

    ClassEditSession& m_session;

private:
    QStringList m_headings;
};
