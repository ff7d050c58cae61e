/*
 * Runs the team window over one class: a project chooser, a grid from TeamModel of each student's
 * team number in that project, and buttons to build random teams or delete the project. Fill
 * rebuilds the chooser from the class's project list. ShowProject points the model at the chosen
 * project and hides the project controls when there is none. Each button handler first commits any
 * open grid edit, then changes the class and refills. The create handler always emits
 * classChanged; the delete handler emits it only when the delete succeeds. done does the same
 * commit and recomputes the highest team number however the dialog ends.
 */
#include "ui/classwindows/teammgm.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classtype.h"
#include "gradebook/teams.h"
#include "ui/classwindows/teammodel.h"
#include "ui/grid/frozengrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TNewTeam::TNewTeam(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TNewTeam"));
    setWindowTitle(QStringLiteral("Set Team Members"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_size = new QSpinBox(this);
    // A team takes between 2 and 20 students, and Random is the only method offered.
    m_size->setRange(2, 20);
    m_size->setValue(2);
    form->addRow(QStringLiteral("Max # of students per team:"), m_size);
    m_method = new QComboBox(this);
    m_method->addItem(QStringLiteral("Random"));
    form->addRow(QStringLiteral(" Method of Creating Teams: "), m_method);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TTeamMgm::TTeamMgm(AppContext& context, classtype& doc, QWidget* parent)
    : QDialog(parent), m_context(context), m_doc(doc)
{
    setObjectName(QStringLiteral("TTeamMgm"));
    setWindowTitle(QStringLiteral("Team Management"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_projectLabel = new QLabel(QStringLiteral("Team Project:"), this);
    m_projects = new QComboBox(this);
    m_projects->setMinimumContentsLength(18);
    top->addWidget(m_projectLabel);
    top->addWidget(m_projects, 1);
    layout->addLayout(top);
    m_model = new TeamModel(context, doc, this);
    m_grid = new FrozenGrid(this);
    m_grid->setObjectName(QStringLiteral("teamGrid"));
    m_grid->SetModel(m_model);
    m_grid->SetFrozenProvider([] { return std::pair<int, int>(1, 1); });
    auto widths = [this] {
        m_grid->SetColumnWidth(0, 220);
        m_grid->SetColumnWidth(1, 120);
    };
    // SetProject resets the model on every project change, so the widths are set again after each
    // reset as well as once now.
    connect(m_model, &QAbstractItemModel::modelReset, this, widths);
    widths();
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    m_create = new QPushButton(QStringLiteral("Create New Teams"), this);
    m_delete = new QPushButton(QStringLiteral("Delete Current Team"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(m_create);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // Keeps Enter, for instance while editing a team number, from clicking one of these buttons.
    for (QPushButton* button : {m_create, m_delete, close})
        button->setAutoDefault(false);
    connect(m_projects, &QComboBox::currentIndexChanged, this, &TTeamMgm::ShowProject);
    connect(m_create, &QPushButton::clicked, this, &TTeamMgm::CreateTeams);
    connect(m_delete, &QPushButton::clicked, this, &TTeamMgm::DeleteCurrentTeam);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_model, &TeamModel::classChanged, this, &TTeamMgm::classChanged);
    resize(420, 480);
}

void TTeamMgm::Open()
{
    Fill(QString());
}

void TTeamMgm::Run()
{
    Open();
    exec();
}

void TTeamMgm::Fill(const QString& chosen)
{
    // Blocks currentIndexChanged while the list is rebuilt, so ShowProject runs once, explicitly,
    // for the final index.
    const QSignalBlocker blocker(m_projects);
    m_projects->clear();
    m_projects->addItems(m_doc.teamProjects);
    // A name not in the list (indexOf gives -1), including an empty one, falls back to the first
    // project. With projects Lab and Essay, "Essay" picks 1 and "" picks 0. An empty list sets -1,
    // which ShowProject treats as no project.
    const int index = std::max(0, int(m_doc.teamProjects.indexOf(chosen)));
    m_projects->setCurrentIndex(m_doc.teamProjects.isEmpty() ? -1 : index);
    ShowProject(m_projects->currentIndex());
}

void TTeamMgm::ShowProject(int index)
{
    const bool any = index >= 0 && index < m_doc.teamProjects.size();
    m_projectLabel->setVisible(any);
    m_projects->setVisible(any);
    m_grid->setVisible(any);
    m_delete->setVisible(any);
    // With no project the model gets an empty name. That makes no cell editable and makes
    // DeleteCurrentTeam do nothing.
    m_model->SetProject(any ? m_doc.teamProjects[index] : QString());
}

std::optional<int> TTeamMgm::AskTeamSize()
{
    // A size question set through SetTeamSizeQuestion takes the place of the dialog.
    if (m_askSize)
        return m_askSize();
    TNewTeam dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.TeamSize()->value();
}

void TTeamMgm::CreateTeams()
{
    // Stores a pending grid edit before the class is changed and the grid is reset.
    m_grid->CommitEdit();
    const std::optional<int> size = AskTeamSize();
    if (!size)
        return;
    const QString project = CreateRandomTeams(m_doc, m_context, *size);
    // Selects the project just created.
    Fill(project);
    emit classChanged();
}

void TTeamMgm::DeleteCurrentTeam()
{
    m_grid->CommitEdit();
    const QString project = m_model->Project();
    if (project.isEmpty())
        return;
    if (!m_context.GetPrompter().AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete ") +
                                                   project + QLatin1Char('?')))
        return;
    // The list is refilled and the first project shown whether or not the delete succeeded; only a
    // successful delete signals a change.
    if (DeleteTeamProject(m_doc, m_context, project))
        emit classChanged();
    Fill(QString());
}

// Covers Close, Escape and the window's close button, since each of them ends in done.
void TTeamMgm::done(int result)
{
    m_grid->CommitEdit();
    m_doc.RecomputeHighestTeam();
    QDialog::done(result);
}
