#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class ClassEditSession;

// The Options page's grid: a header row, then one row per class option
// (option name, value) with a hint. Rows that do not apply are left out:
// "Popup Lesson At Start" without the lesson planner, "Attend Max Pts A
// Day" without the attendance grade, "View Terms" with a single term.
class OptionsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit OptionsModel(ClassEditSession& session, QObject* parent = nullptr);

    // The option names shown, in row order after the header.
    QStringList Options() const;
    // The row of an option; -1 when not shown.
    int RowOf(const QString& option) const;
    QString HintOf(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString OptionOf(int row) const;
    QString Value(const QString& option) const;
    QStringList Choices(const QString& option) const;

    ClassEditSession& m_session;
    QStringList m_shown;
};
