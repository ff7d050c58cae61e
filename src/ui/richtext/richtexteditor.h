#pragma once

#include <QTextEdit>
#include <QWidget>

class QAction;
class QComboBox;
class QFontComboBox;
class QToolBar;
class SpellChecker;
class SpellHighlighter;

// The text box of the rich-text editor: pastes and copies RTF beside HTML and
// plain text, so text from a word processor keeps its formats.
class RichTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};

// The rich-text editor used for question texts, section directions, notes
// and lesson fields: a toolbar (font, size, colour, bold, italic, underline,
// alignment, picture, undo, redo, cut, copy, paste) over the text, with
// misspelt words underlined as the user types. Texts come and go as the
// stored strings of RichText (RTF, or plain text shown in Times New Roman 10).
class RichTextEditor : public QWidget
{
    Q_OBJECT
public:
    // checker may be null: no spelling marks then.
    explicit RichTextEditor(SpellChecker* checker, QWidget* parent = nullptr);

    void SetText(const QString& stored);
    // The stored RTF; empty when the text shows nothing.
    QString Rtf() const;
    QString PlainText() const;
    RichTextEdit* Edit() const { return m_edit; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* Action(const QString& name) const;

    // Inserts a picture file at the cursor; false when it cannot be read.
    bool InsertPicture(const QString& path);
    // Asks for a picture file and inserts it, or tells the user it cannot.
    void ChoosePicture();

private:
    void BuildToolBar();
    void MergeFormat(const QTextCharFormat& format);
    void ChooseColor();
    void ShowCursorFormat();

    RichTextEdit* m_edit;
    QToolBar* m_toolBar;
    QFontComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    SpellHighlighter* m_highlighter = nullptr;
};
