/*
 * Lays out the Analyze statistics grid over the class document. Rebuild lists the column blocks:
 * the final grade, then each term only when there are two or more, then each exam. Every block has
 * one column per chosen student statistic, with at least one column. Counts, headings and values
 * are computed on demand from the document in Text, which only places results from the statistics
 * functions. The session's changed and replaced signals rerun Rebuild through CatchUp.
 */
#include "ui/gradebookpages/analyzemodel.h"

#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/statistics.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/gridheader.h"

#include <QBrush>
#include <QColor>
#include <QFont>

AnalyzeModel::AnalyzeModel(ClassEditSession& session, QObject* parent)
    : GridTableModel(parent), m_session(session)
{
    Rebuild();
    // On changed, the lambda passed to CatchUp reports whether the block list differs from before.
    // On replaced it always reports true.
    auto reset = [this] {
        const std::vector<Block> before = m_blocks;
        CatchUp([&] {
            Rebuild();
            return m_blocks != before;
        });
    };
    connect(&session, &ClassEditSession::changed, this, reset);
    connect(&session, &ClassEditSession::replaced, this, [this] {
        CatchUp([this] {
            Rebuild();
            return true;
        });
    });
}

void AnalyzeModel::Rebuild()
{
    const classtype& doc = m_session.Class();
    m_blocks.clear();
    // The final-grade block, Block{0, 0}, always comes first.
    m_blocks.push_back(Block{0, 0});
    // With a single term no term blocks are added, because its average would repeat the final
    // grade.
    if (doc.TermCount() > 1)
        for (int t = 1; t <= doc.TermCount(); ++t)
            m_blocks.push_back(Block{t, 0});
    for (int e = 1; e <= doc.ExamCount(); ++e)
        m_blocks.push_back(Block{0, e});
}

int AnalyzeModel::StatisticRows() const
{
    const classtype& doc = m_session.Class();
    // Statistic rows are one set for all students plus one set per group. For example, groupSize 3
    // with 2 exam statistics gives (1 + 3) * 2 = 8 rows.
    const int groups = doc.groupSize > 0 ? 1 + doc.groupSize : 1;
    return groups * int(doc.examStatistics.size());
}

int AnalyzeModel::BlockWidth() const
{
    // At least 1, so each block keeps a column even when no student statistic is chosen.
    return std::max<int>(1, int(m_session.Class().studentStatistics.size()));
}

int AnalyzeModel::rowCount(const QModelIndex& parent) const
{
    // Rows are the header, the statistics, two empty rows and the students. With no statistics and
    // 10 students, StudentRow(10) is 1 + 0 + 2 + 9 = 12, giving 13 rows.
    return parent.isValid() ? 0 : StudentRow(m_session.Class().StudentCount()) + 1;
}

int AnalyzeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + BlockCount() * BlockWidth();
}

QVariant AnalyzeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row(), column = index.column();
    if (row < kHeaderRows)
        return HeaderRowData(role, Text(row, column));
    if (column == 0 && role == Qt::BackgroundRole)
        return HeaderRowData(role, QString());
    if (role == Qt::ToolTipRole && column > 0) {
        const QStringList& stats = m_session.Class().studentStatistics;
        // The tooltip is the statistic name of the column within its block. QStringList::value
        // returns an empty string when that index is out of range, for example when no statistic
        // is chosen.
        return stats.value((column - 1) % BlockWidth());
    }
    if (role == Qt::TextAlignmentRole && column > 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return Text(row, column);
}

QString AnalyzeModel::Text(int row, int column) const
{
    classtype& doc = m_session.Class();
    // For example, with BlockWidth 3, column 5 gives block (5 - 1) / 3 = 1 and within (5 - 1) % 3
    // = 1.
    const int block = column > 0 ? (column - 1) / BlockWidth() : -1;
    const int within = column > 0 ? (column - 1) % BlockWidth() : 0;
    if (row < kHeaderRows) {
        if (column == 0)
            return QStringLiteral("Name");
        // Only the first column of a block carries its heading.
        if (within != 0 || block >= BlockCount())
            return QString();
        const Block& b = m_blocks[size_t(block)];
        if (b.exam > 0)
            return doc.exams[size_t(b.exam - 1)].name;
        return b.term == 0 ? QStringLiteral("Final Grade") : QStringLiteral("Term Avg");
    }
    const int statRow = row - kHeaderRows;
    const int statCount = int(doc.examStatistics.size());
    if (statRow < StatisticRows()) {
        // Reaching this point means StatisticRows is above 0, so statCount is nonzero. groupBlock
        // 0 covers all students, and blocks 1 to groupSize become groups 0 to groupSize - 1, shown
        // as "(0)", "(1)" and so on.
        const int groupBlock = statCount > 0 ? statRow / statCount : 0;
        const int group = groupBlock - 1; // -1: every student
        const QString& name = doc.examStatistics[statRow % statCount];
        if (column == 0)
            return group < 0 ? name
                             : name + QStringLiteral("  (") + QString::number(group) + QLatin1Char(')');
        if (within != 0 || block >= BlockCount())
            return QString();
        const Block& b = m_blocks[size_t(block)];
        return ClassStatistic(doc, name, b.exam, 0, group, b.term);
    }
    // The two empty rows between the statistics and the students fall below student 1 and return
    // blank text.
    const int student = row - StudentRow(1) + 1;
    if (student < 1 || student > doc.StudentCount())
        return QString(); // the two empty rows
    if (column == 0) {
        const QString name = doc.StudentAt(student)->Field(1);
        return name.trimmed().isEmpty() ? QStringLiteral("?") : name;
    }
    if (block >= BlockCount() || within >= doc.studentStatistics.size())
        return QString();
    const QString& name = doc.studentStatistics[within];
    const Block& b = m_blocks[size_t(block)];
    // Exam blocks use the per-exam statistic. Term and final-grade blocks use the term statistic,
    // with term 0 for the final grade.
    if (b.exam > 0)
        return StudentExamStatistic(doc, m_session.Context(), name, student, b.exam, false);
    return StudentTermStatistic(doc, GradeScales(m_session.Context()), name, student, b.term);
}
