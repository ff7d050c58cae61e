/*
 * Builds the gradebook folder bar from the session's class. Rebuild runs on construction and on
 * every changed or replaced signal, but it rebuilds only when Shape (term names, category names
 * and planner availability) differs from the last one. Folder 0 holds the command items, and each
 * term folder lists "All Categories" followed by the categories. Clicks go through Choose, which
 * emits commandChosen for folder 0 and termChosen with the item's row for a term.
 */
#include "ui/gradebook/folderbar.h"

#include "core/appcontext.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/dispatch/featuredispatch.h"

#include <QListWidget>

FolderBar::FolderBar(ClassEditSession& session, QWidget* parent) : QToolBox(parent), m_session(session)
{
    setObjectName(QStringLiteral("folderBar"));
    setMinimumWidth(160);
    connect(&session, &ClassEditSession::changed, this, &FolderBar::Rebuild);
    connect(&session, &ClassEditSession::replaced, this, &FolderBar::Rebuild);
    Rebuild();
}

// Entries are prefixed "T:" and "C:" so that a term and a category sharing a name still differ;
// the last entry changes when the planner feature comes or goes.
QStringList FolderBar::Shape() const
{
    const classtype& doc = m_session.Class();
    QStringList shape;
    for (const TermType& term : doc.terms)
        shape << QStringLiteral("T:") + term.name;
    for (const CategoryType& category : doc.categories)
        shape << QStringLiteral("C:") + category.name;
    shape << (FeatureDispatch::Of(m_session.Context()).IsAvailable(Feature::ClassPlanner)
                  ? QStringLiteral("P")
                  : QString());
    return shape;
}

void FolderBar::Rebuild()
{
    const QStringList shape = Shape();
    // The count() test forces the first build, while both m_shape and the tool box are still
    // empty.
    if (shape == m_shape && count() > 0)
        return;
    m_shape = shape;
    // The open folder is remembered by position and restored only if that position still exists
    // after the rebuild.
    const int open = currentIndex();
    while (count() > 0) {
        QWidget* page = widget(0);
        removeItem(0);
        // Out of the tool box but still its child until deleted: hidden, so
        // it is never painted over the new folders' headings.
        page->hide();
        // A click on this folder may be what changed the class.
        page->deleteLater();
    }
    const classtype& doc = m_session.Class();
    auto addFolder = [this](const QString& title, const QStringList& items, int folder) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("folder%1").arg(folder));
        list->addItems(items);
        // The lambda captures the folder number rather than the list, and Choose looks the list up
        // again by position.
        connect(list, &QListWidget::itemClicked, this,
                [this, folder](QListWidgetItem* item) { Choose(folder, item->text()); });
        addItem(list, title);
    };
    QStringList first{QStringLiteral("All Exams")};
    if (FeatureDispatch::Of(m_session.Context()).IsAvailable(Feature::ClassPlanner))
        first << QStringLiteral("Planner");
    first << QStringLiteral("E-Mail Grades") << QStringLiteral("Seating Chart")
          << QStringLiteral("Student Info") << QStringLiteral("Exam Scores");
    addFolder(QStringLiteral("Grade Book"), first, 0);
    QStringList categories{QStringLiteral("All Categories")};
    for (const CategoryType& category : doc.categories)
        categories << category.name;
    // Every term folder gets the same list, so row 0 is "All Categories" and row c is the c-th
    // category.
    for (int t = 1; t <= doc.TermCount(); ++t)
        addFolder(doc.terms[size_t(t - 1)].name, categories, t);
    if (open >= 0 && open < count())
        setCurrentIndex(open);
}

bool FolderBar::Choose(int folder, const QString& item)
{
    auto* list = qobject_cast<QListWidget*>(widget(folder));
    if (!list)
        return false;
    // Matches the item's text exactly; if several items share that text, the first one is chosen.
    const QList<QListWidgetItem*> found = list->findItems(item, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.front());
    if (folder == 0) {
        emit commandChosen(item);
        return true;
    }
    emit termChosen(folder, list->row(found.front()));
    return true;
}
