#pragma once

#include <QToolBox>

#include <functional>

class QAbstractButton;

// The main window's side bar: folders of commands. The whole bar is one
// stop of the Tab key; the arrow keys move between its folder headers and
// the commands of the open folder, and Enter or Space runs the one with
// the focus.
class MainSideBar : public QToolBox
{
    Q_OBJECT
public:
    struct Item
    {
        QString text; // with its mnemonic
        QString toolTip;
        std::function<void()> action;
    };

    explicit MainSideBar(QWidget* parent = nullptr);

    void AddFolder(const QString& title, const QString& toolTip, const QList<Item>& items);
    // The folder headers and the commands of the open folder, top to bottom.
    QList<QAbstractButton*> FocusChain() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only `current` takes the Tab key's focus.
    void SetTabStop(QAbstractButton* current);
};
