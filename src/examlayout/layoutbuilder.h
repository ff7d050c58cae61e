#pragma once

#include "examlayout/pagewriter.h"
#include "examlayout/puzzledrawing.h"
#include "examlayout/testlayout.h"

#include <functional>

struct GradedAnswer;
struct GradedQuestion;
struct questiontype;
struct sectiontype;
struct testtype;

// Walks a test in order and places it on pages: the page header, each
// section heading, each question block by kind, math versions in columns.
class LayoutBuilder
{
public:
    LayoutBuilder(const testtype& test, const LayoutOptions& options);
    // Lays the whole test out into `out`.
    void Run(TestLayout& out);

    // The page geometry the options give for the test.
    static PageGeometry GeometryFor(const testtype& test, const LayoutOptions& options);

private:
    bool Screen() const { return m_options.target == LayoutTarget::Screen; }
    // Measures without changing the position or the running question number.
    qreal MeasureBlock(const std::function<void()>& work, qreal* widest = nullptr);
    // Measures the block, moves it to the next page when it does not fit, then places it.
    void KeptTogether(const std::function<void()>& work, qreal lineHeight);

    void Header();
    void SectionHeading(int s);
    void QuestionItem(int s, int q);
    void Versions(const sectiontype& section, const questiontype& question);
    int VersionColumns(const sectiontype& section, const std::vector<questiontype>& versions);
    // One numbered question block; version 0 for a question without random numbers.
    void Block(const sectiontype& section, const questiontype& question, int version);
    void AnswerBlank(const questiontype& question, int version, const QFont& font);
    void Choices(const questiontype& question, int version, const QFont& font, qreal column);
    void Matching(const questiontype& question, int version, const QFont& font, qreal column);
    void WritingRows(const questiontype& question, int rows, const QFont& font, qreal column);

    // The grading overlays (gradingblocks.cpp).
    bool ExamView() const;
    // The graded question a block of version `version` shows, or null.
    const GradedQuestion* GradedBlock(int version) const;
    void GradingHeader();
    QString InputValue(int request) const;
    void GradedComment(const GradedQuestion& graded, const QFont& font);
    // "(4 pts)" and "of " + the usual label.
    QStringList GradedPointsLabels(const GradedQuestion& graded, const QString& usual) const;
    // The student's choice in the answer blank.
    void GradedAnswerBlank(const GradedQuestion& graded, const QFont& font);
    // A response in an underlined blank at x on the current line, crossed out when wrong.
    QRectF GradedBlank(qreal x, const GradedAnswer& answer, const QFont& font);
    // A fill-in or essay response written out under the question.
    void GradedWriting(const GradedAnswer& answer, const QFont& font, qreal column, bool crossable);
    void CrossOut(const QRectF& rect);
    void RealAnswer(qreal column, const QString& text, const QFont& font);
    void GradedCrossword(const questiontype& question, const GradedQuestion& graded);
    void GradingNotes(const GradedQuestion& graded, const QFont& font, qreal column);

    const testtype& m_test;
    LayoutOptions m_options;
    PageWriter m_writer;
    PuzzleDrawOptions m_puzzle;
    int m_number = 0;
    int m_digits = 1;
    // The overlay entry of the question being laid out.
    const GradedQuestion* m_graded = nullptr;
};
