// The main window as a teacher meets it: the title names the program once,
// every menu item and button can be reached by its Alt letter without two
// sharing one on a screen, the data folder stays in the status bar, empty
// lists say how to get a first document, commands have tooltips, and the
// side bar takes one stop of the Tab key with the arrows moving inside it.

#include "core/cataloguetransaction.h"
#include "ui/io/importrtfdialog.h"
#include "ui/main/cataloguepage.h"
#include "ui/main/selecttest.h"
#include "ui/main/themainform.h"
#include "ui/main/windowset.h"
#include "ui/widgets/selectfiledialog.h"
#include "uitestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <gtest/gtest.h>

namespace {

// The Alt letter of a text ("E-M&ail" -> 'A'); null when it has none.
QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// Every clash and every button without a letter among what `window` shows
// now, menu bar included; empty when all is well.
QStringList MnemonicFaults(QWidget* window)
{
    QStringList faults;
    QMap<QChar, QString> owners;
    auto claim = [&](const QString& text) {
        const QChar letter = Mnemonic(text);
        if (letter.isNull()) {
            faults << QStringLiteral("no letter: ") + text;
            return;
        }
        if (owners.contains(letter))
            faults << QStringLiteral("Alt+%1: %2 / %3").arg(letter).arg(owners[letter], text);
        owners.insert(letter, text);
    };
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* menu : main->menuBar()->actions())
            claim(menu->text());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && button->isVisibleTo(window))
            claim(button->text());
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->isVisibleTo(window))
            claim(label->text());
    return faults;
}

// The same for one menu and its submenus, each on its own.
QStringList MenuFaults(QMenu* menu)
{
    QStringList faults;
    QMap<QChar, QString> owners;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QChar letter = Mnemonic(action->text());
        if (letter.isNull())
            faults << QStringLiteral("no letter: ") + action->text();
        else if (owners.contains(letter))
            faults << QStringLiteral("Alt+%1: %2 / %3").arg(letter).arg(owners[letter], action->text());
        owners.insert(letter, action->text());
        if (action->menu())
            faults << MenuFaults(action->menu());
    }
    return faults;
}

TEST(MainFormShell, TheTitleNamesTheProgramOnce)
{
    UiTestFolder f;
    // As the program entry sets it up.
    QGuiApplication::setApplicationDisplayName(Build::kProductName);
    WindowSet windows(f.Ctx());
    windows.MainForm().show();
    const QString title = windows.MainForm().windowTitle();
    EXPECT_EQ(title, QStringLiteral("Markwright (July 2000)"));
    // The platform adds the display name to a title that does not end with
    // it, so the name must be empty or already there.
    const QString displayName = QGuiApplication::applicationDisplayName();
    EXPECT_TRUE(displayName.isEmpty() || title.endsWith(displayName)) << displayName.toStdString();
}

TEST(MainFormShell, EveryScreenHasDistinctAltLetters)
{
    UiTestFolder f;
    f.AddDocument(Category::Test, QStringLiteral("Quiz"), QString());
    f.AddDocument(Category::Gbooks, QStringLiteral("Period 2"), QString());
    f.AddDocument(Category::Reports, QStringLiteral("Grades"), QString());
    f.AddDocument(Category::Lessons, QStringLiteral("Week 1"), QString());
    WindowSet windows(f.Ctx());
    TTheMainForm& form = windows.MainForm();
    form.show();
    for (int page = 0; page < TTheMainForm::PageCount; ++page) {
        for (int folder = 0; folder < form.SideBar()->count(); ++folder) {
            form.Pages()->setCurrentIndex(page);
            form.SideBar()->setCurrentIndex(folder);
            SCOPED_TRACE(form.Pages()->tabText(page).toStdString() + " with side bar folder " +
                         std::to_string(folder));
            EXPECT_EQ(MnemonicFaults(&form), QStringList());
        }
    }
    for (QAction* menu : form.menuBar()->actions()) {
        SCOPED_TRACE(menu->text().toStdString());
        EXPECT_EQ(MenuFaults(menu->menu()), QStringList());
    }
    TSelectTest& openTest = windows.SelectTest();
    openTest.Page()->ResetFilter();
    openTest.Page()->SelectRow(0);
    openTest.show();
    EXPECT_EQ(MnemonicFaults(&openTest), QStringList());
    openTest.hide();
    TSelectReport& selectFile = windows.SelectFile();
    selectFile.show();
    EXPECT_EQ(MnemonicFaults(&selectFile), QStringList());
    selectFile.hide();
    TImportRTF markers;
    markers.show();
    EXPECT_EQ(MnemonicFaults(&markers), QStringList());
}

TEST(MainFormShell, TheDataFolderStaysInTheStatusBar)
{
    UiTestFolder f;
    TTheMainForm form(f.Ctx());
    form.show();
    QLabel* label = form.DataFolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Data folder: ") + f.Ctx().DataFolder());
    // A menu item's hint is a temporary message; the folder stays beside it.
    form.statusBar()->showMessage(QStringLiteral("Opens the selected document"));
    QAction* hovered = form.menuBar()->actions().constFirst()->menu()->actions().constFirst();
    hovered->setStatusTip(QStringLiteral("Starts a new document"));
    hovered->hover();
    QApplication::processEvents();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Data folder: ") + f.Ctx().DataFolder());
    form.statusBar()->clearMessage();
    EXPECT_TRUE(label->isVisible());
}

TEST(MainFormShell, EmptyListsSayHowToBegin)
{
    struct Case
    {
        Category category;
        const char* begins;
    };
    const Case cases[] = {
        {Category::Test, "No tests yet: New"},
        {Category::Gbooks, "No classes yet: New"},
        {Category::Reports, "No reports yet: New"},
        {Category::Lessons, "No lesson plans yet: New"},
    };
    UiTestFolder f;
    TTheMainForm form(f.Ctx());
    form.show();
    QStringList hints;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begins);
        CataloguePage* page = form.DocumentPage(c.category);
        form.Pages()->setCurrentWidget(page);
        EXPECT_TRUE(page->HintShown());
        EXPECT_TRUE(page->EmptyHint().startsWith(QLatin1String(c.begins))) << page->EmptyHint().toStdString();
        hints << page->EmptyHint();
        // The first document replaces the hint.
        f.AddDocument(c.category, QStringLiteral("First"), QString());
        page->Refill();
        EXPECT_FALSE(page->HintShown());
    }
    EXPECT_EQ(QSet<QString>(hints.begin(), hints.end()).size(), hints.size());
    TSelectTest openTest(f.Ctx());
    {
        CatalogueTransaction transaction(f.Ctx(), Category::Test);
        transaction.Remove(1);
        ASSERT_TRUE(transaction.Commit().Ok());
    }
    openTest.Page()->ResetFilter();
    EXPECT_TRUE(openTest.Page()->HintShown());
    EXPECT_TRUE(openTest.Page()->EmptyHint().startsWith(QLatin1String("No tests yet")));
}

TEST(MainFormShell, ButtonsAndSideBarItemsHaveTooltips)
{
    UiTestFolder f;
    TTheMainForm form(f.Ctx());
    QStringList missing;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty() && button->toolTip().isEmpty() &&
            button->objectName() != QLatin1String("qt_toolbox_toolboxbutton"))
            missing << button->text();
    for (int folder = 0; folder < form.SideBar()->count(); ++folder)
        if (form.SideBar()->itemToolTip(folder).isEmpty())
            missing << form.SideBar()->itemText(folder);
    EXPECT_EQ(missing, QStringList());
}

TEST(MainFormShell, TheSideBarIsOneTabStopWithArrowsInside)
{
    UiTestFolder f;
    TTheMainForm form(f.Ctx());
    form.show();
    QApplication::setActiveWindow(&form);
    QToolBox* bar = form.SideBar();
    bar->setCurrentIndex(0);
    QList<QAbstractButton*> stops;
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&form) && (button->focusPolicy() & Qt::TabFocus))
            stops << button;
    ASSERT_EQ(stops.size(), 1);
    QAbstractButton* first = stops.constFirst();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    // Down walks from the first folder's header into its commands.
    QTest::keyClick(first, Qt::Key_Down);
    QWidget* second = QApplication::focusWidget();
    ASSERT_NE(second, first);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(second)->text(), QStringLiteral("&Send Email"));
    // Tab leaves the side bar instead of visiting its other buttons.
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_FALSE(bar->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString();
    // Enter runs the command with the focus.
    f.RecordAllFeatures();
    f.Ctx().Settings().registered = true;
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(f.CalledFeatures(), QList<Feature>{Feature::SendEmail});
}

} // namespace
