#pragma once

#include <QDialog>

class AppContext;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
struct HandedInExam;
struct questiontype;

// "Grade Exam Question": the question as the students read it, and the
// teacher's points, comment and done mark for one question of one exam.
// What the dialog holds is stored on OK only.
class TGradeExamQuestion : public QDialog
{
    Q_OBJECT
public:
    TGradeExamQuestion(AppContext& context, HandedInExam& exam, const questiontype& question, int item,
                       QWidget* parent = nullptr);

    QTextEdit* QuestionBox() const { return m_text; }
    QDoubleSpinBox* PointsBox() const { return m_points; }
    QPlainTextEdit* CommentBox() const { return m_comment; }
    QPlainTextEdit* AnswerBox() const { return m_answer; }
    QPlainTextEdit* InformationBox() const { return m_information; }
    QCheckBox* DoneBox() const { return m_done; }
    QLabel* OutOfLabel() const { return m_outOf; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void reject() override;

private:
    void Ok();
    void Store();

    AppContext& m_context;
    HandedInExam& m_exam;
    const questiontype& m_question;
    int m_response;
    bool m_essay;
    bool m_leaving = false;
    QTextEdit* m_text;
    QLabel* m_outOf;
    QDoubleSpinBox* m_points;
    QCheckBox* m_done;
    QPlainTextEdit* m_comment;
    QPlainTextEdit* m_information;
    QPlainTextEdit* m_answer;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
