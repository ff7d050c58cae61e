/*
 * Builds the Categories/Terms page: a grid over TermsModel and a grid over CategoriesModel, each
 * with add and delete buttons. Every command first commits any edit open in its grid, then calls
 * BeginEdit, changes the class's terms or categories, and ends with Recompute so the models and
 * other pages refresh. Deleting a term or a category also resets the session's sheet view.
 */
#include "ui/gradebook/termscategoriespage.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/categoriesmodel.h"
#include "ui/gradebook/termsmodel.h"
#include "ui/grid/frozengrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives each button an object name so other code can look it up with findChild.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TermsCategoriesPage::TermsCategoriesPage(ClassEditSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("termsCategoriesPage"));
    m_terms = new TermsModel(session, this);
    m_categories = new CategoriesModel(session, this);
    auto* layout = new QVBoxLayout(this);

    auto* termsBox = new QGroupBox(QStringLiteral("Terms"), this);
    auto* termsLayout = new QVBoxLayout(termsBox);
    m_termsGrid = new FrozenGrid(termsBox);
    m_termsGrid->setObjectName(QStringLiteral("termsGrid"));
    m_termsGrid->SetModel(m_terms);
    // One frozen row and no frozen columns keep the header row in place while scrolling.
    m_termsGrid->SetFrozenProvider([] { return std::pair<int, int>(1, 0); });
    m_termsGrid->SetColumnWidth(0, 140);
    m_termsGrid->SetColumnWidth(1, 140);
    m_termsGrid->SetColumnWidth(2, 240);
    termsLayout->addWidget(m_termsGrid);
    auto* termButtons = new QHBoxLayout;
    auto* addTerm = Button(termsBox, QStringLiteral("Add New Term"), "addTerm");
    auto* deleteTerm = Button(termsBox, QStringLiteral("Delete Term"), "deleteTerm");
    termButtons->addWidget(addTerm);
    termButtons->addWidget(deleteTerm);
    termButtons->addStretch(1);
    termsLayout->addLayout(termButtons);
    layout->addWidget(termsBox, 1);

    auto* categoriesBox = new QGroupBox(QStringLiteral("Category Setup"), this);
    auto* categoriesLayout = new QVBoxLayout(categoriesBox);
    m_categoriesGrid = new FrozenGrid(categoriesBox);
    m_categoriesGrid->setObjectName(QStringLiteral("categoriesGrid"));
    m_categoriesGrid->SetModel(m_categories);
    m_categoriesGrid->SetFrozenProvider([] { return std::pair<int, int>(1, 0); });
    m_categoriesGrid->SetColumnWidth(0, 200);
    m_categoriesGrid->SetColumnWidth(1, 100);
    m_categoriesGrid->SetColumnWidth(2, 200);
    m_categoriesGrid->SetColumnWidth(3, 140);
    categoriesLayout->addWidget(m_categoriesGrid);
    auto* categoryButtons = new QHBoxLayout;
    auto* addCategory = Button(categoriesBox, QStringLiteral("Add New Category"), "addCategory");
    auto* deleteCategory = Button(categoriesBox, QStringLiteral("Delete Category"), "deleteCategory");
    categoryButtons->addWidget(addCategory);
    categoryButtons->addWidget(deleteCategory);
    categoryButtons->addStretch(1);
    categoriesLayout->addLayout(categoryButtons);
    layout->addWidget(categoriesBox, 1);

    connect(addTerm, &QPushButton::clicked, this, &TermsCategoriesPage::AddTerm);
    connect(deleteTerm, &QPushButton::clicked, this, &TermsCategoriesPage::DeleteTerm);
    connect(addCategory, &QPushButton::clicked, this, &TermsCategoriesPage::AddCategory);
    connect(deleteCategory, &QPushButton::clicked, this, &TermsCategoriesPage::DeleteCategory);
}

void TermsCategoriesPage::AddTerm()
{
    // Commits a half-typed cell before the term list changes under it.
    m_termsGrid->CommitEdit();
    classtype& doc = m_session.Class();
    m_session.BeginEdit();
    // NewTermStartDate chooses the date, and every text of the new term starts as that same value.
    const QString start = NewTermStartDate(doc, m_session.Context());
    doc.terms.push_back(TermType{start, start, start});
    // The attendance start is realigned after each change to the term list.
    doc.AlignAttendanceStart();
    m_session.Recompute();
    // Row n shows term n after the header row, so with three terms the new one is selected at row
    // 3.
    m_termsGrid->SetCurrentCell(doc.TermCount(), 0);
}

void TermsCategoriesPage::DeleteTerm()
{
    m_termsGrid->CommitEdit();
    classtype& doc = m_session.Class();
    Prompter& ask = m_session.Context().GetPrompter();
    // TermOfRow gives 0 for the header row, which fails the range check below.
    const int k = TermsModel::TermOfRow(m_termsGrid->CurrentRow());
    if (k < 1 || k > doc.TermCount()) {
        ask.Inform(QStringLiteral("No Term Selected"));
        return;
    }
    // The class must keep at least one term.
    if (doc.TermCount() == 1) {
        ask.Inform(QStringLiteral("You cannot delete the current term, at least one term is required."));
        return;
    }
    if (!ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete this ") +
                               QStringLiteral("Term") +
                               QStringLiteral("?  This may effect the grades of your current grade sheet.")))
        return;
    // Both questions are asked before BeginEdit, so cancelling leaves no edit open. This answer
    // decides whether the term's exams go with it.
    const bool withExams = ask.AskYesNo(
        QStringLiteral("Would you like to delete all the exams and grades from this deleted term?"));
    m_session.BeginEdit();
    if (withExams)
        doc.DeleteTermExams(k);
    // k is 1-based, so the term sits at index k - 1.
    doc.terms.erase(doc.terms.begin() + (k - 1));
    doc.AlignAttendanceStart();
    // The grade sheet may have been showing the deleted term.
    m_session.SetView(ClassEditSession::SheetView{});
    m_session.Recompute();
}

void TermsCategoriesPage::AddCategory()
{
    m_categoriesGrid->CommitEdit();
    classtype& doc = m_session.Class();
    m_session.BeginEdit();
    // The new category starts blank with the first grade scale's name and 0 as its last value.
    doc.categories.push_back(
        CategoryType{QString(), QString(), GradeScales(m_session.Context()).FirstScaleName(), 0});
    m_session.Recompute();
    // As with terms, row n shows category n, so this selects the new row.
    m_categoriesGrid->SetCurrentCell(doc.CategoryCount(), 0);
}

void TermsCategoriesPage::DeleteCategory()
{
    m_categoriesGrid->CommitEdit();
    classtype& doc = m_session.Class();
    Prompter& ask = m_session.Context().GetPrompter();
    const int k = CategoriesModel::CategoryOfRow(m_categoriesGrid->CurrentRow());
    if (k < 1 || k > doc.CategoryCount()) {
        ask.Inform(QStringLiteral("No category is selected."));
        return;
    }
    if (!ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete this ") +
                               QStringLiteral("Category") +
                               QStringLiteral("?  This may effect the grades of your current grade sheet.")))
        return;
    m_session.BeginEdit();
    doc.categories.erase(doc.categories.begin() + (k - 1));
    // The view is reset for the same reason as after deleting a term.
    m_session.SetView(ClassEditSession::SheetView{});
    m_session.Recompute();
}
