#pragma once

#include "exams/questiontype.h"

#include <QString>
#include <optional>

class AppContext;
class QWidget;
class TestDocument;

// The editors of a test's parts: the question editor, the section editor and
// the rich-text editor window. All are modal; they change the document only
// when the teacher stores (OK, or Next/Previous in the question editor), and
// every store discards the document's undo copy.

// Stored: at least one store happened (the caller repaints and auto-saves).
// Cancelled: the document is as it was.
enum class EditOutcome { Stored, Cancelled };

// Which question the question editor works on. Positions are 1-based and
// looked up again after every change, never kept as pointers.
struct QuestionPosition
{
    // The question's section; for a new question the section it goes to
    // (0 or less: the selected item's section, else the last section).
    int section = 0;
    // The question's place in its section; 0 for a new question.
    int question = 0;
    // The kind a new question starts with.
    int newKind = kMultipleChoice;

    static QuestionPosition New(int section, int kind = kMultipleChoice) { return {section, 0, kind}; }
    static QuestionPosition Existing(int section, int question) { return {section, question, 0}; }
    bool IsNew() const { return question <= 0; }
};

// The question editor. A new question is appended to its section and becomes
// the only selected item (the caller scrolls it into view); an edited one is
// replaced in place, or moved to the end of the section the teacher chose.
// Next and Previous store first, then move the selection through the test,
// so after Stored the selected question is the one the editor showed last.
// Needs a test with at least one section.
EditOutcome EditQuestion(AppContext& context, TestDocument& document, QuestionPosition position,
                         QWidget* parent);

// The section editor for section s (1-based), or for a new section appended
// at the end when s is 0 or less.
EditOutcome EditSection(AppContext& context, TestDocument& document, int s, QWidget* parent);

// The rich-text editor window: shows a stored text (RTF, or plain text in
// Times New Roman 10) and gives back the edited one as stored RTF (empty
// when it shows nothing); nothing when the teacher cancelled. The plain-text
// and HTML forms of stored texts are RichText::ToPlainText / ToHtml.
std::optional<QString> EditRichText(AppContext& context, const QString& stored, const QString& title,
                                    QWidget* parent);
