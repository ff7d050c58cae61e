/*
 * Builds the Custom page: a heading, a paragraph, two command buttons each left-aligned in its own
 * row, and a link. The buttons send their requests through MainCommands::Run, the administrative
 * list with true as the second argument. The link hands its target to
 * MainCommands::OpenSiteDocument.
 */
#include "ui/main/custompane.h"

#include "ui/main/maincommands.h"
#include "ui/main/pagewidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PageWidgets;

CustomPane::CustomPane(MainCommands& commands, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customPage"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading(QStringLiteral("Custom"), this));
    layout->addWidget(Paragraph(QStringLiteral("Commands made for schools that asked for them."), this));
    auto* importWord = new QPushButton(QStringLiteral("Im&port Exam from Word to Markwright Exam"), this);
    importWord->setObjectName(QStringLiteral("importWord"));
    importWord->setToolTip(QStringLiteral("Make a test from a quiz saved as Rich Text Format (*.rtf)"));
    auto* adminList = new QPushButton(QStringLiteral("Retrieve A&dministrative Student Database List"), this);
    adminList->setObjectName(QStringLiteral("adminList"));
    adminList->setToolTip(QStringLiteral("Fetch your school's list of students from the server"));
    // The trailing stretch keeps each button at its natural width.
    for (QPushButton* button : {importWord, adminList}) {
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        layout->addLayout(row);
    }
    // The lambdas capture commands by reference, so MainCommands must outlive this pane.
    connect(importWord, &QPushButton::clicked, this,
            [&commands] { commands.Run(ImportWordDocumentRequest{}); });
    connect(adminList, &QPushButton::clicked, this,
            [&commands] { commands.Run(RetrieveAdministrativeListRequest{}, true); });
    QLabel* more =
        Link(QStringLiteral("/custom.htm"), QStringLiteral("Ask for a command made for your school"), this);
    // linkActivated passes the link target, "/custom.htm", to OpenSiteDocument.
    connect(more, &QLabel::linkActivated, &commands, &MainCommands::OpenSiteDocument);
    layout->addWidget(more);
    layout->addStretch(1);
}
