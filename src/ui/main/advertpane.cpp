/*
 * Stacks a heading, a paragraph and a link at the top of the pane, the trailing stretch taking any
 * spare height; activating the link is handed to MainCommands::OpenSiteDocument.
 */
#include "ui/main/advertpane.h"

#include "ui/main/maincommands.h"
#include "ui/main/pagewidgets.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace PageWidgets;

AdvertPane::AdvertPane(MainCommands& commands, const QString& heading, const QString& text,
                       const QString& path, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading(heading, this));
    layout->addWidget(Paragraph(text, this));
    QLabel* link = Link(path, QStringLiteral("Read more on the Markwright site"), this);
    connect(link, &QLabel::linkActivated, &commands, &MainCommands::OpenSiteDocument);
    layout->addWidget(link);
    layout->addStretch(1);
}
