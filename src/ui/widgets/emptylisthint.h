#pragma once

#include <QLabel>

class QAbstractItemView;

// A short text drawn inside a list while the list has no rows: how the
// teacher gets a first entry. It follows the list's rows and size itself.
class EmptyListHint : public QLabel
{
    Q_OBJECT
public:
    EmptyListHint(const QString& text, QAbstractItemView* list);

    // True while the list is empty and the hint has a text.
    bool Shown() const { return !isHidden(); }
    // Shows or hides the hint for the list's current rows.
    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_list;
};
