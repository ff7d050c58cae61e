/*
 * Parses a posted test, a CR-separated text in one code page, into sections and questions, and
 * lists the response keys a hand-in may carry. LineReader hands out lines one at a time and
 * records any read past the end; ReadPosting and ReadQuestion consume the layout strictly in order
 * and stop at the first block that does not close as expected.
 */
#include "posting.h"

#include "core/textcodec.h"

namespace Server::Web {

namespace {

class LineReader
{
public:
    explicit LineReader(const QByteArray& posting)
    {
        const QString text = TextCodec::DecodeCp1252(posting.constData(), posting.size());
        m_lines = text.split(QLatin1Char('\r'));
        for (QString& line : m_lines)
            if (line.startsWith(QLatin1Char('\n')))
                line.remove(0, 1);
    }
    bool AtEnd() const { return m_at >= m_lines.size(); }
    bool Failed() const { return m_failed; }
    // Reading past the end returns an empty string and sets a failure flag that stays set, so
    // callers check it once per block.
    QString Next()
    {
        if (AtEnd()) {
            m_failed = true;
            return QString();
        }
        return m_lines[m_at++];
    }
    QString Peek() const { return AtEnd() ? QString() : m_lines[m_at]; }
    int Number() { return qBound(0, Next().trimmed().toInt(), 100000); }
    bool Flag() { return Next().trimmed() == QLatin1String("T"); }
    QStringList Take(int count)
    {
        QStringList out;
        // Take stops as soon as a read has failed, so a cut-short list comes back shorter than
        // asked.
        for (int i = 0; i < count && !m_failed; ++i)
            out << Next();
        return out;
    }

private:
    QStringList m_lines;
    qsizetype m_at = 0;
    bool m_failed = false;
};

constexpr int kMaxChoices = 100;

bool ReadQuestion(LineReader& in, PostedQuestion& q)
{
    in.Next(); // empty
    q.text = in.Next();
    in.Next(); // "F"
    q.points = in.Next();
    q.kind = in.Number();
    const int choices = qMin(in.Number(), kMaxChoices);
    q.correct = in.Number();
    q.answers = in.Take(choices);
    // A matching question carries three lists of the same length: answers, matches, and the right
    // pairing, which is consumed but not kept.
    if (q.kind == 2) {
        q.matches = in.Take(choices);
        in.Take(choices); // the right answers stay on the server
    }
    if (q.kind == 3 && in.Peek() == QLatin1String("EV1:")) {
        in.Next();
        q.oneLine = in.Flag();
        q.maxWords = in.Number();
        q.rows = in.Number();
    }
    // Grid data is read only when the next line is not already the EV2 marker.
    if ((q.kind == 4 || q.kind == 5) && !in.AtEnd() && in.Peek() != QLatin1String("EV2:")) {
        q.gridRows = qMin(in.Number(), 60);
        q.gridColumns = qMin(in.Number(), 60);
        const int count = qMin(in.Number(), kMaxChoices);
        for (int i = 0; i < count && !in.Failed(); ++i) {
            PostedPlacement p;
            p.column = in.Number();
            p.row = in.Number();
            p.down = in.Next().trimmed() == QLatin1String("1");
            p.word = in.Number();
            p.answer = in.Next();
            p.clue = in.Number();
            q.placements << p;
        }
    }
    if (in.Next() != QLatin1String("EV2:"))
        return false;
    in.Next(); // columns of printed versions
    q.showPoints = in.Flag();
    q.align = in.Number();
    // Fill-in needs its flag plus a one-line, one-row essay without a word limit.
    q.fillIn = in.Flag() && q.kind == 3 && q.maxWords == 0 && q.oneLine && q.rows == 1;
    in.Next(); // the expected answer stays on the server
    // The question counts only when it closes with EOD and no read ran past the end.
    return in.Next() == QLatin1String("EOD") && !in.Failed();
}

} // namespace

PostedTest ReadPosting(const QByteArray& posting)
{
    PostedTest test;
    LineReader in(posting);
    if (in.Next() != QLatin1String("-------------") || in.Next() != QLatin1String("ISTEST:"))
        return test;
    in.Next();
    const QString name = in.Next().trimmed();
    test.requests = in.Take(qMin(in.Number(), 50));
    test.showAnswers = in.Flag();
    test.header = in.Next();
    if (in.Failed())
        return test;
    test.name = name;
    // Sections and questions share this counter: a section, two questions and another section are
    // numbered 0, 1, 2 and 3.
    int item = 0;
    while (!in.AtEnd()) {
        const QString block = in.Next();
        if (block == QLatin1String("1")) {
            PostedSection section;
            section.item = item++;
            section.name = in.Next();
            section.directions = in.Next();
            in.Take(5); // fixed points, points, three zeros
            if (in.Next() != QLatin1String("EOD"))
                break;
            test.sections << section;
        } else if (block == QLatin1String("2") && !test.sections.isEmpty()) {
            PostedQuestion q;
            q.item = item++;
            if (!ReadQuestion(in, q))
                break;
            test.sections.last().questions << q;
        } else if (!block.isEmpty()) {
            break;
        }
    }
    return test;
}

QStringList ResponseKeys(const PostedTest& test)
{
    QStringList keys;
    for (const PostedSection& section : test.sections) {
        for (const PostedQuestion& q : section.questions) {
            const QString base = QStringLiteral("QNAME_QN%1").arg(q.item);
            // Matching gets one key per answer and crosswords one per placement; every other kind
            // gets a single key. Item 2 with three matching answers gives QNAME_QN2_1 to
            // QNAME_QN2_3.
            if (q.kind == 2) {
                for (int i = 1; i <= q.answers.size(); ++i)
                    keys << base + QLatin1Char('_') + QString::number(i);
            } else if (q.kind == 4) {
                for (int i = 1; i <= q.placements.size(); ++i)
                    keys << base + QLatin1Char('_') + QString::number(i);
            } else {
                keys << base;
            }
        }
    }
    return keys;
}

} // namespace Server::Web
