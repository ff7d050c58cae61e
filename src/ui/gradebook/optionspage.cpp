/*
 * Builds the Options page: a bold heading, the options grid fed by an OptionsModel on the session,
 * a hint label and a fixed note about posting online. The hint label follows the grid's current
 * row. ShowOption moves the cursor to an option's row, sets its hint and opens the value for
 * editing.
 */
#include "ui/gradebook/optionspage.h"

#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/optionsmodel.h"
#include "ui/grid/frozengrid.h"

#include <QLabel>
#include <QVBoxLayout>

OptionsPage::OptionsPage(ClassEditSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("optionsPage"));
    m_model = new OptionsModel(session, this);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Edit Class Name and Set Other Options Here:"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_grid = new FrozenGrid(this);
    m_grid->setObjectName(QStringLiteral("optionsGrid"));
    m_grid->SetModel(m_model);
    // One frozen row and one frozen column keep the headings and the option names in view.
    m_grid->SetFrozenProvider([] { return std::pair<int, int>(1, 1); });
    m_grid->SetColumnWidth(0, 200);
    m_grid->SetColumnWidth(1, 320);
    layout->addWidget(m_grid, 1);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("optionHint"));
    layout->addWidget(m_hint);
    layout->addWidget(
        new QLabel(QStringLiteral("Note: If you do not want to post your gradebook online then set "
                                  "\"Auto Post to Server\" to FALSE"),
                   this));
    connect(m_grid, &FrozenGrid::currentCellChanged, this,
            [this](int row, int) { m_hint->setText(m_model->HintOf(row)); });
}

void OptionsPage::ShowOption(const QString& option)
{
    const int row = m_model->RowOf(option);
    // An option not shown now, for which RowOf gives -1, is ignored; View Terms in a one-term
    // class is an example.
    if (row < 0)
        return;
    m_grid->SetCurrentCell(row, 1);
    m_hint->setText(m_model->HintOf(row));
    m_grid->EditCurrent();
}
