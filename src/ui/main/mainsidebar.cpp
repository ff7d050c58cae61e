/*
 * Makes a QToolBox work from the keyboard with at most one button taking the Tab focus at a time.
 * AddFolder builds each folder's flat command buttons and installs the bar as event filter on them
 * and on the toolbox's header buttons. FocusChain lists the headers with the open folder's
 * commands slotted after its header. SetTabStop gives StrongFocus to one button and ClickFocus to
 * every other. The filter moves the tab stop whenever a button gains focus, steps through the
 * chain on Up, Down, Home and End, and clicks on Return or Enter.
 */
#include "ui/main/mainsidebar.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString WithoutMnemonic(QString text)
{
    // Removes every '&', so "&Open" becomes "Open".
    return text.remove(QLatin1Char('&'));
}

} // namespace

MainSideBar::MainSideBar(QWidget* parent) : QToolBox(parent)
{
    setObjectName(QStringLiteral("sideBar"));
    connect(this, &QToolBox::currentChanged, this, [this] {
        // The header of the folder just opened keeps the focus's place.
        for (QAbstractButton* button : FocusChain())
            if (button->hasFocus())
                return;
        // No button of the chain has focus, so the first header becomes the tab stop and Tab into
        // the bar lands at its top.
        const QList<QAbstractButton*> chain = FocusChain();
        if (!chain.isEmpty())
            SetTabStop(chain.constFirst());
    });
}

void MainSideBar::AddFolder(const QString& title, const QString& toolTip, const QList<Item>& items)
{
    auto* widget = new QWidget(this);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Item& item : items) {
        auto* button = new QPushButton(item.text, widget);
        // Found by its words, without the mnemonic mark.
        button->setObjectName(WithoutMnemonic(item.text));
        button->setToolTip(item.toolTip);
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        // A style sheet hides the style's own focus frame: the focused
        // command gets a visible border instead.
        button->setStyleSheet(QStringLiteral(
            "QPushButton { text-align: left; padding: 4px 10px; border: 1px solid transparent; }"
            "QPushButton:hover { background: palette(midlight); }"
            "QPushButton:focus { border: 1px solid palette(highlight); border-radius: 3px; }"));
        // With the bar as context object, the action stops firing once the bar is destroyed.
        connect(button, &QPushButton::clicked, this, item.action);
        // Lets the filter see this command's focus changes and key presses.
        button->installEventFilter(this);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    const int index = addItem(widget, title);
    setItemToolTip(index, toolTip);
    // Each new folder brings a new header, so all headers are filtered again. Installing the same
    // filter again does not make it filter an older header twice.
    for (QAbstractButton* header : findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton")))
        header->installEventFilter(this);
    // The folders' scroll areas would be Tab stops of their own.
    for (QScrollArea* area : findChildren<QScrollArea*>())
        area->setFocusPolicy(Qt::NoFocus);
    // The first header becomes the tab stop. On an empty chain value(0) is null, which leaves
    // every button at ClickFocus.
    SetTabStop(FocusChain().value(0));
}

QList<QAbstractButton*> MainSideBar::FocusChain() const
{
    QList<QAbstractButton*> chain;
    const QList<QAbstractButton*> headers =
        findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton"));
    // Headers are found in the order the folders were added.
    for (int i = 0; i < count() && i < headers.size(); ++i) {
        chain << headers[i];
        // Example: three folders with the second open and holding commands A and B gives header0,
        // header1, A, B, header2.
        if (i == currentIndex())
            chain << widget(i)->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return chain;
}

void MainSideBar::SetTabStop(QAbstractButton* current)
{
    const QList<QAbstractButton*> headers =
        findChildren<QAbstractButton*>(QStringLiteral("qt_toolbox_toolboxbutton"));
    // Commands of closed folders are included too, so they also lose StrongFocus.
    QList<QAbstractButton*> all = headers;
    for (int i = 0; i < count(); ++i)
        all << widget(i)->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton* button : all)
        button->setFocusPolicy(button == current ? Qt::StrongFocus : Qt::ClickFocus);
}

bool MainSideBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    // However a button gains focus (click, arrow or Tab), it becomes the single tab stop.
    if (button && event->type() == QEvent::FocusIn)
        SetTabStop(button);
    if (button && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End) {
            const QList<QAbstractButton*> chain = FocusChain();
            // at is -1 for a button not in the chain. Then nothing moves, but the key is still
            // consumed.
            const int at = chain.indexOf(button);
            int next = at;
            if (key == Qt::Key_Up)
                next = std::max(0, at - 1);
            else if (key == Qt::Key_Down)
                next = std::min(int(chain.size()) - 1, at + 1);
            else if (key == Qt::Key_Home)
                next = 0;
            else
                next = int(chain.size()) - 1;
            // Example with five entries: Up at 0 gives max(0, -1) = 0 and Down at 4 gives min(4,
            // 5) = 4. Both equal at, so the focus stays.
            if (at >= 0 && next != at) {
                SetTabStop(chain[next]);
                chain[next]->setFocus(Qt::OtherFocusReason);
            }
            // Arrow, Home and End keys are consumed even at the ends, so the toolbox never handles
            // them itself.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Return and Enter run the focused button as a mouse click would.
            button->click();
            return true;
        }
    }
    return QToolBox::eventFilter(watched, event);
}
