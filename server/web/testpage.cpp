/*
 * Builds the HTML of the page a student fills in for a posted test. TestPage copies the attempt's
 * saved answers into a Renderer, writes the header, the identity fields and each section, and
 * hands every question to Renderer::Question, which picks a control builder by question kind. Each
 * builder reads saved values back by the same response key it names its controls with, so a reload
 * shows what was saved. Rich text from the test goes through Renderer::Html, which rewrites
 * picture references to this test's picture URL. Word-find letters come from WordFindRows, seeded
 * from the test id and question item, so every render of a test shows the same grid.
 */
#include "testpage.h"

#include "html.h"
#include "page.h"

#include <QHash>
#include <QRegularExpression>

namespace Server::Web {

namespace {

// Per-page rendering state. row supplies the test id for picture links and word-find seeds, values
// maps each response key to its saved answer, and questionNumber counts questions in page order
// across all sections. Question is the only non-const member, so questions must be rendered in the
// order they appear on the page.
struct Renderer
{
    const PostedTestRow& row;
    const Attempt& attempt;
    // Filled by TestPage from attempt.answers before any rendering; a key missing here renders as
    // an empty control.
    QHash<QString, QString> values;
    int questionNumber = 0;

    QString Html(const QString& html) const
    {
        // Built once and shared by every call. A source matches only as a whole: the literal
        // $$FNAMEPATH$$, one to four digits, a dot and a one-to-five-letter extension.
        static const QRegularExpression picture(
            QStringLiteral("^\\$\\$FNAMEPATH\\$\\$([0-9]{1,4})\\.[A-Za-z]{1,5}$"));
        const qint64 testId = row.id;
        // For example "$$FNAMEPATH$$12.png" on test 40 becomes "/web/picture?t=40&n=12"; any
        // source that does not match yields an empty QString.
        return SanitizeHtml(html, [testId](const QString& source) {
            const auto m = picture.match(source);
            return m.hasMatch() ? QStringLiteral("/web/picture?t=%1&n=%2").arg(testId).arg(m.captured(1))
                                : QString();
        });
    }
    QString Value(const QString& key) const { return values.value(key); }

    // Radio values are the 1-based position as text, so the third option posts "3" and is checked
    // again when the saved value is "3". Labels are inserted unescaped, so callers pass text
    // already passed through Html or fixed strings. Ids are the key plus "_c" and that number.
    QString Choices(const QString& key, const QStringList& labels) const
    {
        QString out = QStringLiteral("<fieldset class=\"choices\"><legend class=\"sr\">Answer</legend>");
        for (int i = 0; i < labels.size(); ++i) {
            const QString value = QString::number(i + 1);
            const QString id = QStringLiteral("%1_c%2").arg(key, value);
            out +=
                QStringLiteral(
                    "<label for=\"%1\"><input type=\"radio\" id=\"%1\" name=\"%2\" value=\"%3\"%4>%5</label>")
                    .arg(Escape(id), Escape(key), value,
                         Value(key) == value ? QStringLiteral(" checked") : QString(), labels[i]);
        }
        return out + QStringLiteral("</fieldset>");
    }

    // Each left-hand item gets its own select named key_1, key_2 and so on, offering an empty
    // choice plus 1 to matches.size(); the right-hand ordered list numbers the matches the same
    // way. Letters run A to Z, and from the 27th item on qMin keeps the letter at Z.
    QString Matching(const QString& key, const PostedQuestion& q) const
    {
        QString out = QStringLiteral("<table class=\"matching\"><tr><td>");
        for (int i = 0; i < q.answers.size(); ++i) {
            const QString subKey = key + QLatin1Char('_') + QString::number(i + 1);
            QString options = QStringLiteral("<option value=\"\"></option>");
            for (int m = 1; m <= q.matches.size(); ++m)
                options +=
                    QStringLiteral("<option value=\"%1\"%2>%1</option>")
                        .arg(m)
                        .arg(Value(subKey) == QString::number(m) ? QStringLiteral(" selected") : QString());
            out += QStringLiteral("<label for=\"%1\">%2. %3</label><select id=\"%1\" name=\"%1\">%4</select>")
                       .arg(Escape(subKey), QString(QChar(u'A' + qMin(i, 25))), Html(q.answers[i]), options);
        }
        out += QStringLiteral("</td><td><ol>");
        for (const QString& match : q.matches)
            out += QStringLiteral("<li>") + Html(match) + QStringLiteral("</li>");
        return out + QStringLiteral("</ol></td></tr></table>");
    }

    QString Essay(const QString& key, const PostedQuestion& q) const
    {
        QString out;
        // A positive maxWords both shows the limit with a span the script fills with the live
        // count and puts data-max-words on the control, which the script checks before hand-in.
        if (q.maxWords > 0)
            out += QStringLiteral(
                       "<p><b>(%1 words maximum)</b> <span class=\"words\" data-count-for=\"%2\"></span></p>")
                       .arg(q.maxWords)
                       .arg(Escape(key));
        const QString limit =
            q.maxWords > 0 ? QStringLiteral(" data-max-words=\"%1\"").arg(q.maxWords) : QString();
        if (q.oneLine)
            return out + QStringLiteral("<label for=\"%1\">Your answer</label><input type=\"text\" id=\"%1\" "
                                        "name=\"%1\" value=\"%2\"%3 autocomplete=\"off\">")
                             .arg(Escape(key), Escape(Value(key)), limit);
        // The textarea height is clamped to 3 to 30 rows, so 0 gives 3 and 50 gives 30.
        return out + QStringLiteral("<label for=\"%1\">Your answer</label><textarea id=\"%1\" name=\"%1\" "
                                    "rows=\"%2\"%3>%4</textarea>")
                         .arg(Escape(key))
                         .arg(qBound(3, q.rows, 30))
                         .arg(limit, Escape(Value(key)));
    }

    QString Crossword(const QString& key, const PostedQuestion& q) const
    {
        // Without a grid size or any placements there is nothing to draw, so each answer gets a
        // plain text field key_1, key_2 and so on, labelled with that answer's text.
        if (q.gridRows <= 0 || q.gridColumns <= 0 || q.placements.isEmpty()) {
            QString out;
            for (int i = 0; i < q.answers.size(); ++i) {
                const QString subKey = key + QLatin1Char('_') + QString::number(i + 1);
                out += QStringLiteral("<label for=\"%1\">%2</label><input type=\"text\" id=\"%1\" "
                                      "name=\"%1\" value=\"%3\">")
                           .arg(Escape(subKey), Html(q.answers[i]), Escape(Value(subKey)));
            }
            return out;
        }
        // Which cells words use, the clue number of each start cell, and
        // the letters saved so far.
        QHash<int, QChar> letters;
        QHash<int, int> numbers;
        QHash<int, bool> used;
        QString hidden, across, down;
        // Placements are numbered in order, so placement k posts as key_(k+1) through a hidden
        // field that the script rebuilds from the cells listed in its data-cells.
        for (int k = 0; k < q.placements.size(); ++k) {
            const PostedPlacement& p = q.placements[k];
            const QString subKey = key + QLatin1Char('_') + QString::number(k + 1);
            const QString saved = Value(subKey);
            QStringList cells;
            for (int j = 0; j < p.answer.size(); ++j) {
                const int r = p.row + (p.down ? j : 0);
                const int c = p.column + (p.down ? 0 : j);
                // Grid coordinates are 1-based; a word running off the grid is cut at the edge,
                // and the clue's letter count reflects only the cells kept.
                if (r < 1 || c < 1 || r > q.gridRows || c > q.gridColumns)
                    break;
                // Cells are keyed as row*1000+column, so row 2 column 5 is 2005; keys stay
                // distinct while columns stay below 1000.
                const int cell = r * 1000 + c;
                used.insert(cell, true);
                // A saved answer uses a space for an empty cell, so its j-th character belongs to
                // the word's j-th cell; where words cross, a later word's non-blank letter
                // replaces an earlier one.
                if (j < saved.size() && saved[j] != QLatin1Char(' '))
                    letters.insert(cell, saved[j].toUpper());
                cells << QStringLiteral("%1,%2").arg(r).arg(c);
            }
            // The number goes on the start cell even if that cell lies outside the grid; such a
            // number is never drawn, because only used cells are.
            numbers.insert(p.row * 1000 + p.column, p.clue);
            hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\" data-cells=\"%3\">")
                          .arg(Escape(subKey), Escape(saved), cells.join(QLatin1Char(';')));
            // The clue text is the q.answers entry at the 1-based p.word; QList::value gives an
            // empty string when p.word is out of range.
            const QString clue =
                QStringLiteral("<li value=\"%1\">%2 <span class=\"words\">(%3 letters)</span></li>")
                    .arg(p.clue)
                    .arg(Html(q.answers.value(p.word - 1)))
                    .arg(cells.size());
            (p.down ? down : across) += clue;
        }
        QString grid = QStringLiteral("<table class=\"grid crossword\" data-key=\"%1\">").arg(Escape(key));
        for (int r = 1; r <= q.gridRows; ++r) {
            grid += QStringLiteral("<tr>");
            for (int c = 1; c <= q.gridColumns; ++c) {
                const int cell = r * 1000 + c;
                // Cells no word reaches are blank; every used cell is an input the script ties to
                // the hidden fields through its data-r and data-c.
                if (!used.contains(cell)) {
                    grid += QStringLiteral("<td class=\"blank\"></td>");
                    continue;
                }
                const QString number =
                    numbers.contains(cell)
                        ? QStringLiteral("<span class=\"num\">%1</span>").arg(numbers.value(cell))
                        : QString();
                grid += QStringLiteral(
                            "<td>%1<input class=\"cell\" maxlength=\"1\" autocomplete=\"off\" "
                            "aria-label=\"Row %2, column %3\" data-r=\"%2\" data-c=\"%3\" value=\"%4\"></td>")
                            .arg(number)
                            .arg(r)
                            .arg(c)
                            .arg(Escape(letters.value(cell) == QChar() ? QString()
                                                                       : QString(letters.value(cell))));
            }
            grid += QStringLiteral("</tr>");
        }
        grid += QStringLiteral("</table>") + hidden;
        if (!across.isEmpty())
            grid += QStringLiteral("<h3>Across</h3><ol>") + across + QStringLiteral("</ol>");
        if (!down.isEmpty())
            grid += QStringLiteral("<h3>Down</h3><ol>") + down + QStringLiteral("</ol>");
        return grid;
    }

    QString WordFind(const QString& key, const PostedQuestion& q) const
    {
        QString words;
        for (const QString& word : q.answers)
            words += QStringLiteral("<li>") + Escape(PlainText(word)) + QStringLiteral("</li>");
        QString out;
        // The seed mixes the test id and the question item, truncated to 32 bits, so each word
        // find on each test gets its own filler letters, the same on every render.
        const QList<QString> rows = WordFindRows(q, quint32(row.id * 7919 + q.item));
        if (!rows.isEmpty()) {
            out += QStringLiteral("<p class=\"words\">Mark a word by choosing its first and its last letter "
                                  "(click, tap, or the arrow keys and Enter).</p>"
                                  "<table class=\"grid wordfind\" data-key=\"%1\" role=\"grid\">")
                       .arg(Escape(key));
            for (int r = 0; r < rows.size(); ++r) {
                out += QStringLiteral("<tr>");
                // Only the first cell is in the tab order with tabindex 0; the script hands that 0
                // along as arrow keys move focus.
                for (int c = 0; c < rows[r].size(); ++c)
                    out += QStringLiteral(
                               "<td tabindex=\"%1\" class=\"cell\" data-r=\"%2\" data-c=\"%3\">%4</td>")
                               .arg(r == 0 && c == 0 ? 0 : -1)
                               .arg(r + 1)
                               .arg(c + 1)
                               .arg(Escape(QString(rows[r][c])));
                out += QStringLiteral("</tr>");
            }
            out += QStringLiteral("</table>");
        }
        out += QStringLiteral("<p>Words to find:</p><ul>") + words + QStringLiteral("</ul>");
        // Found words live in one text field under the question's key, comma-separated as the
        // script writes them.
        out += QStringLiteral("<label for=\"%1\">Words you found</label><input type=\"text\" id=\"%1\" "
                              "name=\"%1\" value=\"%2\" autocomplete=\"off\">")
                   .arg(Escape(key), Escape(Value(key)));
        return out;
    }

    QString Question(const PostedQuestion& q)
    {
        // Incremented before use, so the first question shows as "Question 1", while the section
        // id uses q.item instead.
        ++questionNumber;
        const QString key = QStringLiteral("QNAME_QN%1").arg(q.item);
        QString out = QStringLiteral("<section class=\"question\" id=\"q%1\"><h3>Question %2")
                          .arg(q.item)
                          .arg(questionNumber);
        if (q.showPoints) {
            // A plain text comparison: only exactly "1" reads singular, and anything else, such as
            // "2" or "1.0", gets "pts".
            const bool one = q.points == QLatin1String("1");
            out += QStringLiteral(" <span class=\"points\">(%1 pt%2)</span>")
                       .arg(Escape(q.points), one ? QString() : QStringLiteral("s"));
        }
        out += QStringLiteral("</h3><div class=\"text\">") + Html(q.text) + QStringLiteral("</div>");
        // Kinds 0 to 5 select the control; any other kind shows only the question text.
        switch (q.kind) {
        case 0: {
            QStringList labels;
            for (int i = 0; i < q.answers.size(); ++i)
                labels << QString(QChar(u'A' + qMin(i, 25))) + QStringLiteral(". ") + Html(q.answers[i]);
            out += Choices(key, labels);
            break;
        }
        case 1:
            // True posts "1" and False posts "2", the same positional scheme as lettered choices.
            out += Choices(key, {QStringLiteral("True"), QStringLiteral("False")});
            break;
        case 2:
            out += Matching(key, q);
            break;
        case 3:
            out += Essay(key, q);
            break;
        case 4:
            out += Crossword(key, q);
            break;
        case 5:
            out += WordFind(key, q);
            break;
        default:
            break;
        }
        return out + QStringLiteral("</section>");
    }
};

// A small generator of its own, so the filler letters stay the same for a
// test whatever the platform.
quint32 NextRandom(quint32& state)
{
    // Three shift-and-xor steps mix the state; a state of zero would stay zero forever, which is
    // why WordFindRows sets the seed's low bit.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

QList<QString> WordFindRows(const PostedQuestion& q, quint32 seed)
{
    if (q.gridRows <= 0 || q.gridColumns <= 0)
        return {};
    // A null QChar marks a cell no word has claimed yet.
    QList<QString> rows(q.gridRows, QString(q.gridColumns, QChar()));
    for (const PostedPlacement& p : q.placements) {
        QString word;
        // Words are uppercased with whitespace dropped, so "ice cream" is laid out as ICECREAM.
        for (const QChar c : PlainText(q.answers.value(p.word - 1)).toUpper())
            if (!c.isSpace())
                word += c;
        for (int j = 0; j < word.size(); ++j) {
            // Placement positions are 1-based and converted to 0-based indices here; letters past
            // the grid edge are dropped, and where placements cross, the later one overwrites.
            const int r = p.row - 1 + (p.down ? j : 0);
            const int c = p.column - 1 + (p.down ? 0 : j);
            if (r < 0 || c < 0 || r >= q.gridRows || c >= q.gridColumns)
                break;
            rows[r][c] = word[j];
        }
    }
    // For example seed 0 becomes 1, so the generator never starts from zero.
    quint32 state = seed | 1u;
    for (QString& line : rows)
        for (QChar& c : line)
            if (c.isNull())
                c = QChar(u'A' + char16_t(NextRandom(state) % 26));
    return rows;
}

QString TestPage(const PostedTestRow& row, const PostedTest& test, const Attempt& attempt,
                 const Session& session)
{
    // values starts empty and is filled from the attempt below before any question is rendered.
    Renderer r{row, attempt, {}, 0};
    for (const auto& [key, value] : attempt.answers)
        r.values.insert(key, value);
    QString body =
        QStringLiteral("<p><a href=\"/web/\">Back to your page</a></p><h1>%1</h1>").arg(Escape(test.name));
    if (!test.header.isEmpty())
        body += QStringLiteral("<p>") + r.Html(test.header) + QStringLiteral("</p>");
    // A positive exam number means the attempt is handed in: the page shows the name, the header
    // and a notice, but no form and no answers.
    if (attempt.examNumber > 0)
        return Page(test.name,
                    body + QStringLiteral("<p class=\"notice\">You handed in this test (exam number %1). "
                                          "Your teacher has your answers.</p>")
                               .arg(attempt.examNumber));
    body += QStringLiteral("<div class=\"status\" id=\"status\" role=\"status\" aria-live=\"polite\">"
                           "Your answers are saved as you go.</div>");
    // The data attributes feed the script: data-test and data-key are posted with every save and
    // hand-in, data-revision is the server's last revision, and data-who together with the test id
    // forms the browser storage key.
    body +=
        QStringLiteral(
            "<form id=\"test\" method=\"post\" action=\"/web/handin\" data-test=\"%1\" "
            "data-key=\"%2\" data-revision=\"%3\" data-who=\"%4\">"
            "<input type=\"hidden\" name=\"t\" value=\"%1\"><input type=\"hidden\" name=\"k\" value=\"%2\">")
            .arg(row.id)
            .arg(Escape(session.formKey))
            .arg(attempt.revision)
            .arg(Escape(session.classNumber + QLatin1Char('/') + session.studentId));
    // Each identity request posts as IN1, IN2 and so on, and is marked required, so the browser
    // blocks hand-in while one is empty.
    for (int i = 0; i < test.requests.size(); ++i) {
        const QString key = QStringLiteral("IN%1").arg(i + 1);
        body += QStringLiteral("<label for=\"%1\">%2</label><input type=\"text\" id=\"%1\" name=\"%1\" "
                               "value=\"%3\" required>")
                    .arg(key, Escape(test.requests[i]), Escape(r.Value(key)));
    }
    for (const PostedSection& section : test.sections) {
        body += QStringLiteral("<h2>") + r.Html(section.name) + QStringLiteral("</h2>");
        if (!section.directions.isEmpty())
            body += QStringLiteral("<div class=\"directions\">") + r.Html(section.directions) +
                    QStringLiteral("</div>");
        for (const PostedQuestion& q : section.questions)
            body += r.Question(q);
    }
    body += QStringLiteral("<p><button type=\"submit\" id=\"handin\">Hand in</button></p></form>");
    return Page(test.name, body, true);
}

} // namespace Server::Web
