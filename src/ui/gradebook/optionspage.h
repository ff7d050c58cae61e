#pragma once

#include <QWidget>

class ClassEditSession;
class FrozenGrid;
class OptionsModel;
class QLabel;

// The "Options" page ("Edit Class Name and Set Other Options Here:"): the
// class options in a grid, with the hint of the option the cursor is on.
class OptionsPage : public QWidget
{
    Q_OBJECT
public:
    OptionsPage(ClassEditSession& session, QWidget* parent = nullptr);

    FrozenGrid& Grid() const { return *m_grid; }
    OptionsModel& Model() const { return *m_model; }
    // Puts the cursor on the option's value and starts editing it.
    void ShowOption(const QString& option);

private:
    ClassEditSession& m_session;
    OptionsModel* m_model = nullptr;
    FrozenGrid* m_grid = nullptr;
    QLabel* m_hint = nullptr;
};
