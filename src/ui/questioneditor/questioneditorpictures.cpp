/*
 * Renders the question editor once per sample question and saves each render as a PNG. It builds a
 * throwaway TestDocument holding one section, then, for each sample, opens a fresh editor on a new
 * question in section 1, fills in the text and choice rows, shows it, lets pending events run and
 * grabs the window into a file named after the kind's entry in the kind box. The multiple-choice
 * sample also produces a math picture and a second-tab picture. The first failed save stops the
 * run with false.
 */
#include "ui/questioneditor/questioneditorpictures.h"

#include "exams/testdocument.h"
#include "exams/testoperations.h"
#include "ui/questioneditor/choicerows.h"
#include "ui/questioneditor/mathoptionspanel.h"
#include "ui/questioneditor/questioneditordialog.h"
#include "ui/questioneditor/variabletablemodel.h"
#include "ui/richtext/richtexteditor.h"
#include <QComboBox>
#include <QTabWidget>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>

namespace {

// One picture's content; each pair fills the first and second column of one choice row, and empty
// pairs still count as rows, so the true/false sample asks for two blank rows.
struct Sample
{
    int kind;
    QString text;
    QList<QPair<QString, QString>> choices;
};

// Built once on the first call and kept for the rest of the program.
const QList<Sample>& Samples()
{
    static const QList<Sample> samples = {
        {kMultipleChoice,
         QStringLiteral("Which planet is closest to the Sun?"),
         {{QStringLiteral("Mercury"), {}},
          {QStringLiteral("Venus"), {}},
          {QStringLiteral("Earth"), {}},
          {QStringLiteral("Mars"), {}}}},
        {kTrueFalse, QStringLiteral("Water boils at 100 degrees Celsius at sea level."), {{}, {}}},
        {kMatching,
         QStringLiteral("Match each country with its capital."),
         {{QStringLiteral("France"), QStringLiteral("Paris")},
          {QStringLiteral("Italy"), QStringLiteral("Rome")},
          {QStringLiteral("Spain"), QStringLiteral("Madrid")}}},
        {kEssay, QStringLiteral("Describe the water cycle in your own words."), {}},
        {kCrossword,
         QStringLiteral("Solve the crossword about the solar system."),
         {{QStringLiteral("The red planet"), QStringLiteral("MARS")},
          {QStringLiteral("Our star"), QStringLiteral("SUN")},
          {QStringLiteral("The ringed planet"), QStringLiteral("SATURN")}}},
        {kWordFind,
         QStringLiteral("Find the names of the planets."),
         {{QStringLiteral("MERCURY"), {}},
          {QStringLiteral("VENUS"), {}},
          {QStringLiteral("EARTH"), {}},
          {QStringLiteral("JUPITER"), {}}}},
        {kFillInBlank, QStringLiteral("The capital of France is ______."), {}},
    };
    return samples;
}

// Turns each run of characters outside a-z and 0-9 into a single hyphen after lowercasing, e.g.
// "True/False" gives "true-false".
QString Slug(const QString& kindName)
{
    QString slug = kindName.toLower();
    slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    return slug;
}

} // namespace

bool SaveQuestionEditorPictures(AppContext& context, const QString& folder)
{
    // The result is not checked; a folder that cannot be made surfaces as the first save failing.
    QDir().mkpath(folder);
    TestDocument document;
    sectiontype section;
    section.N = QStringLiteral("Part A");
    AppendSection(document.Test(), section);
    for (const Sample& sample : Samples()) {
        TQuestionEditor editor(context, document);
        editor.OpenNew(1, sample.kind);
        editor.QuestionText()->SetText(sample.text);
        if (!sample.choices.isEmpty()) {
            // Chooses the count entry whose item data equals the number of choices before the rows
            // are filled.
            editor.CountBox()->setCurrentIndex(editor.CountBox()->findData(int(sample.choices.size())));
            for (int i = 0; i < sample.choices.size(); ++i) {
                editor.Choices()->SetFirst(i, sample.choices[i].first);
                editor.Choices()->SetSecond(i, sample.choices[i].second);
            }
        }
        editor.show();
        // Repeated passes let deferred layout and paint events finish so the grab shows the
        // settled window.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // Uses the kind constant as an index into the kind box, so the file name follows that
        // box's item order.
        const QString name = Slug(editor.KindBox()->itemText(sample.kind));
        if (!editor.grab().save(QDir(folder).filePath(QStringLiteral("question-editor-%1.png").arg(name))))
            return false;
        if (sample.kind == kMultipleChoice) {
            // The random options of a math question, on their own page.
            editor.Math()->UseRandomNumbers()->setChecked(true);
            editor.Math()->Variables()->Add(1, false);
            editor.Math()->Variables()->Add(2, true);
            editor.QuestionText()->SetText(QStringLiteral("What is <RNUM1> + <RNUM2>?"));
            QApplication::processEvents();
            if (!editor.grab().save(QDir(folder).filePath(QStringLiteral("question-editor-math.png"))))
                return false;
            // Index 1 is the second tab.
            editor.Pages()->setCurrentIndex(1);
            QApplication::processEvents();
            if (!editor.grab().save(
                    QDir(folder).filePath(QStringLiteral("question-editor-random-options.png"))))
                return false;
        }
        // Hidden before the editor goes out of scope at the end of this pass.
        editor.hide();
    }
    return true;
}
