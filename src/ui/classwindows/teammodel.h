#pragma once

#include <QAbstractTableModel>

class AppContext;
class classtype;

// The grid of the team window: a header row ("Student", "Assigned Team"),
// then every student's name and team number in the chosen project.
class TeamModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    TeamModel(AppContext& context, classtype& doc, QObject* parent = nullptr);

    void SetProject(const QString& project);
    const QString& Project() const { return m_project; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void classChanged();

private:
    AppContext& m_context;
    classtype& m_doc;
    QString m_project;
};
