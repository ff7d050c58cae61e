/*
 * Runs a spelling pass over a list of text documents, one word the checker stops on at a time. A
 * SpellChecker session walks the current document: Advance asks it for the next word, moves to the
 * next non-null document when one runs out, and accepts the dialog after the last. Each button
 * tells the session what to do with the shown word and then calls Advance, so the dialog closes
 * itself once nothing is left. CheckFields turns text edits, plain text edits and line edits into
 * documents, copying line-edit text out before the pass and back after it.
 */
#include "ui/richtext/spellcheckdialog.h"

#include "richtext/spellchecker.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

SpellCheckDialog::SpellCheckDialog(SpellChecker& checker, QWidget* parent)
    : QDialog(parent), m_session(checker), m_word(new QLabel(this)), m_changeTo(new QLineEdit(this)),
      m_suggestions(new QListWidget(this))
{
    setWindowTitle(tr("Spelling"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Not in Dictionary:"), this), 0, 0);
    m_word->setObjectName(QStringLiteral("word"));
    QFont bold = m_word->font();
    bold.setBold(true);
    m_word->setFont(bold);
    grid->addWidget(m_word, 0, 1);
    grid->addWidget(new QLabel(tr("Change To:"), this), 1, 0);
    grid->addWidget(m_changeTo, 1, 1);
    grid->addWidget(new QLabel(tr("Suggestions:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(m_suggestions, 2, 1);
    // Picking a suggestion copies it into Change To; a double-click changes the word straight
    // away.
    connect(m_suggestions, &QListWidget::currentTextChanged, m_changeTo, &QLineEdit::setText);
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { OnChange(); });
    auto* buttons = new QVBoxLayout;
    const auto button = [this, buttons](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(tr("Ignore"), [this] { OnIgnore(); });
    button(tr("Ignore All"), [this] { OnIgnoreAll(); });
    // Being the default button, Change runs when Enter is pressed.
    button(tr("Change"), [this] { OnChange(); })->setDefault(true);
    button(tr("Change All"), [this] { OnChangeAll(); });
    button(tr("Add"), [this] { OnAdd(); });
    // Cancel rejects the dialog, so Check returns false.
    button(tr("Cancel"), [this] { reject(); });
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
}

bool SpellCheckDialog::Start(const QList<QTextDocument*>& documents)
{
    m_documents = documents;
    // Starting at -1 skips Advance's first branch, so its loop begins with document 0.
    m_index = -1;
    Advance();
    // True only when some document has a word to show.
    return m_index < m_documents.size();
}

bool SpellCheckDialog::Check(const QList<QTextDocument*>& documents)
{
    if (!Start(documents))
        return true;
    return exec() == QDialog::Accepted;
}

void SpellCheckDialog::Advance()
{
    // Stays in the current document while its session finds another word.
    if (m_index >= 0 && m_index < m_documents.size() && m_session.Next()) {
        ShowWord();
        return;
    }
    while (++m_index < m_documents.size()) {
        // Null entries are skipped.
        if (!m_documents[m_index])
            continue;
        m_session.Begin(*m_documents[m_index]);
        if (m_session.Next()) {
            ShowWord();
            return;
        }
    }
    // Start runs Advance before the dialog is shown, so accept only happens once it is visible;
    // before that, Start's result tells Check not to show it.
    if (isVisible())
        accept();
}

void SpellCheckDialog::ShowWord()
{
    m_word->setText(m_session.Word());
    m_suggestions->clear();
    const QStringList suggestions = m_session.Suggestions();
    m_suggestions->addItems(suggestions);
    // Change To defaults to the first suggestion, or to the word itself when there is none, so
    // Change then puts the word back as it was.
    m_changeTo->setText(suggestions.isEmpty() ? m_session.Word() : suggestions.first());
    if (!suggestions.isEmpty())
        m_suggestions->setCurrentRow(0);
}

QString SpellCheckDialog::CurrentWord() const
{
    // Empty once the pass has gone past the last document.
    return m_index < m_documents.size() ? m_session.Word() : QString();
}

void SpellCheckDialog::OnIgnore()
{
    m_session.Ignore();
    Advance();
}

void SpellCheckDialog::OnIgnoreAll()
{
    m_session.IgnoreAll();
    Advance();
}

void SpellCheckDialog::OnChange()
{
    m_session.Change(m_changeTo->text());
    Advance();
}

void SpellCheckDialog::OnChangeAll()
{
    m_session.ChangeAll(m_changeTo->text());
    Advance();
}

void SpellCheckDialog::OnAdd()
{
    m_session.Add();
    Advance();
}

bool SpellCheckDialog::CheckFields(QWidget* parent, SpellChecker& checker, const QList<QWidget*>& fields)
{
    QList<QTextDocument*> documents;
    // The temporary documents for line edits are owned here and live until the texts are copied
    // back; they are held by unique_ptr, so the pointers handed out stay valid while the vector
    // grows.
    std::vector<std::unique_ptr<QTextDocument>> lineDocuments;
    QList<QPair<QLineEdit*, QTextDocument*>> lines;
    for (QWidget* field : fields) {
        // Fields of any other widget type are left out of the check.
        if (auto* edit = qobject_cast<QTextEdit*>(field)) {
            documents.append(edit->document());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            documents.append(plain->document());
        } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
            lineDocuments.push_back(std::make_unique<QTextDocument>(line->text()));
            documents.append(lineDocuments.back().get());
            lines.append({line, lineDocuments.back().get()});
        }
    }
    SpellCheckDialog dialog(checker, parent);
    const bool completed = dialog.Check(documents);
    // Texts are copied back whether the pass completed or was cancelled, so changes made before
    // Cancel are kept; unchanged line edits are not set, so they emit no textChanged.
    for (const auto& line : lines) {
        if (line.first->text() != line.second->toPlainText())
            line.first->setText(line.second->toPlainText());
    }
    return completed;
}

bool SpellCheckDialog::CheckFieldsAndReport(QWidget* parent, SpellChecker& checker,
                                            const QList<QWidget*>& fields)
{
    if (!CheckFields(parent, checker, fields))
        return false;
    // The message is shown only when the pass was not cancelled.
    QMessageBox::information(parent, QString(), QStringLiteral("Spell Check Complete"));
    return true;
}
