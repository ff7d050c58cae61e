/*
 * Keeps a question's choices in three parallel working lists (m_marks, m_first, m_second) and
 * shows a window of kVisibleRows of them in a fixed set of widget rows. Each change that moves the
 * window or alters the lists follows one order: WriteBack copies the visible widgets into the
 * lists, the state changes, then ShowWindow copies the lists back into the widgets. m_position is
 * the first entry shown and m_count the number in use. The lists only grow, so text past a lowered
 * count is still there if the count rises again.
 */
#include "ui/questioneditor/choicerows.h"

#include "exams/questiontype.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

namespace {

QString RowLetter(int entry)
{
    // Past "Z" the letters go on as "AA", "AB", ... so every row of a long
    // list has a name of its own.
    QString letters;
    // Counts in bijective base 26: entry 0 gives "A", 25 gives "Z", and 26 gives 26 % 26 = 0
    // ("A"), then n = 26 / 26 - 1 = 0 ("A" again), so "AA"; entry 27 gives "AB". The five leading
    // spaces indent the letters in their label.
    for (int n = entry; n >= 0; n = n / 26 - 1)
        letters.prepend(QChar(u'A' + n % 26));
    return QStringLiteral("     ") + letters;
}

QPlainTextEdit* SmallTextEdit(QWidget* parent)
{
    // A plain-text field two lines tall plus 12 pixels; Tab moves focus instead of typing a tab,
    // so the teacher can tab through the rows.
    auto* edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(line * 2 + 12);
    return edit;
}

} // namespace

ChoiceRows::ChoiceRows(QWidget* parent) : QWidget(parent)
{
    // Row 0 holds the headings and rows 1..kVisibleRows the choice rows; column 0 is the letter, 1
    // the mark, 2 the first text, 3 the "-->" label, 4 the second field, and 5 the scroll bar.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_markHeading = new QLabel(QStringLiteral("Answer?"), this);
    m_firstHeading = new QLabel(this);
    m_secondHeading = new QLabel(this);
    grid->addWidget(m_markHeading, 0, 1);
    grid->addWidget(m_firstHeading, 0, 2);
    // The second heading spans columns 3 and 4 so it sits over both the label and the field.
    grid->addWidget(m_secondHeading, 0, 3, 1, 2);
    // The widget rows are made once here and never added or removed; scrolling only changes what
    // they show.
    m_rows.resize(kVisibleRows);
    for (int r = 0; r < kVisibleRows; ++r) {
        Row& row = m_rows[size_t(r)];
        row.letter = new QLabel(this);
        row.mark = new QCheckBox(this);
        row.first = SmallTextEdit(this);
        row.secondLabel = new QLabel(this);
        row.secondText = SmallTextEdit(this);
        row.secondLine = new QLineEdit(this);
        grid->addWidget(row.letter, r + 1, 0);
        grid->addWidget(row.mark, r + 1, 1);
        grid->addWidget(row.first, r + 1, 2);
        grid->addWidget(row.secondLabel, r + 1, 3);
        grid->addWidget(row.secondText, r + 1, 4);
        // The text field and the line edit share one cell; SetKind and ShowWindow show at most one
        // of them, matching or crossword.
        grid->addWidget(row.secondLine, r + 1, 4);
    }
    m_scroll = new QScrollBar(Qt::Vertical, this);
    // A page step of kVisibleRows makes a click in the trough move a whole window of rows.
    m_scroll->setPageStep(kVisibleRows);
    grid->addWidget(m_scroll, 1, 5, kVisibleRows, 1);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(4, 2);
    // Every scroll bar move goes through ScrollTo, which writes the rows back before they show
    // other entries.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
    // Starts empty with entry A marked and m_count 0, so no row shows until SetCount is called.
    Reset();
}

void ChoiceRows::SetKind(int kind)
{
    // Runs under the old m_kind, so the rows are read the way the previous kind laid them out.
    WriteBack();
    m_kind = kind;
    const bool checks = kind == kMultipleChoice || kind == kTrueFalse;
    m_markHeading->setVisible(kind == kMultipleChoice);
    switch (kind) {
    case kCrossword:
        m_firstHeading->setText(QStringLiteral("Clue"));
        m_secondHeading->setText(QStringLiteral("Word"));
        break;
    case kWordFind:
        m_firstHeading->setText(QStringLiteral("Words to Find"));
        m_secondHeading->clear();
        break;
    case kTrueFalse:
        m_firstHeading->clear();
        m_secondHeading->clear();
        break;
    case kMatching:
        m_firstHeading->setText(QStringLiteral("Answer Text Displayed to User"));
        m_secondHeading->setText(QStringLiteral("Matching Item to Answer on Left"));
        break;
    default:
        m_firstHeading->setText(QStringLiteral("Answer Text Displayed to User"));
        m_secondHeading->clear();
        break;
    }
    m_secondHeading->setVisible(kind == kMatching || kind == kCrossword);
    const int line = fontMetrics().lineSpacing();
    for (Row& row : m_rows) {
        row.mark->setVisible(checks);
        row.first->setVisible(kind != kTrueFalse);
        // Word find entries are single words, so their field is one line tall; every other kind
        // keeps the two-line height that SmallTextEdit gives.
        row.first->setFixedHeight(kind == kWordFind ? line + 12 : line * 2 + 12);
        row.secondLabel->setVisible(kind == kMatching);
        row.secondText->setVisible(kind == kMatching);
        row.secondLine->setVisible(kind == kCrossword);
    }
    // The loop above also shows widgets on rows past m_count; ShowWindow hides them again, as it
    // shows only rows that hold an entry.
    ShowWindow();
}

void ChoiceRows::Grow(int count)
{
    // Adds unmarked, empty entries to all three lists together, so they stay the same length; a
    // smaller count never removes entries.
    while (int(m_marks.size()) < count) {
        m_marks.push_back(0);
        m_first.append(QString());
        m_second.append(QString());
    }
}

void ChoiceRows::SetCount(int count)
{
    WriteBack();
    // Also clamps a negative count to 0.
    m_count = std::clamp(count, 0, kMaxChoices);
    Grow(m_count);
    // The last position that still fills the window: a count of 12 gives top 7, showing entries
    // 7..11 ("H".."L"); a count of 3 gives 0 and hides the scroll bar.
    const int top = std::max(0, m_count - kVisibleRows);
    m_scroll->setRange(0, top);
    m_scroll->setVisible(m_count > kVisibleRows);
    if (m_position > top)
        m_position = top;
    ShowWindow();
}

void ChoiceRows::Load(const questiontype& question)
{
    m_marks.clear();
    m_first.clear();
    m_second.clear();
    // The question's arrays are read from index 1, so question entry c becomes list entry c - 1.
    const int count = std::clamp(question.QC, 0, kMaxChoices);
    for (int c = 1; c <= count; ++c) {
        m_marks.push_back(question.TA[c]);
        m_first.append(question.ANS[c]);
        m_second.append(question.ANM[c]);
    }
    m_position = 0;
    m_count = 0; // nothing shown yet to write back
    SetCount(count);
}

void ChoiceRows::Reset()
{
    // Discards what the rows show without writing it back.
    m_marks.clear();
    m_first.clear();
    m_second.clear();
    m_position = 0;
    m_count = 0;
    Grow(1);
    m_marks[0] = 1;
    ShowWindow();
}

void ChoiceRows::WriteBack()
{
    for (int r = 0; r < kVisibleRows; ++r) {
        const int i = m_position + r;
        // Stops at the first row past the count, since the rows below it show nothing.
        if (i >= m_count || i >= int(m_marks.size()))
            break;
        const Row& row = m_rows[size_t(r)];
        // Matching and crossword choices carry no answer mark; each entry stores its own 1-based
        // place, so entry "C" (i = 2) gets 3.
        if (m_kind == kMatching || m_kind == kCrossword)
            m_marks[size_t(i)] = i + 1;
        else
            m_marks[size_t(i)] = row.mark->isChecked() ? 1 : 0;
        // The True/False rows hide the first field, so its text is left in the list untouched.
        if (m_kind != kTrueFalse)
            m_first[i] = row.first->toPlainText();
        // Other kinds show no second field, so their second texts are not changed here.
        if (m_kind == kMatching)
            m_second[i] = row.secondText->toPlainText();
        else if (m_kind == kCrossword)
            m_second[i] = row.secondLine->text();
    }
}

void ChoiceRows::ScrollTo(int position)
{
    // With 8 entries only positions 0..3 are allowed, so a request for 6 becomes 3.
    position = std::clamp(position, 0, std::max(0, m_count - kVisibleRows));
    // If the position does not change, nothing is written back; only the scroll bar is brought
    // back in line when the request was out of range.
    if (position == m_position) {
        if (m_scroll->value() != position)
            m_scroll->setValue(position);
        return;
    }
    WriteBack();
    m_position = position;
    ShowWindow();
}

void ChoiceRows::ShowWindow()
{
    // Without the blocker, setValue would emit valueChanged and call ScrollTo from inside
    // ShowWindow.
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(m_position);
    for (int r = 0; r < kVisibleRows; ++r) {
        const int i = m_position + r;
        Row& row = m_rows[size_t(r)];
        // Rows past the count hide every widget and keep their old text until an entry is shown in
        // them again.
        const bool shown = i < m_count;
        row.letter->setVisible(shown);
        row.mark->setVisible(shown && (m_kind == kMultipleChoice || m_kind == kTrueFalse));
        row.first->setVisible(shown && m_kind != kTrueFalse);
        row.secondLabel->setVisible(shown && m_kind == kMatching);
        row.secondText->setVisible(shown && m_kind == kMatching);
        row.secondLine->setVisible(shown && m_kind == kCrossword);
        if (!shown)
            continue;
        row.letter->setText(RowLetter(i));
        // In True/False the first row's box reads "True" and the second "False"; other kinds give
        // the box no text.
        row.mark->setText(m_kind != kTrueFalse ? QString()
                          : i == 0             ? QStringLiteral("True")
                                               : QStringLiteral("False"));
        row.mark->setChecked(m_marks[size_t(i)] == 1);
        row.first->setPlainText(m_first[i]);
        // The label gives the 1-based number that matching answers use, "--> 3." on the third row.
        row.secondLabel->setText(QStringLiteral("--> %1.").arg(i + 1));
        row.secondText->setPlainText(m_second[i]);
        row.secondLine->setText(m_second[i]);
    }
}

int ChoiceRows::Mark(int i) const
{
    // An index outside the lists reads as unmarked rather than failing.
    return i >= 0 && i < int(m_marks.size()) ? m_marks[size_t(i)] : 0;
}

QString ChoiceRows::First(int i) const
{
    // QStringList::value gives an empty string for an index outside the list.
    return m_first.value(i);
}

QString ChoiceRows::Second(int i) const
{
    return m_second.value(i);
}

void ChoiceRows::SetMark(int i, int mark)
{
    WriteBack();
    // Expects i of 0 or more; the lists grow to at least i + 1 entries, so an entry past the
    // current count can be set before the count is raised.
    Grow(i + 1);
    m_marks[size_t(i)] = mark;
    ShowWindow();
}

void ChoiceRows::SetFirst(int i, const QString& text)
{
    WriteBack();
    Grow(i + 1);
    m_first[i] = text;
    ShowWindow();
}

void ChoiceRows::SetSecond(int i, const QString& text)
{
    WriteBack();
    Grow(i + 1);
    m_second[i] = text;
    ShowWindow();
}

QList<QWidget*> ChoiceRows::TextFields() const
{
    QList<QWidget*> fields;
    // Every row's three fields whether shown or not, 15 widgets for five rows, so the editor's
    // event filter can be installed once.
    for (const Row& row : m_rows)
        fields << row.first << row.secondText << row.secondLine;
    return fields;
}

QList<QWidget*> ChoiceRows::SpellingFields() const
{
    QList<QWidget*> fields;
    // isVisibleTo(this) checks visibility inside this widget, so it gives the same answer before
    // the dialog itself is shown.
    for (const Row& row : m_rows)
        if (row.first->isVisibleTo(this))
            fields << row.first;
    // The second fields come after all the first ones, so a check goes down the first column
    // before the second.
    for (const Row& row : m_rows) {
        if (row.secondText->isVisibleTo(this))
            fields << row.secondText;
        if (row.secondLine->isVisibleTo(this))
            fields << row.secondLine;
    }
    return fields;
}
