#pragma once

#include "common/testdatafolder.h"
#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "ui/questioneditor/choicerows.h"
#include "ui/questioneditor/questioneditordialog.h"
#include "ui/richtext/richtexteditor.h"
#include "ui/uitestsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <memory>

// A test document of real sections in a temporary data folder, and a
// question editor over it; the prompter answers from the script.
struct QuestionEditorFixture : TestDataFolder
{
    TestDocument document;
    std::unique_ptr<TQuestionEditor> editor;

    QuestionEditorFixture() { document.Reset(Ctx()); }

    // A section; `fixedTotal` > 0 gives it that fixed points total.
    int AddSection(const QString& name, double fixedTotal = 0)
    {
        sectiontype section;
        section.N = name;
        section.UP = fixedTotal > 0;
        section.P = fixedTotal;
        AppendSection(document.Test(), section);
        return SectionCount(document.Test());
    }
    questiontype* AddQuestion(int s, const questiontype& question)
    {
        return AppendQuestion(document.Test(), question, s);
    }
    static questiontype MultipleChoice(const QString& text, double points = 5)
    {
        questiontype q;
        q.QT = kMultipleChoice;
        q.QS = text;
        q.QC = 2;
        q.QP = points;
        q.TA[1] = 1;
        q.ANS[1] = QStringLiteral("yes");
        q.ANS[2] = QStringLiteral("no");
        return q;
    }

    TQuestionEditor& OpenNew(int s, int kind)
    {
        editor = std::make_unique<TQuestionEditor>(Ctx(), document);
        editor->OpenNew(s, kind);
        return *editor;
    }
    TQuestionEditor& OpenExisting(int s, int q)
    {
        editor = std::make_unique<TQuestionEditor>(Ctx(), document);
        editor->OpenExisting(s, q);
        return *editor;
    }

    // The field the teacher clicked last, as the editor sees it.
    static void Focus(QWidget* field)
    {
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &event);
    }
    // Types into row r (0-based, of the visible five) of the choices.
    void TypeChoice(int r, const QString& first, const QString& second = QString())
    {
        const ChoiceRows::Row& row = editor->Choices()->RowAt(r);
        row.first->setPlainText(first);
        row.secondText->setPlainText(second);
        row.secondLine->setText(second);
    }
    void SetQuestionText(const QString& text) { editor->QuestionText()->SetText(text); }
    questiontype Stored(int s, int q) { return GetQuestionCopy(document.Test(), s, q); }
    int Count(int s) { return QuestionCount(document.Test(), s); }
};

// For TEST_F.
struct QuestionEditorTest : ::testing::Test, QuestionEditorFixture
{
};
