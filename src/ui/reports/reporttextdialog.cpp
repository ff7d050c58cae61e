/*
 * Runs the "Edit Text Object" dialog: an editor holding a Text object's text, plus six pick lists
 * filled from the tag choice functions, where clicking an entry inserts its field tag at the
 * caret. Text arrives with carriage return, line feed endings, is edited with bare line feeds, and
 * leaves through Text() with the pairs restored. After every change KeepWithinLimit trims whatever
 * passed kMaxLength, so the editor never keeps more than that many characters.
 */
#include "ui/reports/reporttextdialog.h"

#include "gradebook/classtype.h"
#include "ui/reports/reporttagchoices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Item data role holding each entry's tag; attendance items are created without it.
constexpr int kTagRole = Qt::UserRole;

void Fill(QListWidget* list, const TagChoices& choices)
{
    for (const TagChoice& c : choices) {
        auto* item = new QListWidgetItem(c.entry, list);
        item->setData(kTagRole, c.tag);
    }
}

} // namespace

TEditReportTextObject::TEditReportTextObject(const classtype& doc, const globalsetuptype& settings,
                                             const QDate& today, const QString& text, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TEditReportTextObject"));
    setWindowTitle(QStringLiteral("Edit Text Object"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Enter the text you would like to be displayed here:"), this));
    m_editor = new QPlainTextEdit(this);
    m_editor->setPlainText(
        QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).left(kMaxLength));
    m_editor->setMinimumHeight(160);
    layout->addWidget(m_editor, 1);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TEditReportTextObject::KeepWithinLimit);

    auto* lists = new QGridLayout;
    const char* captions[ListCount] = {
        "Student Fields:",     "Current Test Fields:", "Students Stats for Current Test:",
        "Total of all tests:", " Attendance Field ",   "Misc:"};
    for (int i = 0; i < ListCount; ++i) {
        auto* list = new QListWidget(this);
        list->setMinimumHeight(120);
        m_lists << list;
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromLatin1(captions[i]), this));
        if (i == Attendance) {
            m_term = new QComboBox(this);
            m_term->addItems(AttendanceTermChoices(doc));
            column->addWidget(m_term);
        }
        column->addWidget(list, 1);
        // The six lists are laid out three per row: Attendance, index 4, lands in row 1, column 1.
        lists->addLayout(column, i / 3, i % 3);
        connect(list, &QListWidget::itemClicked, this, &TEditReportTextObject::Insert);
    }
    Fill(m_lists[StudentFields], StudentFieldChoices(doc));
    Fill(m_lists[TestFields], CurrentTestChoices(doc));
    Fill(m_lists[StudentTest], StudentTestChoices());
    Fill(m_lists[Totals], TotalChoices(doc));
    for (const AttendanceCode& code : doc.codes)
        new QListWidgetItem(code.name, m_lists[Attendance]);
    Fill(m_lists[Misc], MiscChoices(settings, today));
    layout->addLayout(lists, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 560);
}

QString TEditReportTextObject::Text() const
{
    return m_editor->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TEditReportTextObject::Insert(QListWidgetItem* item)
{
    if (!item)
        return;
    // Attendance tags depend on the term box: its index 0 ("Total") gives "<TF:ATND:code>" and
    // index n gives "<TTn:ATND:code>".
    const QString tag = item->listWidget() == m_lists[Attendance]
                            ? AttendanceTag(item->text(), m_term->currentIndex())
                            : item->data(kTagRole).toString();
    // insertText replaces any selected text; the textChanged it emits runs KeepWithinLimit, which
    // may cut back the inserted tag.
    m_editor->textCursor().insertText(tag);
    m_editor->setFocus();
}

void TEditReportTextObject::KeepWithinLimit()
{
    // characterCount includes the document's closing paragraph separator, hence the minus one;
    // m_limiting stops the nested call that removeSelectedText sets off through textChanged.
    if (m_limiting || m_editor->document()->characterCount() - 1 <= kMaxLength)
        return;
    // What went past the limit is dropped where it was typed or pasted.
    m_limiting = true;
    QTextCursor cursor = m_editor->textCursor();
    // With the limit 48999 and a paste leaving 49004 characters with the caret just after it,
    // excess is 5 and the 5 characters before the caret are selected and removed; std::max keeps
    // the position from going below 0.
    const int excess = m_editor->document()->characterCount() - 1 - kMaxLength;
    cursor.setPosition(std::max(0, cursor.position() - excess), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_editor->setTextCursor(cursor);
    m_limiting = false;
}
