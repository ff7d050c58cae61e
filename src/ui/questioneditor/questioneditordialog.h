#pragma once

#include "exams/questionediting.h"
#include "ui/questioneditor/questioneditor.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class AppContext;
class ChoiceRows;
class MathOptionsPanel;
class PointsSpin;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class RichTextEditor;
class TestDocument;
struct testtype;

// The question editor: one question of any kind, new or taken from the
// test, stored into a section of the test when every check has passed.
// It keeps the question's position (section, number), never a pointer into
// the test, and looks the question up again after every change.
class TQuestionEditor : public QDialog
{
    Q_OBJECT
public:
    TQuestionEditor(AppContext& context, TestDocument& document, QWidget* parent = nullptr);

    // A new question of `kind` for section s (0 or less: the selected
    // item's section, else the last).
    void OpenNew(int s, int kind);
    // Question q of section s.
    void OpenExisting(int s, int q);

    QuestionPosition Position() const;
    bool IsNew() const { return m_isNew; }
    bool AnythingStored() const { return m_storedOnce; }

    // The question as the dialog holds it.
    questiontype BuildQuestion();
    // Validates and stores; false when the teacher went back to editing
    // (nothing stored then).
    bool Store();
    // OK: stores, then closes.
    void Accept();
    // Next and Previous: store first, then show the neighbouring question
    // of the whole test. False when storing was refused or there is none.
    bool ShowNext();
    bool ShowPrevious();
    // The insert list: 0 "A Random Number", 1 "The Answer", 2 "A Random BAD Answer".
    void InsertToken(int entry);
    // "Append Variable:" with the token chosen in the variable list.
    void AppendVariable();
    void CheckSpelling();
    // The crossword colour as 0x00BBGGRR (0: none).
    void SetCrosswordColor(int color);
    // "(" + share + " pts)" or empty when no share is shown.
    QString PointsPreview() const;

    // The controls, for the test editor's tests and this dialog's own.
    QComboBox* KindBox() const { return m_kind; }
    QComboBox* SectionBox() const { return m_section; }
    QComboBox* CountBox() const { return m_count; }
    PointsSpin* Points() const { return m_points; }
    QComboBox* PointsOption() const { return m_pointsOption; }
    QLabel* PreviewLabel() const { return m_preview; }
    RichTextEditor* QuestionText() const { return m_text; }
    QLineEdit* AnswerInfo() const { return m_answerInfo; }
    QComboBox* AnswerFontName() const { return m_fontName; }
    QComboBox* AnswerFontSize() const { return m_fontSize; }
    ChoiceRows* Choices() const { return m_choices; }
    QGroupBox* ChoicesBox() const { return m_choicesBox; }
    QCheckBox* DoNotRandomize() const { return m_noRandom; }
    QPushButton* ColorButton() const { return m_colorButton; }
    QGroupBox* EssayBox() const { return m_essayBox; }
    QCheckBox* OneLine() const { return m_oneLine; }
    QCheckBox* PrintLines() const { return m_printLines; }
    QCheckBox* CorrectByExpression() const { return m_byExpression; }
    QCheckBox* SuggestedOn() const { return m_suggestedOn; }
    QComboBox* Suggested() const { return m_suggested; }
    QCheckBox* MaximumOn() const { return m_maximumOn; }
    QComboBox* Maximum() const { return m_maximum; }
    QComboBox* Rows() const { return m_rows; }
    QGroupBox* WordFindBox() const { return m_wordFindBox; }
    QComboBox* LettersAcross() const { return m_letters; }
    QGroupBox* FillInBox() const { return m_fillInBox; }
    QLineEdit* FillInAnswer() const { return m_fillIn; }
    QCheckBox* DisplayPoints() const { return m_displayPoints; }
    QComboBox* Align() const { return m_align; }
    MathOptionsPanel* Math() const { return m_math; }
    QGroupBox* InsertBox() const { return m_insertBox; }
    QListWidget* InsertList() const { return m_insertList; }
    QComboBox* VariableTokens() const { return m_tokens; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* PreviousButton() const { return m_previous; }
    QTabWidget* Pages() const { return m_pages; }

protected:
    // The window's close button and Escape ask first.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    QWidget* BuildQuestionPage();
    void FillSections(int chosen);
    void ResetFields();
    void LoadQuestion(const questiontype& question);
    void ApplyKind(int kind);
    void UpdatePointsOption();
    void UpdatePreview();
    void UpdateNavigation();
    void RefreshTokenList();
    int ChosenSection() const;
    int ChosenKind() const;
    // The stored question the dialog edits, looked up from its position.
    questiontype* StoredQuestion() const;
    // Puts the question into the test as storing does (edit: over the
    // edited question, or moved to the chosen section; new: appended and
    // selected); returns the position it now has.
    QuestionPosition PutIntoTest(testtype& test, questiontype question) const;
    bool Validate(const questiontype& question);
    bool Move(int delta);
    QStringList TextsWithTokens();
    void InsertIntoField(const QString& text);
    bool IsChoiceField(const QWidget* field) const;

    AppContext& m_context;
    TestDocument& m_document;
    bool m_isNew = true;
    int m_sectionNumber = 1;  // where the question lives (edit) or goes (new)
    int m_questionNumber = 0; // within its section; 0 for a new one
    int m_uoeee = 0;
    int m_color = 0;
    bool m_storedOnce = false;
    std::optional<MatchingPermutation> m_permutation;
    int m_openedKind = -1;
    int m_openedCount = -1;
    QPointer<QWidget> m_lastField;
    bool m_loading = false;

    QTabWidget* m_pages = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_section = nullptr;
    QComboBox* m_count = nullptr;
    QLabel* m_countLabel = nullptr;
    PointsSpin* m_points = nullptr;
    QComboBox* m_pointsOption = nullptr;
    QLabel* m_preview = nullptr;
    QCheckBox* m_displayPoints = nullptr;
    QComboBox* m_align = nullptr;
    RichTextEditor* m_text = nullptr;
    QLineEdit* m_answerInfo = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
    QGroupBox* m_choicesBox = nullptr;
    ChoiceRows* m_choices = nullptr;
    QCheckBox* m_noRandom = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLabel* m_colorSwatch = nullptr;
    QGroupBox* m_essayBox = nullptr;
    QCheckBox* m_oneLine = nullptr;
    QCheckBox* m_printLines = nullptr;
    QCheckBox* m_byExpression = nullptr;
    QCheckBox* m_suggestedOn = nullptr;
    QComboBox* m_suggested = nullptr;
    QCheckBox* m_maximumOn = nullptr;
    QComboBox* m_maximum = nullptr;
    QComboBox* m_rows = nullptr;
    QGroupBox* m_wordFindBox = nullptr;
    QComboBox* m_letters = nullptr;
    QGroupBox* m_fillInBox = nullptr;
    QLineEdit* m_fillIn = nullptr;
    MathOptionsPanel* m_math = nullptr;
    QGroupBox* m_insertBox = nullptr;
    QListWidget* m_insertList = nullptr;
    QComboBox* m_tokens = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};
