#pragma once

#include <QDialog>
#include <QStringList>

class AppContext;
class QListWidget;
class QPrinter;
struct TestData;
struct testtype;

// A check list of names, all ticked: "Select Exams".
class TSelectExams : public QDialog
{
    Q_OBJECT
public:
    TSelectExams(const QStringList& names, QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    // Positions (0-based) of the ticked names.
    std::vector<int> Ticked() const;

private:
    QListWidget* m_list;
};

// The chosen exams of the test, each in the exam view on a page of its own,
// in chooser order.
void PrintExamPages(AppContext& context, const TestData& list, const QString& testName, const testtype& test,
                    const std::vector<int>& chosen, QPrinter& printer);

// "Print Out Hard Copy": the exams to print, the printer, then the pages.
void PrintExams(AppContext& context, const TestData& list, const QString& testName, const testtype& test,
                QWidget* parent);
