#pragma once

#include <QAbstractTableModel>

class ClassEditSession;

// The "Category Setup" grid of the Categories/Terms page: a header row, then
// one row per category with its name (suggested names or typed), "% of
// Grade" ("1 %" .. "100 %"), "Grading Method" (every scale) and "# of
// Grades to Drop" (0 .. 9).
class CategoriesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CategoriesModel(ClassEditSession& session, QObject* parent = nullptr);

    static int CategoryOfRow(int row) { return row; }
    static QStringList SuggestedNames();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ClassEditSession& m_session;
    int m_rows = 0;
};
