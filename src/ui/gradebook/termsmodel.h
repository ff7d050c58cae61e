#pragma once

#include <QAbstractTableModel>

class ClassEditSession;

// The "Terms" grid of the Categories/Terms page: a header row, then one row
// per term with "Starting Date", "Ending Date" (date pickers) and "Term
// Description". A new start date moves the term's exams with it and
// realigns the attendance days.
class TermsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TermsModel(ClassEditSession& session, QObject* parent = nullptr);

    // The term (1-based) of a row; 0 for the header.
    static int TermOfRow(int row) { return row; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    ClassEditSession& m_session;
    int m_rows = 0;
};
