#include "io/testdocumentimport.h"

#include "io/documentsniff.h"
#include "io/markermatcher.h"
#include "io/segmentcopy.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textcodec.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "richtext/richtext.h"

#include <QFile>
#include <QTextDocument>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxChoiceText = 10000;

enum class Segment { BeforeFirst, Section, Question, Choice };

sectiontype ImportedSection(const QString& directions)
{
    sectiontype section;
    section.D = directions;
    section.UP = true;
    section.P = 100;
    section.DB = true;
    return section;
}

// One cut-out part of the document, already in the form it is stored in.
struct StoredSegment
{
    Segment state;
    QString text;
};

QString Convert(const QTextDocument& source, Segment state, int from, int to)
{
    const std::unique_ptr<QTextDocument> part = CopySegment(source, from, to);
    return state == Segment::Choice ? RichText::SaveAsPlainText(*part).left(kMaxChoiceText)
                                    : RichText::SaveAsRtf(*part);
}

// Adds the segments to the current test in document order.
void Store(AppContext& context, const std::vector<StoredSegment>& segments)
{
    testtype& test = CurrentTest(context);
    int questionNumber = 0;
    for (const StoredSegment& segment : segments) {
        switch (segment.state) {
        case Segment::BeforeFirst:
            break; // a title before the first marker is dropped
        case Segment::Section:
            AppendSection(test, ImportedSection(segment.text));
            questionNumber = 0;
            break;
        case Segment::Question: {
            if (SectionCount(test) == 0)
                AppendSection(test, ImportedSection(QString()));
            ++questionNumber;
            questiontype question;
            question.QT = kMultipleChoice;
            question.QS = segment.text;
            question.QC = 0;
            question.TAFN = kDefaultFontName;
            question.TAFS = kDefaultFontSize;
            question.EPL = false;
            question.ENR = 0;
            question.PVIEW2 = false;
            AppendQuestion(test, question, SectionCount(test));
            break;
        }
        case Segment::Choice: {
            questiontype* question = QuestionAt(test, SectionCount(test), questionNumber);
            if (!question || question->QC >= kMaxChoices)
                break;
            ++question->QC;
            question->ANS[question->QC] = segment.text;
            break;
        }
        }
    }
}

// An RTF file is read as the RTF bytes it holds. Decoding it as one of the
// program's own documents would stop at a NUL byte, which word processors
// may leave in a file (in a \bin picture, or as a stray byte).
void LoadSource(QTextDocument& source, const QByteArray& bytes)
{
    if (!DocumentSniff::IsRtf(bytes)) {
        RichText::Load(source, TextCodec::DecodeDocument(bytes));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Characters beyond ASCII are UTF-8 here, not bytes of a code page.
        RichText::Load(source, QString::fromUtf8(bytes.mid(3)));
    } else {
        RichText::LoadRtfFile(source, bytes);
    }
}

} // namespace

bool ImportTestDocument(AppContext& context, const QString& path, const ImportMarkers& markers)
{
    return ImportTestDocument(context, path, markers, ImportProgressCallback()) == ImportOutcome::Imported;
}

ImportOutcome ImportTestDocument(AppContext& context, const QString& path, const ImportMarkers& markers,
                                 const ImportProgressCallback& progress)
{
    MarkerMatcher section(markers.section);
    MarkerMatcher question(markers.question);
    MarkerMatcher choice(markers.choice);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context.GetPrompter().Inform(QStringLiteral("Error trying to read ") + path);
        return ImportOutcome::Unreadable;
    }
    QTextDocument source;
    LoadSource(source, file.readAll());

    struct Range
    {
        Segment state;
        int from;
        int to;
    };
    std::vector<Range> ranges;
    Segment state = Segment::BeforeFirst;
    int segmentStart = 0;
    const int end = source.characterCount() - 1; // the last paragraph mark is no character of the text
    for (int position = 0; position < end; ++position) {
        const QChar c = source.characterAt(position);
        Segment found = state;
        int markerStart = -1;
        if ((state == Segment::Question || state == Segment::Choice) && choice.Step(c, position)) {
            found = Segment::Choice;
            markerStart = choice.Start();
        } else if (section.Step(c, position)) {
            found = Segment::Section;
            markerStart = section.Start();
        } else if (question.Step(c, position)) {
            found = Segment::Question;
            markerStart = question.Start();
        }
        if (markerStart < 0)
            continue;
        ranges.push_back({state, segmentStart, std::max(markerStart, segmentStart)});
        state = found;
        segmentStart = position + 1;
    }
    ranges.push_back({state, segmentStart, end});

    // Each segment is copied from its own range, so the whole cut stays
    // linear in the document's length. The current test is touched only
    // once every segment is ready, so that a cancelled import leaves it as
    // it was.
    std::vector<StoredSegment> segments;
    segments.reserve(ranges.size());
    for (const Range& range : ranges) {
        if (progress && !progress(range.from, end))
            return ImportOutcome::Cancelled;
        if (range.state != Segment::BeforeFirst)
            segments.push_back({range.state, Convert(source, range.state, range.from, range.to)});
    }
    if (progress && !progress(end, end))
        return ImportOutcome::Cancelled;

    NewTest(context);
    TakeSnapshot(context);
    Store(context, segments);
    SaveTestFile(context);
    context.GetPrompter().Inform(
        QStringLiteral("Your exam has been imported and added to your list of exams."));
    return ImportOutcome::Imported;
}
