#pragma once

#include "ui/gradebook/headedlistmodel.h"

// The "Terms" grid of the Categories/Terms page: a header row, then one row
// per term with "Starting Date", "Ending Date" (date pickers) and "Term
// Description". A new start date moves the term's exams with it and
// realigns the attendance days.
class TermsModel : public HeadedListModel
{
    Q_OBJECT
public:
    explicit TermsModel(ClassEditSession& session, QObject* parent = nullptr);

    // The term (1-based) of a row; 0 for the header.
    static int TermOfRow(int row) { return row; }

protected:
    int ItemCount() const override;
    QVariant ItemData(int term, int column, int role) const override;
    bool SetItem(int term, int column, const QVariant& value) override;
};
