/*
 * Builds a modal dialog that explains two special codes and asks for three marker strings, then
 * hands them back as an ImportMarkers. The constructor lays out an introduction, a group of code
 * explanations and three prompt and edit pairs. It ends with OK and Cancel wired to accept and
 * reject. Prefill puts the ImportMarkers defaults back into the fields and focuses the section
 * edit. AskMarkers prefills, runs the dialog and reads the fields only if the dialog was accepted.
 */
#include "ui/io/importrtfdialog.h"

#include "core/appcontext.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text, so codes such as "<#>" show exactly as typed instead of being read as rich-text
    // tags.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* MarkerEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // Object names let each edit be found by name, for example with findChild.
    edit->setObjectName(QLatin1String(name));
    // Markers are short and their blanks matter to the eye: a fixed font
    // shows "1." and "l." apart.
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The edit is capped at the width of 16 'M' glyphs in its own font, which is plenty for a
    // short marker without stretching across the dialog.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    return edit;
}

} // namespace

TImportRTF::TImportRTF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("importRtfDialog"));
    setWindowTitle(QStringLiteral("Import a Word Document"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(Build::kProductName +
                                       QStringLiteral(" allows you to import Word files.  This "
                                                      "feature allows you to import a ready made "
                                                      "exam and create a ") +
                                       Build::kProductName + QStringLiteral(" exam."),
                                   this));

    auto* codes = new QGroupBox(QStringLiteral("Special Codes:"), this);
    auto* codesLayout = new QGridLayout(codes);
    // The special codes form a two-column grid, with each code in bold in column 0 and its wrapped
    // explanation in column 1.
    const struct
    {
        const char* code;
        const char* meaning;
    } specialCodes[] = {
        {"<#>", "Use this to signify any number.  For example <#>. for 1. 2. 3. 4. 15. etc"},
        {"<L>", "Use for letter A to Z only."},
    };
    int row = 0;
    for (const auto& special : specialCodes) {
        auto* code = new QLabel(QLatin1String(special.code), codes);
        code->setTextFormat(Qt::PlainText);
        QFont bold = code->font();
        bold.setBold(true);
        code->setFont(bold);
        // Top alignment keeps the code level with the first line of a meaning that wraps onto
        // several lines.
        codesLayout->addWidget(code, row, 0, Qt::AlignTop);
        codesLayout->addWidget(WrappedLabel(QLatin1String(special.meaning), codes), row, 1);
        ++row;
    }
    // Column 1 takes all spare width, so long explanations wrap there rather than squeezing the
    // codes.
    codesLayout->setColumnStretch(1, 1);
    layout->addWidget(codes);

    m_section = MarkerEdit("sectionMarker", this);
    m_question = MarkerEdit("questionMarker", this);
    m_choice = MarkerEdit("choiceMarker", this);
    // The '&' in each prompt marks an Alt shortcut (S, Q and H); setBuddy below makes that
    // shortcut move focus to the matching edit.
    const struct
    {
        const char* prompt;
        QLineEdit* edit;
    } prompts[] = {
        {"Please type the sequence of characters to mark the start of a &section:", m_section},
        {"Please type the sequence of characters to mark the start of a &question:", m_question},
        {"Please type the sequence of characters to mark the start of a c&hoice inside a question:",
         m_choice},
    };
    for (const auto& prompt : prompts) {
        QLabel* label = WrappedLabel(QLatin1String(prompt.prompt), this);
        label->setBuddy(prompt.edit);
        layout->addSpacing(4);
        layout->addWidget(label);
        layout->addWidget(prompt.edit);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // The button texts are replaced so that OK and Cancel get the Alt-O and Alt-C mnemonics.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    setMinimumWidth(520);
    // Prefill runs last because it needs all three edits to exist.
    Prefill();
}

void TImportRTF::Prefill()
{
    const ImportMarkers defaults;
    m_section->setText(defaults.section);
    m_question->setText(defaults.question);
    m_choice->setText(defaults.choice);
    // Focusing and selecting the section field lets the user type straight over the default.
    m_section->setFocus();
    m_section->selectAll();
}

ImportMarkers TImportRTF::Markers() const
{
    ImportMarkers markers;
    markers.section = m_section->text();
    markers.question = m_question->text();
    markers.choice = m_choice->text();
    return markers;
}

std::optional<ImportMarkers> TImportRTF::AskMarkers()
{
    // Each use starts from the defaults, so values typed in an earlier or cancelled run are
    // replaced before the dialog shows.
    Prefill();
    // exec blocks in a local event loop. Any result other than Accepted, including closing the
    // window, yields no markers.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Markers();
}
