#pragma once

#include <QStyledItemDelegate>

// The cells of a FrozenGrid: plain text, drop-downs (GridRole::Choices),
// date pickers (dates shown with a four-digit year), check boxes (the
// model's check state) and struck-through texts (GridRole::StruckOut).
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
