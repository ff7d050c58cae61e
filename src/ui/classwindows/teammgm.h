#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class AppContext;
class FrozenGrid;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TeamModel;
class classtype;

// "Set Team Members": how many students a new team takes, and how the
// teams are made.
class TNewTeam : public QDialog
{
    Q_OBJECT
public:
    explicit TNewTeam(QWidget* parent = nullptr);
    QSpinBox* TeamSize() const { return m_size; }
    QComboBox* Method() const { return m_method; }

private:
    QSpinBox* m_size;
    QComboBox* m_method;
};

// "Team Management": the class's team projects, each student's team number
// in the chosen one, random team building and deleting a project. Changes
// go straight into the class; the highest team number is brought up to
// date when the window closes.
class TTeamMgm : public QDialog
{
    Q_OBJECT
public:
    TTeamMgm(AppContext& context, classtype& doc, QWidget* parent = nullptr);

    // Lists the projects; the first is chosen.
    void Open();
    void Run();

    // "Create New Teams": asks for the team size (`ask` replaces the
    // "Set Team Members" dialog: the size, or nothing when cancelled).
    void CreateTeams();
    void SetTeamSizeQuestion(std::function<std::optional<int>()> ask) { m_askSize = std::move(ask); }
    // "Delete Current Team".
    void DeleteCurrentTeam();

    QComboBox* Projects() const { return m_projects; }
    FrozenGrid& Grid() const { return *m_grid; }
    TeamModel& Model() const { return *m_model; }
    QPushButton* CreateButton() const { return m_create; }
    QPushButton* DeleteButton() const { return m_delete; }

    void done(int result) override;

signals:
    void classChanged();

private:
    void Fill(const QString& chosen);
    void ShowProject(int index);
    std::optional<int> AskTeamSize();

    AppContext& m_context;
    classtype& m_doc;
    QComboBox* m_projects;
    QLabel* m_projectLabel;
    FrozenGrid* m_grid;
    TeamModel* m_model;
    QPushButton* m_create;
    QPushButton* m_delete;
    std::function<std::optional<int>()> m_askSize;
};
