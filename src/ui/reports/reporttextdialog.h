#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QDate;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class classtype;
struct globalsetuptype;

// "Edit Text Object": the text of a Text object, and six pick lists whose
// entries insert their field tag at the caret.
class TEditReportTextObject : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 48999;
    enum List { StudentFields, TestFields, StudentTest, Totals, Attendance, Misc, ListCount };

    TEditReportTextObject(const classtype& doc, const globalsetuptype& settings, const QDate& today,
                          const QString& text, QWidget* parent = nullptr);

    // The text as a report stores it: lines end in carriage return, line feed.
    QString Text() const;
    QPlainTextEdit* Editor() const { return m_editor; }
    QListWidget* PickList(List list) const { return m_lists[list]; }
    QComboBox* AttendanceTerm() const { return m_term; }

private:
    void Insert(QListWidgetItem* item);
    void KeepWithinLimit();

    QPlainTextEdit* m_editor;
    QComboBox* m_term;
    QList<QListWidget*> m_lists;
    bool m_limiting = false;
};
