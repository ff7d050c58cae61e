/*
 * Builds the Analyze page: the AnalyzeModel grid on the left and, on the right, check lists for
 * exam and student statistics plus a group-size combo. Ticks and the combo choice are written to
 * the class through the session. ShowChoices copies the class's choices back into the controls on
 * every session change, with m_showing set so those updates are not written back. Column widths
 * are refit after each model reset.
 */
#include "ui/gradebookpages/analyzepage.h"

#include "gradebook/classtype.h"
#include "gradebook/statistics.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/analyzemodel.h"
#include "ui/grid/frozengrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The order of both lists is the order in which ticked statistics are stored and shown as rows or
// columns.
const QStringList& ExamStatisticNames()
{
    static const QStringList names{kStatMean, kStatMedian, kStatHigh, kStatLow, kStatDeviation};
    return names;
}

const QStringList& StudentStatisticNames()
{
    static const QStringList names{kStatRawScore,       kStatGrades,     kStatRank,
                                   kStatPercentCorrect, kStatPercentile, kStatGroup};
    return names;
}

QListWidget* CheckList(const QStringList& names, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The height is the row height times the item count, plus both frames and 4 pixels, so every
    // item shows without scrolling.
    list->setFixedHeight(list->sizeHintForRow(0) * int(names.size()) + 2 * list->frameWidth() + 4);
    return list;
}

QStringList Ticked(const QListWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->checkState() == Qt::Checked)
            names << list->item(row)->text();
    return names;
}

} // namespace

AnalyzePage::AnalyzePage(ClassEditSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("analyzePage"));
    auto* layout = new QHBoxLayout(this);
    m_model = new AnalyzeModel(session, this);
    m_grid = new FrozenGrid(this);
    m_grid->setObjectName(QStringLiteral("analyzeGrid"));
    m_grid->SetModel(m_model);
    // The header rows and the Name column stay fixed.
    m_grid->SetFrozenProvider([] { return std::pair<int, int>(AnalyzeModel::kHeaderRows, 1); });
    // A reset can change the number or width of the blocks, so the widths are fitted again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &AnalyzePage::FitColumns);
    layout->addWidget(m_grid, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("View Exam Statistics:"), this));
    m_examStats = CheckList(ExamStatisticNames(), this);
    side->addWidget(m_examStats);
    side->addWidget(new QLabel(QStringLiteral("View Student Statistics:"), this));
    m_studentStats = CheckList(StudentStatisticNames(), this);
    side->addWidget(m_studentStats);
    side->addWidget(new QLabel(QStringLiteral("Show Statistics for groups of:"), this));
    m_groups = new QComboBox(this);
    m_groups->addItem(QStringLiteral("No Grouping"));
    // Index 0 means no grouping, and index i means groups of i + 1, covering sizes 2 to 8.
    for (int g = 2; g <= 8; ++g)
        m_groups->addItem(QString::number(g));
    side->addWidget(m_groups);
    side->addStretch(1);
    layout->addLayout(side);

    ShowChoices();
    FitColumns();
    connect(&session, &ClassEditSession::changed, this, &AnalyzePage::ShowChoices);
    connect(&session, &ClassEditSession::replaced, this, &AnalyzePage::ShowChoices);
    connect(m_examStats, &QListWidget::itemChanged, this, &AnalyzePage::StatisticsTicked);
    connect(m_studentStats, &QListWidget::itemChanged, this, &AnalyzePage::StatisticsTicked);
    // activated fires only on a user's choice, so the setCurrentIndex call in ShowChoices does not
    // reach GroupsChosen.
    connect(m_groups, &QComboBox::activated, this, &AnalyzePage::GroupsChosen);
}

void AnalyzePage::ShowChoices()
{
    m_showing = true;
    const classtype& doc = m_session.Class();
    // setCheckState emits itemChanged, which would reach StatisticsTicked without the m_showing
    // guard.
    for (auto [list, chosen] :
         {std::pair{m_examStats, &doc.examStatistics}, std::pair{m_studentStats, &doc.studentStatistics}})
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(chosen->contains(list->item(row)->text()) ? Qt::Checked
                                                                                     : Qt::Unchecked);
    // A group size of 2 to 8 selects index size - 1; any other value shows "No Grouping".
    m_groups->setCurrentIndex(doc.groupSize >= 2 && doc.groupSize <= 8 ? doc.groupSize - 1 : 0);
    m_showing = false;
}

void AnalyzePage::FitColumns()
{
    // A block's heading names the whole block: its first column takes the
    // heading's width, the others the width of a number.
    const QFontMetrics metrics(m_grid->GridFont());
    m_grid->SetColumnWidth(0, 170);
    for (int b = 0; b < m_model->BlockCount(); ++b) {
        const int first = m_model->BlockColumn(b);
        const QString heading = m_model->index(0, first).data().toString();
        // Each heading's width plus 16 pixels, kept between 70 and 240.
        m_grid->SetColumnWidth(first, std::clamp(metrics.horizontalAdvance(heading) + 16, 70, 240));
        for (int c = first + 1; c < first + m_model->BlockWidth(); ++c)
            m_grid->SetColumnWidth(c, 56);
    }
}

void AnalyzePage::StatisticsTicked()
{
    if (m_showing)
        return;
    // Both lists are stored on every tick. MarkModified is used here rather than Recompute.
    m_session.BeginEdit();
    classtype& doc = m_session.Class();
    // Stored in the order of the lists, whatever order they were ticked in.
    doc.examStatistics = Ticked(m_examStats);
    doc.studentStatistics = Ticked(m_studentStats);
    m_session.MarkModified();
}

void AnalyzePage::GroupsChosen(int index)
{
    // Index 3 gives groups of 4, and index 0 gives 0 for no grouping. An unchanged size returns
    // before BeginEdit.
    const int size = index <= 0 ? 0 : index + 1;
    if (size == m_session.Class().groupSize)
        return;
    m_session.BeginEdit();
    m_session.Class().groupSize = size;
    // Recompute follows because the number of group rows changes with the size.
    m_session.Recompute();
}
