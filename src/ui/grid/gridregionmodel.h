#pragma once

#include <QAbstractTableModel>
#include <QPointer>

// One rectangle of a source model (its frozen corner, its frozen header rows,
// its frozen columns or its scrolling body) as a table of its own. Every call
// goes straight to the source: nothing is copied, so a repaint asks the
// source only for the cells on screen.
class GridRegionModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridRegionModel(QObject* parent = nullptr);

    void SetSource(QAbstractItemModel* source);
    // Rows [firstRow, endRow) and columns [firstColumn, endColumn) of the
    // source; an end of -1 runs to the source's last row or column.
    void SetRange(int firstRow, int endRow, int firstColumn, int endColumn);
    int FirstRow() const { return m_firstRow; }
    int FirstColumn() const { return m_firstColumn; }

    QModelIndex ToSource(const QModelIndex& index) const;
    // Invalid when the source cell lies outside this region.
    QModelIndex FromSource(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    int SourceRows() const;
    int SourceColumns() const;

    QPointer<QAbstractItemModel> m_source;
    int m_firstRow = 0, m_endRow = -1, m_firstColumn = 0, m_endColumn = -1;
    bool m_resetting = false;
};
