/*
 * Builds, fills and reads back a cell's editor according to the index's GridRole::EditorKind, and
 * draws struck-out cells by hand. createEditor makes a combo box for Choice, a date edit for Date
 * and the base class's editor for Text. setEditorData and setModelData then tell the editors apart
 * by widget type through qobject_cast, not by asking the role again, so they rely on the widget
 * that createEditor made for that index.
 */
#include "ui/grid/griddelegate.h"

#include "core/dateutil.h"
#include "ui/grid/gridroles.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>

namespace {

// A model that never sets this role gives an invalid QVariant, whose toInt() is 0
// (GridEditor::Text), so such cells get the plain text editor.
GridEditor EditorOf(const QModelIndex& index)
{
    return GridEditor(index.data(GridRole::EditorKind).toInt());
}

} // namespace

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    switch (EditorOf(index)) {
    case GridEditor::Choice: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("gridChoiceEditor"));
        combo->addItems(index.data(GridRole::Choices).toStringList());
        combo->setEditable(index.data(GridRole::ChoicesEditable).toBool());
        // Typed text is never added to the list; it still reaches the model, because setModelData
        // writes currentText().
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case GridEditor::Date: {
        auto* edit = new QDateEdit(parent);
        edit->setObjectName(QStringLiteral("gridDateEditor"));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(ShortDatePatternFourDigitYear());
        return edit;
    }
    case GridEditor::Text:
        break;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    editor->setObjectName(QStringLiteral("gridTextEditor"));
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        const int found = combo->findText(text);
        // When the stored text is not a choice and the combo is not editable, the combo keeps the
        // item that addItems made current, and a commit writes that item back.
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo->isEditable())
            combo->setEditText(text);
        return;
    }
    if (auto* edit = qobject_cast<QDateEdit*>(editor)) {
        const QDate date = index.data(Qt::EditRole).toDate();
        // An empty or unparsable cell opens on today's date instead of the editor's minimum date.
        edit->setDate(date.isValid() ? date : QDate::currentDate());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, edit->date(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // Only struck-out cells skip the style's drawing, so for them no check box or icon is drawn:
    // just the background, the text and the line.
    if (!index.data(GridRole::StruckOut).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->fillRect(opt.rect, selected ? opt.palette.highlight() : QBrush(Qt::white));
    painter->setPen(selected ? opt.palette.highlightedText().color() : QColor(Qt::black));
    painter->setFont(opt.font);
    // The text is inset 3 pixels on each side so it does not touch the grid lines.
    const QRect text = opt.rect.adjusted(3, 0, -3, 0);
    painter->drawText(text, int(opt.displayAlignment), opt.text);
    // The strike line runs through the vertical centre and stops 1 pixel short of each side.
    const int middle = opt.rect.center().y();
    painter->drawLine(opt.rect.left() + 1, middle, opt.rect.right() - 1, middle);
    painter->restore();
}
