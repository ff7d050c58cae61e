#pragma once

#include <QDialog>

class AppContext;
class CataloguePage;
class QPushButton;

// "Open Test": the test catalogue with its filter, from which the test
// editor switches to another test, starts a new one or browses for a file.
class TSelectTest : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectTest(AppContext& context, QWidget* parent = nullptr);

    // Refills the list and shows the dialog modally over the given window.
    void ShowFor(QWidget* owner);
    CataloguePage* Page() const { return m_page; }

    void OpenSelected();
    void CreateNewTest();
    void BrowseForTest();
    void DeleteSelected();

private:
    void Opened(bool done);

    AppContext& m_context;
    CataloguePage* m_page;
};
