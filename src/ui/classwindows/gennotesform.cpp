/*
 * Lets the teacher tick which of the class's general comments apply to one student. Open stores
 * the 1-based student number, and Fill builds one checkable row per comment from the student's
 * stored number list. ApplyTicks turns the ticked rows back into that list, marks the class
 * modified and emits classChanged. OK applies the ticks before accepting and Cancel leaves the
 * value as it was. Edit applies first, so the notes editor and the refill after it start from the
 * ticked state.
 */
#include "ui/classwindows/gennotesform.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "richtext/richtext.h"
#include "ui/classwindows/editmemos.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TGenNotesForm::TGenNotesForm(AppContext& context, classtype& doc, QWidget* parent)
    : QDialog(parent), m_context(context), m_doc(doc)
{
    setObjectName(QStringLiteral("TGenNotesForm"));
    setWindowTitle(QStringLiteral("General Comments"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select General Comments"), this));
    m_list = new QListWidget(this);
    m_list->setWordWrap(true);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_edit = buttons->addButton(QStringLiteral("&Edit"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    // Only OK writes the ticks; Cancel closes without touching the student, though ticks already
    // written by Edit stay written.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ApplyTicks();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QPushButton::clicked, this, &TGenNotesForm::EditComments);
    resize(520, 400);
}

QList<int> TGenNotesForm::NoteNumbers(const QString& value)
{
    QList<int> numbers;
    // Empty parts from doubled commas are dropped by the split and blank parts by the trim test,
    // so "3, ,7" yields ToIntLoose of "3" and of "7". Parsing stops once the limit count is
    // reached.
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (numbers.size() >= ClassLimits::kGeneralNoteNumbers)
            break;
        if (!part.trimmed().isEmpty())
            numbers << ToIntLoose(part);
    }
    return numbers;
}

void TGenNotesForm::Open(int student)
{
    m_student = student;
    Fill();
}

bool TGenNotesForm::Run(int student)
{
    Open(student);
    bool changed = false;
    // The flag is set by any classChanged while the dialog runs, whether it comes from OK's
    // ApplyTicks or from the notes editor.
    connect(this, &TGenNotesForm::classChanged, this, [&changed] { changed = true; });
    exec();
    return changed;
}

void TGenNotesForm::Fill()
{
    const studenttype* s = m_doc.StudentAt(m_student);
    const int field = m_doc.FieldIndex(kGeneralNotesField);
    // With no student, or no notes field (index below 1), every row stays unticked.
    const QList<int> ticked = s && field >= 1 ? NoteNumbers(s->Field(field)) : QList<int>{};
    const int current = m_list->currentRow();
    m_list->clear();
    // Row k-1 shows comment k, so a stored number k ticks the row labelled "k.". The text is
    // flattened to plain single-spaced text and cut to 255 characters.
    for (int k = 1; k <= m_doc.generalNotes.size(); ++k) {
        const QString plain = RichText::ToPlainText(m_doc.generalNotes[k - 1]).simplified();
        auto* item =
            new QListWidgetItem(QString::number(k) + QStringLiteral(".  ") + plain.left(255), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(k) ? Qt::Checked : Qt::Unchecked);
    }
    // Keeps the selection near where it was across refills; for example, row 7 becomes the last
    // row if only 5 comments remain.
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::clamp(current, 0, m_list->count() - 1));
}

bool TGenNotesForm::ApplyTicks()
{
    studenttype* s = m_doc.StudentAt(m_student);
    const int field = m_doc.FieldIndex(kGeneralNotesField);
    if (!s || field < 1)
        return false;
    QStringList numbers;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->checkState() == Qt::Checked)
            numbers << QString::number(row + 1);
    const QString value = numbers.join(QLatin1Char(','));
    // An unchanged value stores nothing, leaves the class unmodified and emits no signal.
    if (value == s->Field(field))
        return false;
    s->SetField(field, value);
    m_doc.MarkModified();
    emit classChanged();
    return true;
}

void TGenNotesForm::EditComments()
{
    // Without this, the refill below would reread the stored value and drop ticks made since the
    // dialog opened.
    ApplyTicks();
    TEditMemos editor(m_context, m_doc, this);
    connect(&editor, &TEditMemos::classChanged, this, &TGenNotesForm::classChanged);
    // Passes the selected comment's 1-based number, or 0 when no row is current.
    editor.Run(0, m_list->currentRow() + 1, QStringLiteral("General Comments"));
    Fill();
}
