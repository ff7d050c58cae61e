#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>

class RichTextLayout;

// A part of a test that can be selected on its page.
struct LayoutItem
{
    enum class Kind { None, Header, Section, Question };
    Kind kind = Kind::None;
    int section = 0;  // 1-based; 0 for the header
    int question = 0; // 1-based within the section; 0 for a section heading

    static LayoutItem Header() { return {Kind::Header, 0, 0}; }
    static LayoutItem Section(int s) { return {Kind::Section, s, 0}; }
    static LayoutItem Question(int s, int q) { return {Kind::Question, s, q}; }
    bool IsNone() const { return kind == Kind::None; }
    bool operator==(const LayoutItem&) const = default;
};

// What a placed element is, so that a reader of the layout finds it.
enum class ElementRole {
    AnswerKeyTitle, // "ANSWER KEY"
    ExamCode,       // "Exam Code: " + code
    TestName,       // right-aligned test name
    InputRequest,   // "Name:" and its blank
    TestHeader,     // the header text
    SectionName,    // bold section name
    SectionPoints,  // "(8 points)" or "(2 points each; 8 points total)"
    SectionDirections,
    QuestionNumber, // "12."
    AnswerBlank,    // "_______", or the answer in answer-key mode
    QuestionPoints, // "(2 pts)"
    QuestionText,
    ChoiceLabel,  // "A.     ", "True.  ", "A." + mark of a matching pair
    ChoiceText,   // choice text, matching left item
    MatchBlank,   // "_______ " of a matching pair
    MatchNumber,  // right-hand number of a matching pair
    MatchText,    // right-hand item
    EssayWords,   // "(500 words maximum)"
    WritingRow,   // one row of essay or fill-in writing space
    FillInAnswer, // "Answer: " + the expected answer
    AnswerInfo,   // QAM in answer-key mode on paper
    ImportBox,    // "Import question"
    PuzzleCell,   // a crossword or word-find cell (text: its letter, if drawn)
    PuzzleNumber, // a crossword clue number in its cell
    PuzzleGridLine,
    PuzzleHeading, // "Across", "Down"
    PuzzleClue,    // "3. clue" or a word-find word
    PuzzlePlaceholder,
    Rule, // a line of underscores drawn as a rule
    // Grading overlays.
    GradingHeader,  // the grade and score, "Handed in at", the summary's title and exam rows
    GradedComment,  // "#3 Graded Comments:" and the teacher's comment
    GradedResponse, // the student's answer written in
    GradingCross,   // a stroke of the red cross over a wrong answer
    RealAnswer,     // the expected answer beside a wrong one
    GradingNote,    // a line of the summary's statistics under a question
};

// One thing placed on a page.
struct LayoutElement
{
    enum class Shape {
        Text,     // text drawn in font at rect (baseline from the font's ascent)
        RichText, // a laid-out rich text drawn at rect's top-left
        Line,     // a line from rect's top-left to its bottom-right
        Box,      // a rectangle outline; filled with fill when it is valid
    };
    Shape shape = Shape::Text;
    ElementRole role = ElementRole::QuestionText;
    int page = 0; // 0-based
    QRectF rect;  // device pixels
    QString text; // the text drawn (or the plain text of a rich text)
    QFont font;   // point size as at 96 dpi
    QColor colour = Qt::black;
    QColor fill; // boxes and cells: the fill, when valid
    bool underline = false;
    Qt::Alignment align = Qt::AlignLeft;   // texts: within rect
    Qt::PenStyle penStyle = Qt::SolidLine; // boxes
    qreal penWidth = 1;                    // lines, in pixels at 96 dpi
    // Marked answers are blue on screen; a selected item's black parts turn green.
    bool markedAnswer = false;
    LayoutItem item;
    std::shared_ptr<const RichTextLayout> richText;
};

// The area a selectable item takes on one page.
struct ItemArea
{
    LayoutItem item;
    int page = 0;
    QRectF rect; // device pixels
};
