#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
struct questiontype;

// The choices of a question: working lists of up to 100 entries (answer
// mark, first text, second text) seen through five rows ("A" to "E" at the
// top of the list). The scroll bar moves the rows over the lists; the rows
// are written back into the lists before every move, so nothing typed is
// lost by scrolling.
class ChoiceRows : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kVisibleRows = 5;

    struct Row
    {
        QLabel* letter = nullptr;
        QCheckBox* mark = nullptr;
        QPlainTextEdit* first = nullptr;
        QLabel* secondLabel = nullptr;
        QPlainTextEdit* secondText = nullptr; // matching: the right-hand item
        QLineEdit* secondLine = nullptr;      // crossword: the word
    };

    explicit ChoiceRows(QWidget* parent = nullptr);

    // Rearranges the rows for a question kind (headings, check boxes, which
    // second column).
    void SetKind(int kind);
    // The number of choices in use; the lists grow to hold them.
    void SetCount(int count);
    int Count() const { return m_count; }
    // Fills the lists from entries 1..QC of the question and shows the top.
    void Load(const questiontype& question);
    // Empties the lists: choice A marked, as a new question starts.
    void Reset();

    // The visible rows into the lists.
    void WriteBack();
    // The first choice the rows show (0-based).
    int Position() const { return m_position; }
    void ScrollTo(int position);

    int Mark(int i) const;         // 0-based entry
    QString First(int i) const;    // 0-based entry
    QString Second(int i) const;   // 0-based entry
    void SetMark(int i, int mark); // 0-based entry, written to the rows too
    void SetFirst(int i, const QString& text);
    void SetSecond(int i, const QString& text);

    const Row& RowAt(int row) const { return m_rows[size_t(row)]; }
    QScrollBar* ScrollBar() const { return m_scroll; }
    // Every text field of the rows (for the focus tracking of the editor).
    QList<QWidget*> TextFields() const;
    // The text fields a spelling check looks at: the visible first fields,
    // and the second ones of matching and crossword.
    QList<QWidget*> SpellingFields() const;

private:
    void ShowWindow();
    void Grow(int count);

    std::vector<Row> m_rows;
    QLabel* m_markHeading;
    QLabel* m_firstHeading;
    QLabel* m_secondHeading;
    QScrollBar* m_scroll;
    int m_kind = 0;
    int m_count = 0;
    int m_position = 0;
    std::vector<int> m_marks;
    QStringList m_first;
    QStringList m_second;
};
