/*
 * Builds the seating dialogs: chart options, layout, reseat method and chart picker. Each shares
 * one OK/Cancel row wired to accept and reject, and each hands its answer back through a getter
 * that reads its widgets. The layout dialog keeps a LayoutChoice in step with three combo boxes.
 * Whenever one box changes, the seating rules reconcile the other two numbers.
 */
#include "ui/seating/seatingdialogs.h"

#include "core/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The button box is parented to the dialog, so it is destroyed with it; OK accepts and Cancel
// rejects.
QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Item k carries the number k as its data, so index i stands for i + 1. A count below 1 still
// gives the single choice 1; for example, count 0 yields just "1".
QComboBox* NumberChoices(int count, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int k = 1; k <= std::max(1, count); ++k)
        box->addItem(QString::number(k), k);
    return box;
}
} // namespace

ChartOptionsDialog::ChartOptionsDialog(const QString& name, const QStringList& teamProjects, bool teamChecked,
                                       QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Chart Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please enter the name of this seating chart:"), this));
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("chartName"));
    layout->addWidget(m_name);
    m_team = new QCheckBox(QStringLiteral("This seating chart is for a team project."), this);
    m_team->setObjectName(QStringLiteral("teamChart"));
    // With no team projects the box is disabled and unchecked whatever teamChecked says, so
    // TeamProject then stays empty.
    m_team->setEnabled(!teamProjects.isEmpty());
    m_team->setChecked(teamChecked && !teamProjects.isEmpty());
    layout->addWidget(m_team);
    layout->addWidget(new QLabel(QStringLiteral("Select Teams to Use:"), this));
    m_teams = new QComboBox(this);
    m_teams->setObjectName(QStringLiteral("teams"));
    m_teams->addItems(teamProjects);
    m_teams->setEnabled(!teamProjects.isEmpty());
    layout->addWidget(m_teams);
    layout->addWidget(OkCancel(this));
}

QString ChartOptionsDialog::Name() const
{
    return m_name->text();
}

QString ChartOptionsDialog::TeamProject() const
{
    // An unchecked box yields an empty project even when a team is selected in the list.
    return m_team->isChecked() ? m_teams->currentText() : QString();
}

// m_students is at least 1, so each list offers 1..m_students and the clamps in Show always have a
// valid range.
SeatingLayoutDialog::SeatingLayoutDialog(int studentCount, LayoutChoice defaults, Prompter& prompter,
                                         QWidget* parent)
    : QDialog(parent), m_students(std::max(1, studentCount)), m_defaults(defaults), m_choice(defaults),
      m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Seating Chart Layout"));
    auto* form = new QFormLayout;
    m_rows = NumberChoices(m_students, this);
    m_rows->setObjectName(QStringLiteral("rows"));
    m_perRow = NumberChoices(m_students, this);
    m_perRow->setObjectName(QStringLiteral("seatsPerRow"));
    m_perSeat = NumberChoices(m_students, this);
    m_perSeat->setObjectName(QStringLiteral("studentsPerSeat"));
    form->addRow(QStringLiteral("Number of Rows:"), m_rows);
    form->addRow(QStringLiteral("Number of Seats In Each Row:"), m_perRow);
    form->addRow(QStringLiteral("Number of Students Per Seat:"), m_perSeat);
    auto* restore = new QPushButton(QStringLiteral("Restore to Defaults"), this);
    restore->setObjectName(QStringLiteral("restoreDefaults"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(restore);
    layout->addWidget(OkCancel(this));
    // The defaults are shown before the signals are connected, so this first fill triggers no
    // reconciling.
    Show(m_choice);

    connect(restore, &QPushButton::clicked, this, [this] { Show(m_choice = m_defaults); });
    connect(m_perRow, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Show sets m_showing while it moves all three boxes, so these handlers ignore those
        // changes instead of recomputing the choice again. Indices are 0-based, hence index + 1.
        if (!m_showing)
            Show(m_choice = ChooseSeatsPerRow(m_students, m_choice, index + 1));
    });
    connect(m_rows, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing)
            return;
        m_choice = ChooseRows(m_students, m_choice, index + 1);
        // A choice with fitError is still shown, after the fit message has been given.
        if (m_choice.fitError)
            m_prompter.Inform(kLayoutFitMessage);
        Show(m_choice);
    });
    connect(m_perSeat, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_showing)
            return;
        m_choice = ChooseStudentsPerSeat(m_students, m_choice, index + 1);
        if (m_choice.fitError)
            m_prompter.Inform(kLayoutFitMessage);
        Show(m_choice);
    });
}

void SeatingLayoutDialog::Show(const LayoutChoice& choice)
{
    m_showing = true;
    // Clamping puts out-of-range values on a valid index; for example, with 30 students, rows 0
    // shows as 1 and rows 40 shows as 30.
    m_rows->setCurrentIndex(std::clamp(choice.rows, 1, m_students) - 1);
    m_perRow->setCurrentIndex(std::clamp(choice.perRow, 1, m_students) - 1);
    m_perSeat->setCurrentIndex(std::clamp(choice.studentsPerSeat, 1, m_students) - 1);
    m_showing = false;
}

ReseatDialog::ReseatDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Change Seating Positions"));
    auto* group = new QGroupBox(QStringLiteral(" Re-Seat Students: "), this);
    auto* inner = new QVBoxLayout(group);
    const QString names[] = {QStringLiteral("Manually"), QStringLiteral("Alphabetically"),
                             QStringLiteral("GradeSheet Order"), QStringLiteral("Randomly")};
    // The buttons are created in Method order, so the array index is the enum value that Chosen
    // returns.
    for (int k = 0; k < 4; ++k) {
        m_buttons[k] = new QRadioButton(names[k], group);
        inner->addWidget(m_buttons[k]);
    }
    m_buttons[GradeSheetOrder]->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(OkCancel(this));
}

ReseatDialog::Method ReseatDialog::Chosen() const
{
    for (int k = 0; k < 4; ++k)
        if (m_buttons[k]->isChecked())
            return Method(k);
    // This is reached only when no button is checked, and then gives the preset choice.
    return GradeSheetOrder;
}

TSChartQuery::TSChartQuery(const QString& className, const QStringList& chartNames, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Seating Chart"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Please select the seating chart to use for"), this));
    layout->addWidget(new QLabel(className, this));
    m_list = new QListWidget(this);
    m_list->addItems(chartNames);
    // Preselecting the first row makes OK return chart 0 unless another is picked; an empty list
    // leaves the current row at -1.
    if (!chartNames.isEmpty())
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    layout->addWidget(OkCancel(this));
}

int TSChartQuery::ChosenChart() const
{
    return m_list->currentRow();
}
