#pragma once

#include "ui/grid/gridtablemodel.h"

#include <vector>

class ClassEditSession;

// The statistics grid of the "Analyze" page. Column 0 is "Name"; then a
// block for the final grade and, with several terms, one per term ("Term
// Avg"), then one per exam, each with a column per chosen student
// statistic. Rows: the chosen exam statistics of all students and of each
// group, two empty rows, then one row per student. Every value comes from
// the class statistics; the model only places them.
class AnalyzeModel : public GridTableModel
{
    Q_OBJECT
public:
    explicit AnalyzeModel(ClassEditSession& session, QObject* parent = nullptr);

    // The first header row; the rows of statistics and students follow.
    static constexpr int kHeaderRows = 1;
    int StatisticRows() const;
    // The row of student n (1-based).
    int StudentRow(int student) const { return kHeaderRows + StatisticRows() + 2 + student - 1; }
    // The first column of block b (0-based: the term blocks, then the exams).
    int BlockColumn(int block) const { return 1 + block * BlockWidth(); }
    int BlockWidth() const;
    int BlockCount() const { return int(m_blocks.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Block
    {
        int term = 0; // for a term block; t = 0 is the final grade
        int exam = 0; // for an exam block
        bool operator==(const Block&) const = default;
    };
    void Rebuild();
    QString Text(int row, int column) const;

    ClassEditSession& m_session;
    std::vector<Block> m_blocks;
};
