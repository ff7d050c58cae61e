#include "io/testdocumentimport.h"

#include "io/markermatcher.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textcodec.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "richtext/richtext.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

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

class Importer
{
public:
    Importer(AppContext& context, const QTextDocument& source) : m_context(context), m_source(source) {}

    // The part of the source between two positions, cut out as rich text.
    std::unique_ptr<QTextDocument> Cut(int from, int to) const
    {
        std::unique_ptr<QTextDocument> scratch(m_source.clone());
        QTextCursor cursor(scratch.get());
        cursor.setPosition(to);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setPosition(0);
        cursor.setPosition(from, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        return scratch;
    }

    void Store(Segment state, int from, int to)
    {
        testtype& test = CurrentTest(m_context);
        switch (state) {
        case Segment::BeforeFirst:
            return; // a title before the first marker is dropped
        case Segment::Section:
            AppendSection(test, ImportedSection(RichText::SaveAsRtf(*Cut(from, to))));
            m_questionNumber = 0;
            return;
        case Segment::Question: {
            if (SectionCount(test) == 0)
                AppendSection(test, ImportedSection(QString()));
            ++m_questionNumber;
            questiontype question;
            question.QT = kMultipleChoice;
            question.QS = RichText::SaveAsRtf(*Cut(from, to));
            question.QC = 0;
            question.TAFN = kDefaultFontName;
            question.TAFS = kDefaultFontSize;
            question.EPL = false;
            question.ENR = 0;
            question.PVIEW2 = false;
            AppendQuestion(test, question, SectionCount(test));
            return;
        }
        case Segment::Choice: {
            questiontype* question = QuestionAt(test, SectionCount(test), m_questionNumber);
            if (!question || question->QC >= kMaxChoices)
                return;
            ++question->QC;
            question->ANS[question->QC] = RichText::SaveAsPlainText(*Cut(from, to)).left(kMaxChoiceText);
            return;
        }
        }
    }

private:
    AppContext& m_context;
    const QTextDocument& m_source;
    int m_questionNumber = 0;
};

} // namespace

bool ImportTestDocument(AppContext& context, const QString& path, const ImportMarkers& markers)
{
    MarkerMatcher section(markers.section);
    MarkerMatcher question(markers.question);
    MarkerMatcher choice(markers.choice);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        context.GetPrompter().Inform(QStringLiteral("Error trying to read ") + path);
        return false;
    }
    QTextDocument source;
    RichText::Load(source, TextCodec::DecodeDocument(file.readAll()));
    NewTest(context);
    TakeSnapshot(context);

    Importer importer(context, source);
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
        importer.Store(state, segmentStart, std::max(markerStart, segmentStart));
        state = found;
        segmentStart = position + 1;
    }
    importer.Store(state, segmentStart, end);

    SaveTestFile(context);
    context.GetPrompter().Inform(
        QStringLiteral("Your exam has been imported and added to your list of exams."));
    return true;
}
