/*
 * Wraps a rich-text editor, using the context's spell checker, in an OK/Cancel dialog loaded with
 * one stored text. OK goes through Accept, which converts the text with StoredRichText and closes
 * only on success. Cancel rejects at once.
 */
#include "ui/questioneditor/richtextwindow.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "richtext/spellchecker.h"
#include "ui/questioneditor/storedtext.h"
#include "ui/richtext/richtexteditor.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TRichTextWindow::TRichTextWindow(AppContext& context, const QString& stored, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    m_editor = new RichTextEditor(&SpellChecker::ForContext(context), this);
    m_editor->SetText(stored);
    layout->addWidget(m_editor, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(640, 420);
}

void TRichTextWindow::Accept()
{
    QString stored;
    if (const Status converted = StoredRichText(*m_editor, stored); !converted) {
        m_context.GetPrompter().Inform(converted.Error());
        return;
    }
    // Result changes only here, so after Cancel or a failed conversion it keeps its earlier value.
    m_result = stored;
    accept();
}
