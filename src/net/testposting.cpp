/*
 * Renders a test into the line-oriented posting text. BuildTestPosting copies the test, refreshes
 * section shares on the copy, and writes a header block, then for each section a fixed block
 * followed by one block per question version, all through PostingLines. Every text goes through
 * ToPostingHtml, which expands math tokens for the version, escapes plain text, or converts rich
 * text through the injected RtfToHtml callback. The picture files that callback writes are
 * collected, and RewritePictureLinks swaps each matching IMG path in a question text for a
 * numbered placeholder while it builds the rendering's picture list.
 */
#include "net/testposting.h"

#include "core/fileutil.h"
#include "core/textutil.h"
#include "exams/mathquestion.h"
#include "exams/puzzlelayout.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "net/encoding.h"

namespace Net {

namespace {

const QString kSeparator = QStringLiteral("-------------");
const QString kImgStart = QStringLiteral("<IMG SRC=\"");
const QString kFileNamePath = QStringLiteral("$$FNAMEPATH$$");

// An MRO1 of 1 marks a question whose texts get per-version token expansion and which is posted
// once per version, MRO3 times.
bool IsMathQuestion(const questiontype& question)
{
    return question.MRO1 == 1;
}

// Choices are 1-based up to QC; gives the first index whose TA entry is 1, or 0 when none is or QC
// is zero or less.
int FirstCorrectChoice(const questiontype& question)
{
    for (int i = 1; i <= question.QC; ++i)
        if (question.TA[i] == 1)
            return i;
    return 0;
}

} // namespace

// Builds a new string character by character, so the result fits text content and double-quoted
// attributes as AnswerFontTag uses it.
QString EscapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Maps a point size to an HTML size code from 1 to 7 by thresholds: 16 is at least 14 but under
// 18, so it gives 4, and anything below 10, zero and negatives included, gives 1.
int AnswerFontSizeCode(int fontSize)
{
    if (fontSize >= 36)
        return 7;
    if (fontSize >= 24)
        return 6;
    if (fontSize >= 18)
        return 5;
    if (fontSize >= 14)
        return 4;
    if (fontSize >= 12)
        return 3;
    if (fontSize >= 10)
        return 2;
    return 1;
}

// The answer text itself is inserted as given, since callers pass HTML already.
QString AnswerFontTag(const QString& text, const QString& fontName, int fontSize)
{
    // The font name sits inside a quoted attribute.
    return QStringLiteral("<font face=\"") + EscapeHtml(fontName) + QStringLiteral(",arial\" size=") +
           QString::number(AnswerFontSizeCode(fontSize)) + QLatin1Char('>') + text +
           QStringLiteral("</font>");
}

// A tag counts only when a quote closing the path comes before the tag's ">". The replacement
// keeps everything from after that quote through ">", so other attributes survive. The extension
// starts at the first dot of the bare name, so photo.v2.png keeps ".v2.png".
int RewritePictureLinks(QString& html, QStringList& pictures, const QStringList& allowed)
{
    int rewritten = 0;
    qsizetype from = 0;
    while ((from = html.indexOf(kImgStart, from)) >= 0) {
        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), from);
        const qsizetype pathStart = from + kImgStart.size();
        const qsizetype quote = tagEnd < 0 ? -1 : html.indexOf(QLatin1Char('"'), pathStart);
        if (tagEnd < 0 || quote < 0 || quote > tagEnd) {
            // The search resumes one character on, so the next match is a later tag.
            ++from;
            continue;
        }
        const QString path = html.mid(pathStart, quote - pathStart);
        if (!allowed.contains(path)) {
            ++from;
            continue;
        }
        // The placeholder number is the list's new length, so the first rewritten picture becomes
        // $$FNAMEPATH$$1 plus its extension; a path used in two tags is listed twice under two
        // numbers.
        pictures << path;
        const QString bare = BareFileName(path);
        const qsizetype dot = bare.indexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : bare.mid(dot);
        // Runs from just after the closing quote through the ">" itself.
        const QString tail = html.mid(quote + 1, tagEnd - quote);
        const QString tag = kImgStart + kFileNamePath + QString::number(pictures.size()) + extension +
                            QLatin1Char('"') + tail;
        html.replace(from, tagEnd - from + 1, tag);
        ++rewritten;
        ++from;
    }
    return rewritten;
}

TestPostingWriter::TestPostingWriter(RtfToHtml rtfToHtml, std::function<void()> resetPictures)
    : m_rtfToHtml(std::move(rtfToHtml)), m_resetPictures(std::move(resetPictures))
{
}

// Tokens are expanded before the rich-text test, so expansion applies to plain and RTF texts
// alike. Without a converter, rich text reaches CleanPostingHtml as an empty string.
QString TestPostingWriter::ToPostingHtml(const QString& text, const questiontype* question, int version,
                                         QStringList& written) const
{
    const QString expanded =
        question && IsMathQuestion(*question) ? ExpandTokens(text, *question, version) : text;
    if (!IsRichText(expanded))
        return BreaksToBR(EscapeHtml(expanded));
    return CleanPostingHtml(m_rtfToHtml ? m_rtfToHtml(expanded, written) : QString());
}

PostingRendering TestPostingWriter::BuildTestPosting(const testtype& original)
{
    if (m_resetPictures)
        m_resetPictures();
    testtype test = original;
    UpdateAllSectionShares(test);

    PostingRendering rendering;
    PostingLines out;
    QStringList written; // every picture file this rendering wrote

    out.Plain(kSeparator);
    out.Plain(QStringLiteral("ISTEST:"));
    const int requests = int(test.inputRequests.size());
    // The count written before the name is the number of input requests plus four, so 2 requests
    // give 6.
    out.Number(requests + 4);
    out.Plain(test.TestName);
    out.Number(requests);
    for (const QString& request : test.inputRequests)
        out.Plain(request);
    out.Flag(test.GIVA);
    out.Html(BreaksToBR(EscapeHtml(test.TestHeader)));

    for (int s = 1; s <= test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s - 1)];
        // Each section block opens with "1" and each question block with "2"; both end with "EOD".
        out.Plain(QStringLiteral("1"));
        out.Html(BreaksToBR(EscapeHtml(section.N)));
        out.Html(ToPostingHtml(section.D, nullptr, 1, written));
        out.Flag(section.UP);
        out.Points(SectionPoints(test, s));
        for (int i = 0; i < 3; ++i)
            out.Plain(QStringLiteral("0"));
        out.Plain(QStringLiteral("EOD"));

        for (const auto& q : section.questions) {
            const questiontype& question = *q;
            // A math question repeats its whole block for v from 1 to MRO3, so an MRO3 of zero or
            // less writes no block for it.
            const int versions = IsMathQuestion(question) ? question.MRO3 : 1;
            const double points = QuestionPoints(section, question);
            for (int v = 1; v <= versions; ++v) {
                out.Plain(QStringLiteral("2"));
                out.Plain(QString());
                QString text = ToPostingHtml(question.QS, &question, v, written);
                // rendering.pictures is shared by the whole test, so placeholder numbers keep
                // counting across questions and versions.
                RewritePictureLinks(text, rendering.pictures, written);
                out.Html(text);
                out.Plain(QStringLiteral("F"));
                out.Points(points);
                // Fill-in-the-blank questions are posted with the essay type number; their own
                // type shows only in the EV1 and EV2 fields below.
                out.Number(question.QT == kFillInBlank ? kEssay : question.QT);
                out.Number(question.QC);
                out.Number(FirstCorrectChoice(question));
                for (int i = 1; i <= question.QC; ++i)
                    out.Html(AnswerFontTag(ToPostingHtml(question.ANS[i], &question, v, written),
                                           question.TAFN, question.TAFS));
                if (question.QT == kMatching) {
                    for (int i = 1; i <= question.QC; ++i)
                        out.Html(AnswerFontTag(ToPostingHtml(question.ANM[i], &question, v, written),
                                               question.TAFN, question.TAFS));
                    for (int i = 1; i <= question.QC; ++i)
                        out.Number(question.TA[i]);
                }
                if (question.QT == kEssay) {
                    out.Plain(QStringLiteral("EV1:"));
                    out.Flag(question.EOL);
                    out.Number(question.EMW);
                    out.Number(question.ENR);
                }
                if (question.QT == kFillInBlank) {
                    out.Plain(QStringLiteral("EV1:"));
                    out.Plain(QStringLiteral("T"));
                    out.Plain(QStringLiteral("0"));
                    out.Plain(QStringLiteral("1"));
                }
                // The grid is written only when CR_CCW is set; each clue gives column, row, 0 for
                // across or 1 for down, word number, the word from ANM, and the clue number.
                if ((question.QT == kCrossword || question.QT == kWordFind) && question.CR_CCW) {
                    const std::vector<NumberedClue> clues = NumberClues(question);
                    out.Number(question.CR_NR);
                    out.Number(question.CR_NC);
                    out.Number(int(clues.size()));
                    for (const NumberedClue& clue : clues) {
                        out.Number(clue.placement.column);
                        out.Number(clue.placement.row);
                        out.Plain(clue.placement.across ? QStringLiteral("0") : QStringLiteral("1"));
                        out.Number(clue.placement.wordNumber);
                        out.Plain(question.ANM[clue.placement.wordNumber]);
                        out.Number(clue.number);
                    }
                }
                out.Plain(QStringLiteral("EV2:"));
                out.Number(question.PVIEW1);
                out.Flag(question.PVIEW2);
                out.Number(question.PVIEW3);
                // Each branch below writes exactly one line: FILLINA for fill-in-the-blank, the
                // evaluated MRO2 expression for version v for an essay with EOL2, otherwise an
                // empty line.
                out.Plain(question.QT == kFillInBlank ? QStringLiteral("T") : FlagText(question.EOL2));
                if (question.QT == kFillInBlank)
                    out.Plain(question.FILLINA);
                else if (question.QT == kEssay && question.EOL2)
                    out.Plain(EvaluateVariableExpression(ExpandTokens(question.MRO2, question, v)));
                else
                    out.Plain(QString());
                out.Plain(QStringLiteral("EOD"));
            }
        }
    }
    rendering.text = out.Take();
    return rendering;
}

} // namespace Net
