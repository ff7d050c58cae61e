/*
 * Lists every attendance code of the class as a checkable row, checked when its name is in shown.
 * Codes reads the check marks back in row order, which is the order of doc.codes.
 */
#include "ui/reports/reportattendancedialog.h"

#include "gradebook/classtype.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TEditReportAttndObject::TEditReportAttndObject(const classtype& doc, const QStringList& shown,
                                               QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TEditReportAttndObject"));
    setWindowTitle(QStringLiteral("Attendance Object"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Attendance Codes to Display:"), this));
    m_list = new QListWidget(this);
    // Codes are matched by name. Names in shown that the class lacks get no row, so Codes leaves
    // them out.
    for (const AttendanceCode& code : doc.codes) {
        auto* item = new QListWidgetItem(code.name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(shown.contains(code.name) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(320, 360);
}

// Reads the current check marks, whichever button closed the dialog.
QStringList TEditReportAttndObject::Codes() const
{
    QStringList codes;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            codes << m_list->item(row)->text();
    return codes;
}
