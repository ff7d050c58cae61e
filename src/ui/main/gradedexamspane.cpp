/*
 * Builds the "Graded Exams" page: a read-only list of test names with an empty-list hint beside an
 * Open button and a button that retrieves handed-in exams. Refill takes its names from whichever
 * reader is registered with the program's FeatureDispatch and then updates the hint. The
 * constructor leaves the list empty until Refill runs. Open, by button or double click, hands the
 * first selected name to the graded-exams command. Retrieve runs with the online account required
 * and then refills, so newly fetched exams show at once.
 */
#include "ui/main/gradedexamspane.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "ui/main/maincommands.h"
#include "ui/widgets/emptylisthint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

GradedExamsPane::GradedExamsPane(MainCommands& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("gradedExamsPage"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Tests with han&ded-in exams:"), this);
    left->addWidget(caption);
    m_model = new QStringListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setModel(m_model);
    // The rows are a copy of the graded-exam names, and Refill replaces them whole, so in-place
    // editing is switched off.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setAlternatingRowColors(true);
    // The caption's mnemonic (Alt+D from "han&ded") moves the focus to the list.
    caption->setBuddy(m_list);
    left->addWidget(m_list, 1);
    // Parented to the list view. Refill calls its Update after each new string list so the hint
    // can follow the list's new contents.
    m_hint =
        new EmptyListHint(QStringLiteral("No graded exams yet: \"Retrieve Handed-In Exams From Internet\" "
                                         "fetches the exams your students handed in on-line."),
                          m_list);
    layout->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    auto* open = new QPushButton(QStringLiteral("&Open"), this);
    open->setObjectName(QStringLiteral("open"));
    open->setToolTip(QStringLiteral("Grade the handed-in exams of the selected test"));
    auto* retrieve = new QPushButton(QStringLiteral("Retrieve H&anded-In Exams From Internet"), this);
    retrieve->setObjectName(QStringLiteral("retrieveExams"));
    retrieve->setToolTip(QStringLiteral("Fetch the exams your students handed in on-line"));
    buttons->addWidget(open);
    // A gap one text line high separates Open from the retrieval command.
    buttons->addSpacing(fontMetrics().height());
    buttons->addWidget(retrieve);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &GradedExamsPane::OpenSelected);
    connect(m_list, &QListView::doubleClicked, this, &GradedExamsPane::OpenSelected);
    // Passing true makes MainCommands::Run do nothing when there is still no online account after
    // Registration. Refill runs either way.
    connect(retrieve, &QPushButton::clicked, this, [this] {
        m_commands.Run(RetrieveHandedInExamsRequest{}, true);
        Refill();
    });
}

void GradedExamsPane::Refill()
{
    AppContext& context = m_commands.Context();
    // setStringList resets the model, so any selection is lost with each refill.
    m_model->setStringList(FeatureDispatch::Of(context).GradedExamTestNames(context));
    m_hint->Update();
}

bool GradedExamsPane::HintShown() const
{
    return m_hint->Shown();
}

void GradedExamsPane::OpenSelected()
{
    // Only the first selected row is opened, even if more than one is selected.
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        m_commands.Context().GetPrompter().Inform(
            QStringLiteral("Please select from the list first, or click NEW."));
        return;
    }
    m_commands.Run(OpenGradedExamsRequest{rows.constFirst().data().toString()});
}
