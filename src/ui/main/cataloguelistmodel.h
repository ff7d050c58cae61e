#pragma once

#include "ui/main/cataloguelist.h"

#include <QAbstractListModel>
#include <vector>

// The rows of a document list for a QListView: the view asks only for the
// rows it paints, so thousands of documents list at once.
class CatalogueListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRows(std::vector<CatalogueRow> rows);
    const CatalogueRow* Row(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<CatalogueRow> m_rows;
};
