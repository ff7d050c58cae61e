#pragma once

#include <QWidget>

class CategoriesModel;
class ClassEditSession;
class FrozenGrid;
class TermsModel;

// The "Categories/Terms" page: the class's terms and its categories, each
// in a grid with its add and delete commands.
class TermsCategoriesPage : public QWidget
{
    Q_OBJECT
public:
    TermsCategoriesPage(ClassEditSession& session, QWidget* parent = nullptr);

    FrozenGrid& TermsGrid() const { return *m_termsGrid; }
    FrozenGrid& CategoriesGrid() const { return *m_categoriesGrid; }

    void AddTerm();
    void DeleteTerm();
    void AddCategory();
    void DeleteCategory();

private:
    ClassEditSession& m_session;
    TermsModel* m_terms = nullptr;
    CategoriesModel* m_categories = nullptr;
    FrozenGrid* m_termsGrid = nullptr;
    FrozenGrid* m_categoriesGrid = nullptr;
};
