#include "examlayout/layoutbuilder.h"

#include "core/textutil.h"
#include "exams/mathquestion.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "richtext/richtext.h"

#include <algorithm>

namespace {

constexpr qreal kLayoutDpi = 96.0;
// Screen margins: top, left, right, bottom.
constexpr qreal kScreenMargins[4] = {25, 16, 16, 25};
// The least room the margins leave for text.
constexpr qreal kLeastWidth = 96;
constexpr qreal kLeastHeight = 192;
// An essay row on paper.
constexpr qreal kPaperRowInches = 0.346;
// Essay rows from a damaged file are held to this many.
constexpr int kMostRows = 100;
// The input-request blank ends this far before the right margin.
constexpr qreal kBlankEnd = 25;
// Columns of math versions: at most this many automatically, none narrower than this.
constexpr int kMostAutoColumns = 10;
constexpr int kMostFixedColumns = 15;
constexpr qreal kLeastColumnWidth = 60;

const QString kBlank = QStringLiteral("_______");
const QString kHeaderFont = QStringLiteral("Times New Roman");

QFont FontOf(const QString& name, int size)
{
    QFont font(name.isEmpty() ? kDefaultFontName : name);
    font.setPointSizeF(std::clamp(size > 0 ? size : kDefaultFontSize, 4, 72));
    return font;
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

QString PluralS(double value)
{
    return value == 1 ? QString() : QStringLiteral("s");
}

// Total points of a section as its heading states them.
QString SectionPointsText(const testtype& test, int s)
{
    const double total = SectionPoints(test, s);
    const SectionEvenness even = SectionPointsUneven(test, s);
    const sectiontype& section = *test.sections[size_t(s - 1)];
    if (even.uneven || section.questions.empty())
        return QStringLiteral("(") + FloatToText2(total) + QStringLiteral(" point") + PluralS(total) +
               QStringLiteral(")");
    return QStringLiteral("(") + FloatToText2(even.common) + QStringLiteral(" point") + PluralS(even.common) +
           QStringLiteral(" each; ") + FloatToText2(total) + QStringLiteral(" point") + PluralS(total) +
           QStringLiteral(" total)");
}

int Digits(int value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

bool HasVersions(const questiontype& q)
{
    return q.MRO1 == 1 && q.MRO3 >= 1 && !q.versions.empty();
}

int VersionCount(const questiontype& q)
{
    return HasVersions(q) ? std::min(q.MRO3, int(q.versions.size())) : 0;
}

int ChoiceCount(const questiontype& q)
{
    return q.QT == kTrueFalse ? 2 : std::clamp(q.QC, 0, kMaxChoices);
}

QString ChoiceLetter(int i)
{
    return QString(QChar(char16_t(u'A' + i - 1)));
}

} // namespace

PageGeometry LayoutBuilder::GeometryFor(const testtype& test, const LayoutOptions& options)
{
    PageGeometry g;
    const QSizeF inches = options.pageInches.width() > 0 && options.pageInches.height() > 0
                              ? options.pageInches
                              : QSizeF(8.5, 11);
    g.width = inches.width() * kLayoutDpi;
    g.height = inches.height() * kLayoutDpi;
    if (options.target == LayoutTarget::Printer) {
        g.top = std::max(0.0, test.TM) * kLayoutDpi;
        g.left = std::max(0.0, test.LM) * kLayoutDpi;
        g.right = std::max(0.0, test.RM) * kLayoutDpi;
        g.bottom = std::max(0.0, test.BM) * kLayoutDpi;
    } else {
        g.top = kScreenMargins[0];
        g.left = kScreenMargins[1];
        g.right = kScreenMargins[2];
        g.bottom = kScreenMargins[3];
    }
    // Margins that leave no room for text are narrowed in proportion.
    if (g.width - g.left - g.right < kLeastWidth) {
        const qreal factor = std::max<qreal>(0, g.width - kLeastWidth) / std::max<qreal>(g.left + g.right, 1);
        g.left *= factor;
        g.right *= factor;
    }
    if (g.height - g.top - g.bottom < kLeastHeight) {
        const qreal factor =
            std::max<qreal>(0, g.height - kLeastHeight) / std::max<qreal>(g.top + g.bottom, 1);
        g.top *= factor;
        g.bottom *= factor;
    }
    g.paginate = options.paginate;
    return g;
}

LayoutBuilder::LayoutBuilder(const testtype& test, const LayoutOptions& options)
    : m_test(test), m_options(options), m_writer(GeometryFor(test, options))
{
    m_puzzle.answerKey = options.answerKey;
    m_puzzle.screen = Screen();
    m_puzzle.cellSize = PuzzleCellSize();
    m_puzzle.pageColumns = PuzzlePageColumns(m_writer.Geometry().width);
    int numbers = 0;
    for (const auto& section : test.sections)
        for (const auto& question : section->questions)
            numbers += std::max(1, VersionCount(*question));
    m_digits = Digits(numbers);
}

qreal LayoutBuilder::MeasureBlock(const std::function<void()>& work, qreal* widest)
{
    const int number = m_number;
    const qreal height = m_writer.Measure(work, widest);
    m_number = number;
    return height;
}

void LayoutBuilder::KeptTogether(const std::function<void()>& work, qreal lineHeight)
{
    m_writer.KeepTogether(MeasureBlock(work), lineHeight);
    work();
}

void LayoutBuilder::Run(TestLayout& out)
{
    Header();
    for (int s = 1; s <= m_test.SectionCount(); ++s) {
        const sectiontype& section = *m_test.sections[size_t(s - 1)];
        const QFont font = FontOf(section.SSFN, section.SSFS);
        m_writer.EmptyLine(font);
        // A heading never ends a page without its first question.
        m_writer.KeepTogether(MeasureBlock([&] {
                                  SectionHeading(s);
                                  if (section.QuestionCount() > 0)
                                      QuestionItem(s, 1);
                              }),
                              m_writer.LineHeight(font));
        m_writer.BeginItem(LayoutItem::Section(s));
        SectionHeading(s);
        m_writer.EndItem();
        for (int q = 1; q <= section.QuestionCount(); ++q)
            QuestionItem(s, q);
    }
    const PageGeometry& g = m_writer.Geometry();
    out.m_pageCount = m_writer.Page() + 1;
    out.m_pageWidth = g.width;
    out.m_contentHeight = g.paginate ? g.height : std::max(g.height, m_writer.ContentBottom() + g.bottom);
    out.m_elements = m_writer.TakeElements();
    out.m_areas = m_writer.TakeAreas();
}

void LayoutBuilder::Header()
{
    const QFont font = FontOf(kHeaderFont, 12);
    const QFont bold = Bold(font);
    if (m_options.answerKey)
        m_writer.RightAligned(QStringLiteral("ANSWER KEY"), TextStyle{bold}, ElementRole::AnswerKeyTitle);
    if (!m_options.examCode.isEmpty())
        m_writer.Line(0, QStringLiteral("Exam Code: ") + m_options.examCode, TextStyle{font},
                      ElementRole::ExamCode);

    m_writer.BeginItem(LayoutItem::Header());
    m_writer.RightAligned(m_test.TestName, TextStyle{Bold(FontOf(kHeaderFont, 14))}, ElementRole::TestName);
    const qreal lineHeight = m_writer.LineHeight(font);
    for (const QString& request : m_test.inputRequests) {
        m_writer.BreakBefore(lineHeight, lineHeight);
        const QString label = request + QLatin1Char(':');
        const QRectF rect = m_writer.Place(0, label, TextStyle{font}, ElementRole::InputRequest);
        const qreal blankStart = rect.width() + m_writer.TextWidth(font, QStringLiteral(" "));
        const qreal blankEnd = std::max(blankStart, m_writer.FrameWidth() - kBlankEnd);
        if (!m_options.studentName.isEmpty() &&
            request.trimmed().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            m_writer.Place(blankStart + 2, m_options.studentName, TextStyle{font}, ElementRole::InputRequest);
        const qreal baseline = m_writer.Y() + m_writer.Metrics(font).ascent() + 2;
        m_writer.Rule(blankStart, blankEnd, baseline, Qt::black, ElementRole::InputRequest, true);
        m_writer.Advance(lineHeight);
    }
    m_writer.EmptyLine(font);
    if (!m_test.TestHeader.isEmpty())
        m_writer.Wrapped(0, m_test.TestHeader, TextStyle{font}, ElementRole::TestHeader);
    m_writer.EndItem();
}

void LayoutBuilder::SectionHeading(int s)
{
    const sectiontype& section = *m_test.sections[size_t(s - 1)];
    const QFont font = FontOf(section.SSFN, section.SSFS);
    const qreal lineHeight = m_writer.LineHeight(font);
    m_writer.BreakBefore(lineHeight, lineHeight);
    QString name = section.N;
    if (Screen() && name.trimmed().isEmpty() && RichText::ToPlainText(section.D).trimmed().isEmpty())
        name = QStringLiteral("Section ...");
    qreal x = 0;
    if (!name.isEmpty()) {
        x = m_writer.Place(0, name, TextStyle{Bold(font)}, ElementRole::SectionName).width() +
            m_writer.TextWidth(font, QStringLiteral(" "));
    }
    m_writer.Place(x, SectionPointsText(m_test, s), TextStyle{font}, ElementRole::SectionPoints);
    m_writer.Advance(lineHeight);
    if (!section.D.isEmpty())
        m_writer.Wrapped(0, section.D, TextStyle{font}, ElementRole::SectionDirections);
}

void LayoutBuilder::QuestionItem(int s, int q)
{
    const sectiontype& section = *m_test.sections[size_t(s - 1)];
    const questiontype& question = *section.questions[size_t(q - 1)];
    const qreal lineHeight = m_writer.LineHeight(FontOf(question.TAFN, question.TAFS));
    m_writer.BeginItem(LayoutItem::Question(s, q));
    if (VersionCount(question) > 0)
        Versions(section, question);
    else
        KeptTogether([&] { Block(section, question, 0); }, lineHeight);
    m_writer.Advance(lineHeight / 2);
    m_writer.EndItem();
}

void LayoutBuilder::Versions(const sectiontype& section, const questiontype& question)
{
    // Each version is drawn with its own answers copied into the question.
    std::vector<questiontype> versions;
    const int count = VersionCount(question);
    versions.reserve(size_t(count));
    for (int v = 1; v <= count; ++v) {
        questiontype copy = question;
        const DupeQuestionType& answers = question.versions[size_t(v - 1)];
        copy.TA = answers.TA;
        copy.ANS = answers.ANS;
        copy.ANM = answers.ANM;
        versions.push_back(std::move(copy));
    }
    const qreal lineHeight = m_writer.LineHeight(FontOf(question.TAFN, question.TAFS));
    const int columns = VersionColumns(section, versions);
    if (count == 1 || columns <= 1 || m_options.importMode) {
        for (int v = 1; v <= count; ++v) {
            if (v > 1)
                m_writer.Advance(lineHeight / 2);
            KeptTogether([&] { Block(section, versions[size_t(v - 1)], v); }, lineHeight);
        }
        return;
    }
    const qreal gap = m_writer.TextWidth(FontOf(question.TAFN, question.TAFS), QStringLiteral("ZZ"));
    const qreal width = (m_writer.FrameWidth() - columns * gap) / columns;
    for (int first = 1; first <= count; first += columns) {
        if (first > 1)
            m_writer.Advance(lineHeight / 2);
        const int last = std::min(count, first + columns - 1);
        auto row = [&] {
            const qreal top = m_writer.Y();
            qreal bottom = top;
            for (int v = first; v <= last; ++v) {
                PageWriter::FrameGuard frame(m_writer, m_writer.FrameLeft() + (v - first) * (width + gap),
                                             width);
                m_writer.SetY(top);
                Block(section, versions[size_t(v - 1)], v);
                bottom = std::max(bottom, m_writer.Y());
            }
            m_writer.SetY(bottom);
        };
        m_writer.KeepTogether(MeasureBlock(row), lineHeight);
        const bool breaks = m_writer.LineBreaks();
        m_writer.SetLineBreaks(false);
        row();
        m_writer.SetLineBreaks(breaks);
    }
}

int LayoutBuilder::VersionColumns(const sectiontype& section, const std::vector<questiontype>& versions)
{
    const questiontype& question = versions.front();
    const QFont font = FontOf(question.TAFN, question.TAFS);
    int columns = 1;
    if (question.PVIEW1 != -1) {
        columns = question.PVIEW1 >= 1 && question.PVIEW1 <= kMostFixedColumns ? question.PVIEW1 : 1;
    } else {
        qreal widest = 0;
        for (size_t v = 0; v < versions.size(); ++v) {
            qreal width = 0;
            MeasureBlock([&] { Block(section, versions[v], int(v + 1)); }, &width);
            widest = std::max(widest, width);
        }
        const qreal per = widest + m_writer.TextWidth(font, QStringLiteral("ZZ")) + 10;
        columns = std::min(int(m_writer.FrameWidth() / per), kMostAutoColumns);
        if (columns < 1)
            columns = 1;
    }
    // Columns too narrow for a question number and a word are not used.
    const qreal gap = m_writer.TextWidth(font, QStringLiteral("ZZ"));
    while (columns > 1 && (m_writer.FrameWidth() - columns * gap) / columns < kLeastColumnWidth)
        --columns;
    return columns;
}

void LayoutBuilder::Block(const sectiontype& section, const questiontype& question, int version)
{
    const QFont font = FontOf(question.TAFN, question.TAFS);
    const qreal lineHeight = m_writer.LineHeight(font);
    ++m_number;
    const qreal column = m_writer.TextWidth(font, QString(m_digits, QLatin1Char('Z')) + QLatin1Char('.') +
                                                      kBlank + QStringLiteral("  "));
    if (m_options.importMode) {
        m_writer.BreakBefore(lineHeight, lineHeight);
        const qreal side = std::max<qreal>(4, lineHeight - 4);
        m_writer.Box(QRectF(0, m_writer.Y() + 2, side, side), Qt::black, QColor(), ElementRole::ImportBox);
        m_writer.Place(side + 4, QStringLiteral("Import question"), TextStyle{font}, ElementRole::ImportBox);
        m_writer.Advance(lineHeight);
    }
    m_writer.BreakBefore(lineHeight, lineHeight);
    const int page = m_writer.Page();
    const qreal top = m_writer.Y();
    if (question.QT != kMatching && (question.QT != kEssay || m_options.answerKey))
        AnswerBlank(question, version, font);
    const QString number = QString::number(m_number) + QLatin1Char('.');
    m_writer.Place(column - m_writer.TextWidth(font, QStringLiteral(" ")) - m_writer.TextWidth(font, number),
                   number, TextStyle{font}, ElementRole::QuestionNumber);
    qreal leftBottom = top + lineHeight;
    if (question.PVIEW2) {
        const double points = QuestionPoints(section, question);
        m_writer.SetY(top + lineHeight);
        m_writer.Place(0,
                       QStringLiteral("(") + FloatToText2(points) + QStringLiteral(" pt") + PluralS(points) +
                           QLatin1Char(')'),
                       TextStyle{font}, ElementRole::QuestionPoints);
        m_writer.SetY(top);
        leftBottom += lineHeight;
    }
    const QString text = ExpandTokens(question.QS, question, version);
    if (RichText::IsRtf(text) || !text.isEmpty())
        m_writer.Wrapped(column, text, TextStyle{font}, ElementRole::QuestionText);
    else
        m_writer.Advance(lineHeight);

    switch (question.QT) {
    case kMultipleChoice:
    case kTrueFalse:
        Choices(question, version, font, column);
        break;
    case kMatching:
        Matching(question, version, font, column);
        break;
    case kEssay:
        if (question.ESW > 0)
            m_writer.Line(column,
                          QStringLiteral("(") + IntToTextWithComma(question.ESW) +
                              QStringLiteral(" words maximum)"),
                          TextStyle{Bold(font)}, ElementRole::EssayWords);
        WritingRows(question, question.EOL ? 1 : std::clamp(question.ENR, 0, kMostRows), font, column);
        break;
    case kFillInBlank:
        if (m_options.answerKey || Screen()) {
            TextStyle style{Bold(font)};
            style.underline = true;
            style.markedAnswer = true;
            m_writer.Line(column,
                          QStringLiteral("Answer: ") + ExpandTokens(question.FILLINA, question, version),
                          style, ElementRole::FillInAnswer);
        }
        WritingRows(question, 1, font, column);
        break;
    case kCrossword:
    case kWordFind:
        m_writer.EmptyLine(font);
        DrawPuzzle(m_writer, question, m_puzzle);
        break;
    default:
        break;
    }

    if (m_options.answerKey && !Screen()) {
        QString info = question.QAM;
        while (!info.isEmpty() && info.back().isSpace())
            info.chop(1);
        if (!info.isEmpty()) {
            m_writer.EmptyLine(font);
            m_writer.Wrapped(column, ExpandTokens(info, question, version), TextStyle{Bold(font)},
                             ElementRole::AnswerInfo);
            m_writer.EmptyLine(font);
        }
    }
    if (m_writer.Page() == page)
        m_writer.SetY(std::max(m_writer.Y(), leftBottom));
}

void LayoutBuilder::AnswerBlank(const questiontype& q, int version, const QFont& font)
{
    QString answer;
    if (m_options.answerKey) {
        if (q.QT == kMultipleChoice || q.QT == kTrueFalse) {
            for (int i = 1; i <= ChoiceCount(q); ++i)
                if (q.TA[i] != 0)
                    answer = q.QT == kTrueFalse ? (i == 1 ? QStringLiteral("True") : QStringLiteral("False"))
                                                : ChoiceLetter(i);
        } else if (q.QT == kEssay && q.EOL2) {
            answer = ApplyFormat(EvaluateExpression(ExpandTokens(q.MRO2, q, version)), q.MRO2a);
        }
    }
    if (answer.isEmpty()) {
        if (q.QT != kEssay)
            m_writer.Place(0, kBlank, TextStyle{font}, ElementRole::AnswerBlank);
        return;
    }
    TextStyle style{Bold(font)};
    style.underline = true;
    style.markedAnswer = true;
    const qreal least = m_writer.TextWidth(style.font, kBlank);
    for (int i = 0; i < 64 && m_writer.TextWidth(style.font, answer) < least; ++i)
        answer = QLatin1Char(' ') + answer + QLatin1Char(' ');
    m_writer.Place(0, answer, style, ElementRole::AnswerBlank);
}

void LayoutBuilder::Choices(const questiontype& q, int version, const QFont& font, qreal column)
{
    const qreal lineHeight = m_writer.LineHeight(font);
    const qreal textX = column + m_writer.TextWidth(font, QStringLiteral("H.       "));
    const bool showMarks = m_options.answerKey || Screen();
    for (int i = 1; i <= ChoiceCount(q); ++i) {
        QString label;
        if (q.QT == kTrueFalse)
            label = i == 1 ? QStringLiteral("True.  ") : QStringLiteral("False. ");
        else
            label = ChoiceLetter(i) + QStringLiteral(".     ");
        TextStyle style{font};
        if (showMarks && q.TA[i] != 0) {
            style.font = Bold(font);
            style.markedAnswer = true;
        }
        const QString text = q.QT == kTrueFalse ? QString() : ExpandTokens(q.ANS[i], q, version);
        m_writer.BreakBefore(lineHeight, lineHeight);
        m_writer.Place(column, label, style, ElementRole::ChoiceLabel);
        if (text.isEmpty())
            m_writer.Advance(lineHeight);
        else
            m_writer.Wrapped(textX, text, TextStyle{font}, ElementRole::ChoiceText);
    }
}

void LayoutBuilder::Matching(const questiontype& q, int version, const QFont& font, qreal column)
{
    // Each pair's left item and the right-hand item of the same number share
    // a row, so a page can break between rows.
    const qreal lineHeight = m_writer.LineHeight(font);
    const bool showMarks = m_options.answerKey || Screen();
    const QFont bold = Bold(font);
    const qreal markX = column + m_writer.TextWidth(font, QStringLiteral("H. "));
    const qreal blankX = showMarks ? markX + m_writer.TextWidth(bold, QStringLiteral("100 ")) : markX;
    const qreal textX = blankX + m_writer.TextWidth(font, kBlank + QLatin1Char(' '));
    const qreal rightX = std::max(textX + kLeastColumnWidth, m_writer.FrameWidth() * 2 / 3 + column / 2);
    const qreal leftWidth = std::max<qreal>(rightX - textX - 10, kLeastColumnWidth);
    for (int i = 1; i <= ChoiceCount(q); ++i) {
        auto row = [&] {
            const qreal top = m_writer.Y();
            m_writer.Place(column, ChoiceLetter(i) + QLatin1Char('.'), TextStyle{font},
                           ElementRole::ChoiceLabel);
            if (showMarks) {
                TextStyle style{bold};
                style.markedAnswer = true;
                m_writer.Place(markX, QString::number(q.TA[i]), style, ElementRole::ChoiceLabel);
            }
            m_writer.Place(blankX, kBlank + QLatin1Char(' '), TextStyle{font}, ElementRole::MatchBlank);
            const QString left = ExpandTokens(q.ANS[i], q, version);
            if (left.isEmpty())
                m_writer.Advance(lineHeight);
            else
                m_writer.Wrapped(textX, leftWidth, left, TextStyle{font}, ElementRole::ChoiceText);
            const qreal leftBottom = m_writer.Y();
            m_writer.SetY(top);
            const QString number =
                (i < 10 ? QStringLiteral(" ") : QString()) + QString::number(i) + QStringLiteral(".    ");
            const QRectF numberRect =
                m_writer.Place(rightX, number, TextStyle{font}, ElementRole::MatchNumber);
            const QString right = ExpandTokens(q.ANM[i], q, version);
            if (right.isEmpty())
                m_writer.Advance(lineHeight);
            else
                m_writer.Wrapped(rightX + numberRect.width(), right, TextStyle{font}, ElementRole::MatchText);
            m_writer.SetY(std::max(leftBottom, m_writer.Y()));
        };
        m_writer.BreakBefore(MeasureBlock(row), lineHeight);
        const bool breaks = m_writer.LineBreaks();
        m_writer.SetLineBreaks(false);
        row();
        m_writer.SetLineBreaks(breaks);
    }
}

void LayoutBuilder::WritingRows(const questiontype& q, int rows, const QFont& font, qreal column)
{
    const qreal lineHeight = m_writer.LineHeight(font);
    const qreal rowHeight = Screen() ? lineHeight : kPaperRowInches * kLayoutDpi;
    const QColor colour = Screen() ? QColor(128, 160, 255) : QColor(Qt::black);
    for (int r = 0; r < rows; ++r) {
        m_writer.BreakBefore(rowHeight, lineHeight);
        if (q.EPL)
            m_writer.Rule(column, m_writer.FrameWidth(), m_writer.Y() + rowHeight - 1, colour,
                          ElementRole::WritingRow, true);
        m_writer.Advance(rowHeight);
    }
}
