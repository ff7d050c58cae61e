#pragma once

#include <QAbstractTableModel>

class ClassEditSession;

// The grade sheet's student-information view: one row per student and one
// column per student field (the first headed "Student Name"), read from and
// written to the class document directly.
class StudentInfoModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StudentInfoModel(ClassEditSession& session, QObject* parent = nullptr);

    // The field (1-based) of a column; 0 for the number column.
    static int FieldOfColumn(int column) { return column; }
    static int StudentOfRow(int row) { return row; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void Rebuild();

    ClassEditSession& m_session;
    int m_rows = 0;
    int m_columns = 0;
};
