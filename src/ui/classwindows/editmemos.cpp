/*
 * Edits a list of rich-text notes that belongs either to one student or to the class's general
 * comments, depending on m_student. NoteCount, NoteText, SetNoteText and AddNote are the only
 * places that choose the list, so the rest of the code works only with 1-based note numbers. Open
 * picks the list and shows a note. Every button, every focus loss and every close first calls
 * StoreText, which writes back only text that differs from what ShowNote put on show. classChanged
 * tells the owner after each store, addition or deletion.
 */
#include "ui/classwindows/editmemos.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classtype.h"
#include "richtext/spellchecker.h"
#include "ui/richtext/richtexteditor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TEditMemos::TEditMemos(AppContext& context, classtype& doc, QWidget* parent)
    : QDialog(parent), m_context(context), m_doc(doc)
{
    setObjectName(QStringLiteral("TEditMemos"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("<< &Previous"), this);
    m_next = new QPushButton(QStringLiteral("&Next >>"), this);
    m_new = new QPushButton(QStringLiteral("Create A New Note"), this);
    m_delete = new QPushButton(QStringLiteral("Delete Current Note"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    m_position = new QLabel(this);
    buttons->addWidget(m_position);
    buttons->addStretch(1);
    buttons->addWidget(m_new);
    buttons->addWidget(m_delete);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    m_editor = new RichTextEditor(&SpellChecker::ForContext(context), this);
    layout->addWidget(m_editor, 1);
    // Filtering the inner edit widget lets a focus loss store the note before another window takes
    // over the document.
    m_editor->Edit()->installEventFilter(this);
    for (QPushButton* button : {m_previous, m_next, m_new, m_delete, close})
        button->setAutoDefault(false);
    connect(m_previous, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { Step(1); });
    connect(m_new, &QPushButton::clicked, this, &TEditMemos::CreateNote);
    connect(m_delete, &QPushButton::clicked, this, &TEditMemos::DeleteNote);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 420);
}

int TEditMemos::NoteCount() const
{
    if (m_student == 0)
        return int(m_doc.generalNotes.size());
    const studenttype* s = m_doc.StudentAt(m_student);
    return s ? s->NoteCount() : 0;
}

QString TEditMemos::NoteText(int k) const
{
    // QList::value returns an empty string out of range, so a note number of 0 or past the end
    // shows nothing rather than failing.
    if (m_student == 0)
        return m_doc.generalNotes.value(k - 1);
    const studenttype* s = m_doc.StudentAt(m_student);
    return s ? s->Note(k) : QString();
}

void TEditMemos::SetNoteText(int k, const QString& text)
{
    if (m_student == 0) {
        if (k >= 1 && k <= m_doc.generalNotes.size())
            m_doc.generalNotes[k - 1] = text;
    } else if (studenttype* s = m_doc.StudentAt(m_student); s && k >= 1 && k <= s->NoteCount()) {
        s->notes[k - 1] = text;
    }
}

void TEditMemos::AddNote()
{
    if (m_student == 0)
        m_doc.AddGeneralNote(QString());
    else
        m_doc.AddNote(m_student, QString());
}

void TEditMemos::Open(int student, int note, const QString& caption)
{
    setWindowTitle(caption);
    // A student number that StudentAt does not find falls back to the general comments.
    m_student = m_doc.StudentAt(student) ? student : 0;
    if (NoteCount() == 0) {
        AddNote();
        emit classChanged();
    }
    // While m_note is 0, a StoreText call returns at once, so the editor's old text cannot be
    // written into a note of the newly chosen list before ShowNote replaces it.
    m_note = 0;
    // NoteCount is at least 1 here, so the clamp is valid: asking for note 5 of 3 shows note 3,
    // and note 0 shows note 1.
    ShowNote(std::clamp(note, 1, NoteCount()));
}

void TEditMemos::Run(int student, int note, const QString& caption)
{
    Open(student, note, caption);
    exec();
}

void TEditMemos::ShowNote(int k)
{
    m_note = k;
    m_editor->SetText(NoteText(k));
    // The comparison text is read back from the editor after SetText, so StoreText compares the
    // editor's RTF with the editor's RTF and not with the stored form.
    m_shownRtf = m_editor->Rtf();
    m_position->setText(QStringLiteral("Note ") + QString::number(k) + QStringLiteral(" of ") +
                        QString::number(NoteCount()));
    m_previous->setVisible(k > 1);
    m_next->setVisible(k < NoteCount());
}

void TEditMemos::StoreText()
{
    // Guards against a note number that is stale after a deletion, or that is 0 before the first
    // ShowNote.
    if (m_note < 1 || m_note > NoteCount())
        return;
    // Compared with what was put on show, so a note read as plain text is
    // not rewritten as RTF just by looking at it.
    const QString text = m_editor->Rtf();
    if (text == m_shownRtf)
        return;
    m_shownRtf = text;
    SetNoteText(m_note, text);
    m_doc.MarkModified();
    emit classChanged();
}

void TEditMemos::CreateNote()
{
    StoreText();
    AddNote();
    emit classChanged();
    ShowNote(NoteCount());
}

void TEditMemos::DeleteNote()
{
    StoreText();
    if (!m_context.GetPrompter().AskYesNoDefaultNo(
            QStringLiteral("Are you sure you would like to delete this note?")))
        return;
    // The number is kept before the deletion and ShowNote change m_note.
    const int deleted = m_note;
    if (m_student == 0)
        m_doc.DeleteGeneralNote(deleted);
    else
        m_doc.DeleteNote(m_student, deleted);
    // The list is never left empty, so a note is always on show.
    if (NoteCount() == 0)
        AddNote();
    emit classChanged();
    // Deleting note 3 of 3 shows the new last note 2; deleting note 2 of 3 shows the note that
    // moved up into place 2.
    ShowNote(std::min(deleted, NoteCount()));
}

void TEditMemos::Step(int delta)
{
    StoreText();
    // Previous on note 1 and Next on the last note stay where they are.
    ShowNote(std::clamp(m_note + delta, 1, NoteCount()));
}

void TEditMemos::done(int result)
{
    // done runs for accept and reject alike; when closeEvent has already stored the text, this
    // second call finds it equal to m_shownRtf and does nothing.
    StoreText();
    QDialog::done(result);
}

void TEditMemos::closeEvent(QCloseEvent* event)
{
    StoreText();
    QDialog::closeEvent(event);
}

bool TEditMemos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor->Edit() && event->type() == QEvent::FocusOut)
        StoreText();
    return QDialog::eventFilter(watched, event);
}
