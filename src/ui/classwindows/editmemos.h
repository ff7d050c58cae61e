#pragma once

#include <QDialog>

class AppContext;
class QLabel;
class QPushButton;
class RichTextEditor;
class classtype;

// The notes editor: one student's own comments, or (student 0) the class's
// general comments, one rich-text note at a time. The text on show is
// stored into its note whenever it could be lost: when the box loses the
// focus, before every button acts, and when the window closes by any path.
class TEditMemos : public QDialog
{
    Q_OBJECT
public:
    TEditMemos(AppContext& context, classtype& doc, QWidget* parent = nullptr);

    // Shows note `note` (1-based; clamped) of the student, or of the general
    // comments with student 0. An empty list gets one empty note first.
    void Open(int student, int note, const QString& caption);
    // Open, then modal until closed.
    void Run(int student, int note, const QString& caption);

    int CurrentNote() const { return m_note; }
    int NoteCount() const;
    RichTextEditor* Editor() const { return m_editor; }
    QPushButton* NewButton() const { return m_new; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }

    // Writes the text on show into its note when it was changed; marks the
    // class modified when the note changed.
    void StoreText();

    void done(int result) override;

signals:
    // A note was stored, added or deleted.
    void classChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString NoteText(int k) const;
    void SetNoteText(int k, const QString& text);
    void AddNote();
    void CreateNote();
    void DeleteNote();
    void Step(int delta);
    void ShowNote(int k);

    AppContext& m_context;
    classtype& m_doc;
    int m_student = 0;
    int m_note = 0;
    QString m_shownRtf; // the text on show as it was put there
    RichTextEditor* m_editor;
    QPushButton* m_new;
    QPushButton* m_delete;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_position;
};
