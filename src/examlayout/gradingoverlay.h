#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What a handed-in exam adds to its test's layout when the teacher grades
// it: the student's answers written in, red crosses over wrong answers with
// the real answer, the points given, the teacher's comments; or, for the
// class summary, each exam's grade and the answer statistics under the
// questions. The layout draws it with the test, so the screen and the paper
// show one and the same page.

// One answer as the grading shows it.
struct GradedAnswer
{
    QString response;   // what the student answered, as shown
    bool wrong = false; // crossed out in red
    QString realAnswer; // what was expected, shown with a wrong answer
};

// A line listed under a question.
struct GradingNote
{
    QString text;
    bool bold = false;
};

// What one question of the test shows.
struct GradedQuestion
{
    bool answered = false; // the exam has a response to the question
    double points = 0;     // the points of its first response
    QString comment;       // the teacher's comment for this student
    GradedAnswer answer;   // choices, true/false, fill-in and essays
    // Matching: one per left item, in order; crossword: one per clue, in
    // the reading order of its placements.
    std::vector<GradedAnswer> parts;
    std::vector<GradingNote> notes; // the summary's statistics
};

struct GradingOverlay
{
    enum class View {
        Summary, // the class statistics: no responses, notes under the questions
        Exam,    // one student's exam
    };
    View view = View::Exam;

    // Exam: the exam's label (left) and its grade and score (red, large,
    // right-aligned) on one line, and the "Handed in at" line (green), above
    // the test.
    QString label;
    QString gradeLine;
    QString handedIn;
    // The student's input values, written in the blanks of the input requests.
    QStringList inputs;

    // Summary: "Class Statistics for ..." and one row per exam, above the test.
    QString statisticsTitle;
    struct ExamRow
    {
        QString label;
        QString grade;
        QString score;
    };
    std::vector<ExamRow> rows;

    // By section and question (both 0-based); a question without an entry
    // shows as the test prints it.
    std::vector<std::vector<GradedQuestion>> questions;

    const GradedQuestion* Question(int section, int question) const
    {
        if (section < 0 || size_t(section) >= questions.size())
            return nullptr;
        const auto& list = questions[size_t(section)];
        return question >= 0 && size_t(question) < list.size() ? &list[size_t(question)] : nullptr;
    }
};
