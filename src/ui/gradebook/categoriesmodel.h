#pragma once

#include "ui/gradebook/headedlistmodel.h"

// The "Category Setup" grid of the Categories/Terms page: a header row, then
// one row per category with its name (suggested names or typed), "% of
// Grade" ("1 %" .. "100 %"), "Grading Method" (every scale) and "# of
// Grades to Drop" (0 .. 9).
class CategoriesModel : public HeadedListModel
{
    Q_OBJECT
public:
    explicit CategoriesModel(ClassEditSession& session, QObject* parent = nullptr);

    static int CategoryOfRow(int row) { return row; }
    static QStringList SuggestedNames();

protected:
    int ItemCount() const override;
    QVariant ItemData(int category, int column, int role) const override;
    bool SetItem(int category, int column, const QVariant& value) override;
};
