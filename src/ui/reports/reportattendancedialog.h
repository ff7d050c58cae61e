#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class classtype;

// "Attendance Object": the class's attendance codes to check, those the
// object shows checked.
class TEditReportAttndObject : public QDialog
{
    Q_OBJECT
public:
    TEditReportAttndObject(const classtype& doc, const QStringList& shown, QWidget* parent = nullptr);

    // The checked codes in the class's order.
    QStringList Codes() const;
    QListWidget* List() const { return m_list; }

private:
    QListWidget* m_list;
};
