/*
 * Lays a test out into page elements through a PageWriter. Run writes the header, then for each
 * section an empty line, its heading and every question; QuestionItem picks the question's grading
 * entry and either keeps one block together or hands math versions to Versions, which sets them
 * side by side in columns. Measuring passes run the same drawing code through the writer without
 * recording anything, so that a whole block can be moved to the next page before it is placed;
 * MeasureBlock restores the running question number so that numbering advances only once. Sections
 * and questions are 1-based here, while the grading overlay is indexed from 0.
 */
#include "examlayout/layoutbuilder.h"

#include "core/textutil.h"
#include "examlayout/gradingoverlay.h"
#include "examlayout/layoutstyle.h"
#include "exams/mathquestion.h"
#include "exams/testpoints.h"
#include "exams/testtype.h"
#include "richtext/richtext.h"

#include <algorithm>

using namespace layoutstyle;

namespace {

// Screen margins: top, left, right, bottom.
constexpr qreal kScreenMargins[4] = {25, 16, 16, 25};
// The least room the margins leave for text.
constexpr qreal kLeastWidth = 96;
constexpr qreal kLeastHeight = 192;
// The input-request blank ends this far before the right margin.
constexpr qreal kBlankEnd = 25;
// Columns of math versions: at most this many automatically, none narrower than this.
constexpr int kMostAutoColumns = 10;
// Caps the column count a question fixes in PVIEW1; VersionColumns treats any fixed value outside
// 1..15 as one column.
constexpr int kMostFixedColumns = 15;

// Used at 12 points for the header lines and at 14 points, bold, for the test name.
const QString kHeaderFont = QStringLiteral("Times New Roman");

// Total points of a section as its heading states them.
QString SectionPointsText(const testtype& test, int s)
{
    // `s` is 1-based. Four questions of 2 points give "(2 points each; 8 points total)"; uneven
    // points or a section with no questions give only the total, as "(8 points)". PluralS drops
    // the "s" only for exactly 1.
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

// Counts decimal digits: 0..9 give 1, 120 gives 3; a negative value gives 1.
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
    // All three conditions are needed: MRO1 must be 1, MRO3 at least 1, and at least one version
    // stored.
    return q.MRO1 == 1 && q.MRO3 >= 1 && !q.versions.empty();
}

int VersionCount(const questiontype& q)
{
    // The count is MRO3 held to the versions actually stored: MRO3 of 5 with 3 stored versions
    // gives 3; a question without versions gives 0.
    return HasVersions(q) ? std::min(q.MRO3, int(q.versions.size())) : 0;
}

} // namespace

PageGeometry LayoutBuilder::GeometryFor(const testtype& test, const LayoutOptions& options)
{
    PageGeometry g;
    // A page size without a positive width and height falls back to 8.5 by 11 inches, which is 816
    // by 1056 pixels at 96 dpi.
    const QSizeF inches = options.pageInches.width() > 0 && options.pageInches.height() > 0
                              ? options.pageInches
                              : QSizeF(8.5, 11);
    g.width = inches.width() * kLayoutDpi;
    g.height = inches.height() * kLayoutDpi;
    // Paper uses the test's margins in inches, with negative ones taken as zero; the screen uses
    // fixed pixel margins.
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
        // Example: width 816 and left plus right 800 leave 16 < 96, so factor is (816 - 96) / 800
        // = 0.9 and the margins shrink to 720 in all, leaving exactly 96. A page narrower than 96
        // gets factor 0 and no margins; the max with 1 keeps zero margins from dividing by zero.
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
    // Each question adds its version count, or 1 when it has none; m_digits is the digit count of
    // that total, so a test reaching 120 numbers gives 3.
    int numbers = 0;
    for (const auto& section : test.sections)
        for (const auto& question : section->questions)
            numbers += std::max(1, VersionCount(*question));
    m_digits = Digits(numbers);
}

qreal LayoutBuilder::MeasureBlock(const std::function<void()>& work, qreal* widest)
{
    // The writer's Measure restores the position and page itself, but the work may advance
    // m_number, so it is saved and put back here.
    const int number = m_number;
    const qreal height = m_writer.Measure(work, widest);
    m_number = number;
    return height;
}

void LayoutBuilder::KeptTogether(const std::function<void()>& work, qreal lineHeight)
{
    // When paginating, the work runs twice, once measured and once placed, so it must draw the
    // same each time; without pagination it is just placed.
    if (m_writer.Geometry().paginate)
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
        if (m_writer.Geometry().paginate)
            m_writer.KeepTogether(MeasureBlock([&] {
                                      SectionHeading(s);
                                      if (section.QuestionCount() > 0)
                                          QuestionItem(s, 1);
                                  }),
                                  m_writer.LineHeight(font));
        // The heading alone is the section's selectable item; each question opens its own item in
        // QuestionItem.
        m_writer.BeginItem(LayoutItem::Section(s));
        SectionHeading(s);
        m_writer.EndItem();
        for (int q = 1; q <= section.QuestionCount(); ++q)
            QuestionItem(s, q);
    }
    const PageGeometry& g = m_writer.Geometry();
    // Pages are counted from 0 in the writer, hence the +1.
    out.m_pageCount = m_writer.Page() + 1;
    out.m_pageWidth = g.width;
    // An unpaginated layout is one tall page: at least the page height, else the lowest content
    // plus the bottom margin.
    out.m_contentHeight = g.paginate ? g.height : std::max(g.height, m_writer.ContentBottom() + g.bottom);
    out.m_elements = m_writer.TakeElements();
    out.m_areas = m_writer.TakeAreas();
}

void LayoutBuilder::Header()
{
    const QFont font = FontOf(kHeaderFont, 12);
    const QFont bold = Bold(font);
    // The grading header, "ANSWER KEY" and the exam code are written before the header item opens,
    // so they are not part of its selectable area.
    if (m_options.grading)
        GradingHeader();
    if (m_options.answerKey)
        m_writer.RightAligned(QStringLiteral("ANSWER KEY"), TextStyle{bold}, ElementRole::AnswerKeyTitle);
    if (!m_options.examCode.isEmpty())
        m_writer.Line(0, QStringLiteral("Exam Code: ") + m_options.examCode, TextStyle{font},
                      ElementRole::ExamCode);

    m_writer.BeginItem(LayoutItem::Header());
    m_writer.RightAligned(m_test.TestName, TextStyle{Bold(FontOf(kHeaderFont, 14))}, ElementRole::TestName);
    const qreal lineHeight = m_writer.LineHeight(font);
    for (int r = 0; r < m_test.inputRequests.size(); ++r) {
        const QString& request = m_test.inputRequests[r];
        m_writer.BreakBefore(lineHeight, lineHeight);
        const QString label = request + QLatin1Char(':');
        const QRectF rect = m_writer.Place(0, label, TextStyle{font}, ElementRole::InputRequest);
        // The blank starts one space after the label and runs to kBlankEnd before the frame's
        // right edge, but never ends before it starts.
        const qreal blankStart = rect.width() + m_writer.TextWidth(font, QStringLiteral(" "));
        const qreal blankEnd = std::max(blankStart, m_writer.FrameWidth() - kBlankEnd);
        // The student's name is written only in a request reading "Name", ignoring case and
        // surrounding spaces.
        if (!m_options.studentName.isEmpty() &&
            request.trimmed().compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            m_writer.Place(blankStart + 2, m_options.studentName, TextStyle{font}, ElementRole::InputRequest);
        if (const QString value = InputValue(r); !value.isEmpty())
            m_writer.Place(blankStart + 2, value, TextStyle{font}, ElementRole::GradedResponse);
        // The blank's rule lies two pixels below the font's ascent; as a stretching rule it adds
        // only its start to a measured width.
        const qreal baseline = m_writer.Y() + m_writer.Metrics(font).ascent() + 2;
        m_writer.Rule(blankStart, blankEnd, baseline, Qt::black, ElementRole::InputRequest, true);
        // Place does not move down, so the request line is advanced here.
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
    // On screen a section with a blank name and blank directions shows "Section ..." so that its
    // heading has something to show; paper prints only the points.
    if (Screen() && name.trimmed().isEmpty() && RichText::ToPlainText(section.D).trimmed().isEmpty())
        name = QStringLiteral("Section ...");
    qreal x = 0;
    // The points follow the bold name after one space, or start at the left when there is no name.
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
    const qreal lineHeight = m_writer.LineHeight(QuestionFont(question));
    m_writer.BeginItem(LayoutItem::Question(s, q));
    // The overlay is indexed from 0, hence s - 1 and q - 1; m_graded is cleared afterwards so no
    // later block shows this question's grading.
    m_graded = m_options.grading ? m_options.grading->Question(s - 1, q - 1) : nullptr;
    if (VersionCount(question) > 0)
        Versions(section, question);
    else
        KeptTogether([&] { Block(section, question, 0); }, lineHeight);
    m_graded = nullptr;
    // The half-line gap is added before EndItem, so it belongs to the question's area.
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
    const qreal lineHeight = m_writer.LineHeight(QuestionFont(question));
    const int columns = VersionColumns(section, versions);
    // Versions are stacked one under another when there is one version, one column, or in import
    // mode.
    if (count == 1 || columns <= 1 || m_options.importMode) {
        for (int v = 1; v <= count; ++v) {
            if (v > 1)
                m_writer.Advance(lineHeight / 2);
            KeptTogether([&] { Block(section, versions[size_t(v - 1)], v); }, lineHeight);
        }
        return;
    }
    const qreal gap = m_writer.TextWidth(QuestionFont(question), QStringLiteral("ZZ"));
    // Example: frame 700, gap 20 and 3 columns give (700 - 60) / 3, about 213 pixels each; version
    // v of a row starts at FrameLeft + (v - first) * (width + gap).
    const qreal width = (m_writer.FrameWidth() - columns * gap) / columns;
    for (int first = 1; first <= count; first += columns) {
        if (first > 1)
            m_writer.Advance(lineHeight / 2);
        const int last = std::min(count, first + columns - 1);
        // Each version of a row starts at the same top inside its own narrowed frame, and the row
        // ends at the lowest of them.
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
        // Line breaks are off while the row is placed so that no single version can break to a new
        // page and split the row; the whole row was already kept together above.
        const bool breaks = m_writer.LineBreaks();
        m_writer.SetLineBreaks(false);
        row();
        m_writer.SetLineBreaks(breaks);
    }
}

int LayoutBuilder::VersionColumns(const sectiontype& section, const std::vector<questiontype>& versions)
{
    const questiontype& question = versions.front();
    const QFont font = QuestionFont(question);
    int columns = 1;
    // PVIEW1 of -1 means choose automatically; any other value fixes the count.
    if (question.PVIEW1 != -1) {
        columns = question.PVIEW1 >= 1 && question.PVIEW1 <= kMostFixedColumns ? question.PVIEW1 : 1;
    } else {
        qreal widest = 0;
        for (size_t v = 0; v < versions.size(); ++v) {
            qreal width = 0;
            MeasureBlock([&] { Block(section, versions[v], int(v + 1)); }, &width);
            widest = std::max(widest, width);
        }
        // Example: frame 700, widest version 150 and "ZZ" 20 wide give 180 per column, so 3
        // columns; never more than 10 and never fewer than 1.
        const qreal per = widest + m_writer.TextWidth(font, QStringLiteral("ZZ")) + 10;
        columns = std::min(int(m_writer.FrameWidth() / per), kMostAutoColumns);
        if (columns < 1)
            columns = 1;
    }
    // Columns too narrow for a question number and a word are not used.
    const qreal gap = m_writer.TextWidth(font, QStringLiteral("ZZ"));
    // Example: frame 700, gap 20 and 15 columns give (700 - 300) / 15, about 27 < 60; the loop
    // stops at 8 columns, each (700 - 160) / 8 = 67.5 wide.
    while (columns > 1 && (m_writer.FrameWidth() - columns * gap) / columns < kLeastColumnWidth)
        --columns;
    return columns;
}
