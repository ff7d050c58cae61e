#pragma once

#include "grading/postresults.h"

#include <QDialog>

class AppContext;
class QCheckBox;
class QLabel;
class QTableWidget;

// "Post Exams": where the grades go.
class TPostExams : public QDialog
{
    Q_OBJECT
public:
    explicit TPostExams(QWidget* parent = nullptr);
    QCheckBox* GradebookBox() const { return m_gradebook; }
    QCheckBox* MailBox() const { return m_mail; }
    QCheckBox* NameOnlyBox() const { return m_nameOnly; }
    QLabel* Warning() const { return m_warning; }
    PostOptions Options() const;

private:
    QCheckBox* m_gradebook;
    QCheckBox* m_mail;
    QCheckBox* m_nameOnly;
    QLabel* m_warning;
};

// "Result of Posting Exam": each exam of the test and where the last post
// put it.
class TPostResult : public QDialog
{
    Q_OBJECT
public:
    TPostResult(const TestData& list, const QString& testName, QWidget* parent = nullptr);
    QTableWidget* Table() const { return m_table; }

private:
    QTableWidget* m_table;
};

// "Post Grades" for the exams of a test: the options, every catalogued
// class, then the messages and results sent to the server, and the result.
// Works on a fresh exam list and saves it; false when nothing was posted.
bool PostExamGrades(AppContext& context, const QString& testName, QWidget* parent);
