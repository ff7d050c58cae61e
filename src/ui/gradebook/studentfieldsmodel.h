#pragma once

#include <QAbstractTableModel>

class ClassEditSession;

// The Student page's "Student Information:" grid for the current student:
// one row per student field (name, value), then "Student Password" and
// "Parent Password". Editing a name renames the field for every student;
// the fields the program relies on keep their names.
class StudentFieldsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StudentFieldsModel(ClassEditSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The field (1-based) shown in a row; 0 for the header and password rows.
    int FieldOfRow(int row) const;

    // Renames field `field` (1-based); refuses "Name", team fields, the
    // e-mail fields, "General Notes", blank and taken names, telling why.
    static bool RenameField(ClassEditSession& session, int field, const QString& name);

private:
    void Rebuild();

    ClassEditSession& m_session;
    int m_rows = 0;
};
