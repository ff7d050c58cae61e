#pragma once

#include <QDialog>
#include <QList>

class AppContext;
class QListWidget;

// "Select Classes": the gradebooks of the catalogue with a check box each,
// for the classes that a posted document is open to.
class TSelectClasses : public QDialog
{
    Q_OBJECT
public:
    TSelectClasses(AppContext& context, const QString& prompt, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    // Catalogue positions (1-based) of the checked gradebooks.
    QList<int> Checked() const;

private:
    QListWidget* m_list;
};
