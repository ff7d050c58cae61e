/*
 * Reads, writes and merges the list of handed-in exams kept in the data folder. The list file
 * holds a first line and then records, each opened by the separator line; ReadRecord parses one
 * record through a LineReader that never runs past the end, over views into the decoded text.
 * ListedExams drops duplicates by exam number or by date and time. ReadHandIns parses the inbox
 * format into the same HandedInExam records and sets aside the ones it cannot read.
 * MergeHandedInExams loads the list, merges the inbox into it, saves, and only then advances the
 * last exam number and removes the inbox.
 */
#include "grading/examlist.h"

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/textcodec.h"
#include "core/textutil.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const QString kSeparator = QStringLiteral("-------------");
// Written after "v" on each record; ReadRecord reads the optional header fields of versions above
// 1, 2 and 3, and reads the trailing exam number only at 5 and above.
constexpr int kCurrentVersion = 5;
// Bounds for counts read from either file, whatever the file says.
constexpr int kMaxInputs = 1000;
// For responses the bound is also the remaining lines divided by six, since each response takes
// six lines.
constexpr int kMaxResponses = 100000;

// The lines of a document as views into its decoded text, which must
// outlive them: one decoding and no string per line.
std::vector<QStringView> SplitLines(const QString& text)
{
    std::vector<QStringView> lines;
    // One more than the newline count, because the last line may have no newline after it.
    lines.reserve(size_t(text.count(u'\n')) + 1);
    const QStringView all(text);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = all.indexOf(u'\n', start);
        QStringView line = all.mid(start, (end < 0 ? all.size() : end) - start);
        // A CRLF file and an LF file give the same lines.
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
        if (end < 0)
            break;
        start = end + 1;
    }
    // The loop always pushes at least one view, so back() is valid. Example: "a\r\nb\n" splits
    // into "a", "b" and "", and the trailing empty view is dropped; an empty text gives no lines
    // at all.
    if (lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// ToIntLoose without a string of its own for the plain digits that nearly
// every count and number is.
int LooseInt(QStringView text)
{
    // Nine digits at most keep the sum inside int (999999999 fits); longer, empty or non-digit
    // text goes to ToIntLoose.
    if (text.isEmpty() || text.size() > 9)
        return ToIntLoose(text.toString());
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return ToIntLoose(text.toString());
        // Example: "042" gives 0, then 4, then 42.
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// " 5.00000000000000E+0000": 15 significant digits, a four-digit exponent,
// a blank where a minus sign would stand. Written into `out`, which holds
// at least 32 characters; returns the length.
int ScientificPoints(double value, char* out)
{
    // A non-finite value has no 'e' in to_chars output, which the search below relies on, so it is
    // written as zero.
    if (!std::isfinite(value))
        value = 0;
    // to_chars ignores the locale, so the decimal point is always a point.
    char digits[64];
    const std::to_chars_result made =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
    const std::string_view text(digits, size_t(made.ptr - digits));
    const size_t e = text.find('e');
    int exponent = 0;
    // The exponent starts after the 'e' and after a '+'; a '-' is left in place so from_chars
    // reads the exponent as negative. Example: 15.0 gives "1.50000000000000e+01", exponent 1.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), made.ptr, exponent);
    char* at = out;
    // A negative value keeps the '-' that to_chars already put at the front of the digits, so no
    // blank is added.
    if (!std::signbit(value))
        *at++ = ' ';
    // Copies the sign (if any) and the mantissa up to the 'e'.
    at = std::copy_n(text.data(), e, at);
    *at++ = 'E';
    *at++ = exponent < 0 ? '-' : '+';
    // A double's exponent never needs more than the four digits.
    const int magnitude = std::abs(exponent);
    // Exactly four digits, most significant first. Example: 308 gives "0308", so 15.0 becomes "
    // 1.50000000000000E+0001", 23 characters.
    for (int divisor = 1000; divisor > 0; divisor /= 10)
        *at++ = char('0' + magnitude / divisor % 10);
    return int(at - out);
}

// A line reader that never runs past the end: a damaged file reads as
// incomplete instead of walking on.
struct LineReader
{
    std::span<const QStringView> lines;
    size_t at = 0;
    bool overran = false;

    QStringView Next()
    {
        // Past the end, Next returns an empty view and sets overran, so a parser reads on without
        // checks and tests overran once at the end.
        if (at < lines.size())
            return lines[at++];
        overran = true;
        return {};
    }
    // Used to bound counts read from the file by the lines that could still hold them.
    qsizetype Left() const { return qsizetype(lines.size() - at); }
    bool AtEnd() const { return at >= lines.size(); }
};

// Points are written in scientific notation, which the lenient reader
// would misread ("1.5E+0001" is 15).
double ReadPoints(QStringView line)
{
    bool ok = false;
    // Trimmed because the writer puts a blank before a non-negative number; the strict parse reads
    // the four-digit exponent.
    const double value = line.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : ToFloatLoose(line.toString());
}

int BoundedCount(QStringView line, qsizetype left, int cap)
{
    const int n = LooseInt(line);
    // A count below zero becomes 0, one above the remaining lines or the cap becomes that bound.
    // Example: "5" with 3 lines left gives 3, and ReadRecord rejects the record because 3 differs
    // from 5.
    return std::clamp<qsizetype>(n, 0, std::min<qsizetype>(left, cap));
}

bool IsTrue(QStringView line)
{
    // Only the exact line "T" is true; "t", "True" or an empty line from an overrun read as false.
    return line == u"T";
}

QString Unescaped(QStringView line)
{
    return UnescapeLineBreaks(line.toString());
}

bool ReadRecord(LineReader& in, HandedInExam& exam)
{
    QStringView line = in.Next();
    int version = 0;
    // A record without a "v" line is read as the oldest layout: that first line is already the
    // test name.
    if (line.startsWith(u'v')) {
        version = LooseInt(line);
        // The version is read loosely from the whole line; each higher version adds the fields
        // below, and older records keep whatever these members start with.
        if (version > 1) {
            // The name is escaped by the writer and unescaped here, while password, test name,
            // date and time are written with line breaks blanked and are read back as they stand.
            exam.studentName = Unescaped(in.Next());
            exam.studentPassword = in.Next().toString();
        }
        if (version > 2) {
            exam.postedToGradebook = IsTrue(in.Next());
            exam.postedToWeb = IsTrue(in.Next());
            exam.gradebookInLastPost = IsTrue(in.Next());
            exam.webInLastPost = IsTrue(in.Next());
        }
        if (version > 3)
            exam.maximum = ToFloatLoose(in.Next().toString());
        // After a version header the test name comes on the next line.
        line = in.Next();
    }
    exam.testName = line.toString();
    exam.date = in.Next().toString();
    exam.time = in.Next().toString();
    exam.autoGraded = IsTrue(in.Next());
    const QStringView inputLine = in.Next();
    const int inputs = BoundedCount(inputLine, in.Left(), kMaxInputs);
    // A count that had to be clamped means the file is damaged, so the whole record is rejected.
    if (LooseInt(inputLine) != inputs)
        return false;
    for (int k = 0; k < inputs; ++k)
        exam.inputs << Unescaped(in.Next());
    const QStringView responseLine = in.Next();
    // Six lines per response: item, sub, response, points, comment, graded flag.
    const int responses = BoundedCount(responseLine, in.Left() / 6, kMaxResponses);
    if (LooseInt(responseLine) != responses)
        return false;
    // The reservations use the bounded count, so a damaged count cannot ask for more than the
    // remaining lines could fill.
    exam.items.reserve(size_t(responses));
    exam.subs.reserve(size_t(responses));
    exam.responses.reserve(responses);
    exam.points.reserve(size_t(responses));
    exam.comments.reserve(responses);
    exam.graded.reserve(size_t(responses));
    for (int r = 0; r < responses; ++r) {
        exam.items.push_back(LooseInt(in.Next()));
        exam.subs.push_back(LooseInt(in.Next()));
        exam.responses << Unescaped(in.Next());
        exam.points.push_back(ReadPoints(in.Next()));
        exam.comments << Unescaped(in.Next());
        exam.graded.push_back(IsTrue(in.Next()));
    }
    // Older records have no exam number line, so none is read and examNumber keeps its starting
    // value.
    if (version >= 5)
        exam.examNumber = LooseInt(in.Next());
    // A record that ran out of lines is rejected, even though its fields were filled with empty
    // values.
    return !in.overran;
}

// What makes a listed exam the same as another: its number when it has
// one, else its date and time. Kept as sets, since every exam read or
// merged is checked against the whole list.
class ListedExams
{
public:
    explicit ListedExams(const TestData& list)
    {
        for (const HandedInExam& exam : list.exams)
            Add(exam);
    }
    void Add(const HandedInExam& exam)
    {
        // Numbers below zero mean "no number", so such an exam is keyed by its date and time
        // instead.
        if (exam.examNumber >= 0)
            numbers_.insert(exam.examNumber);
        else
            moments_.insert(Moment(exam));
    }
    bool Holds(const HandedInExam& exam) const
    {
        // Both sets are checked, so a numbered exam also counts as held when an unnumbered listed
        // exam has its date and time; a negative number never matches the number set.
        return numbers_.contains(exam.examNumber) || moments_.contains(Moment(exam));
    }

private:
    static std::pair<QString, QString> Moment(const HandedInExam& exam) { return {exam.date, exam.time}; }
    QSet<int> numbers_;
    QSet<std::pair<QString, QString>> moments_;
};

} // namespace

void HandedInExam::AlignResponses()
{
    // The responses list is the reference length; the other per-response lists are padded with 0,
    // false or empty text, or cut down, so every response index is valid in all of them.
    const size_t n = size_t(responses.size());
    items.resize(n, 0);
    subs.resize(n, 0);
    points.resize(n, 0);
    graded.resize(n, false);
    while (comments.size() < responses.size())
        comments << QString();
    while (comments.size() > responses.size())
        comments.removeLast();
}

bool IsDuplicateExam(const TestData& list, const HandedInExam& exam)
{
    // Builds the sets anew on every call, which costs a pass over the list; the loaders build one
    // ListedExams and add to it instead.
    return ListedExams(list).Holds(exam);
}

ExamListRead LoadExamList(TestData& list, const QString& path)
{
    ExamListRead read;
    QFile file(path);
    // A missing file adds nothing and returns the default result.
    if (!file.exists())
        return read;
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file is reported and marked incomplete, which stops MergeHandedInExams
        // from rewriting it.
        read.status = Status::Failure(QStringLiteral("Error trying to read [") + path + u']');
        read.complete = false;
        return read;
    }
    const QString text = TextCodec::DecodeDocument(file.readAll());
    const std::vector<QStringView> lines = SplitLines(text);
    // Seeded with the exams already in `list`, so records matching them are skipped too.
    ListedExams listed(list);
    // Starts at index 1: the first line is the one the writer puts before all records, and it is
    // not parsed.
    LineReader in{lines, 1};
    while (!in.AtEnd()) {
        const QStringView line = in.Next();
        if (line.trimmed().isEmpty())
            continue;
        // A stray line marks the read incomplete, but reading goes on to the next separator.
        if (line != kSeparator) {
            read.complete = false;
            continue;
        }
        HandedInExam exam;
        // A broken record stops the read, since where its lines end is unknown; exams added before
        // it stay in the list.
        if (!ReadRecord(in, exam)) {
            read.complete = false;
            break;
        }
        // Duplicates, both within the file and against the list, are dropped and not counted in
        // `added`.
        if (!listed.Holds(exam)) {
            listed.Add(exam);
            list.exams.push_back(std::move(exam));
            ++read.added;
        }
    }
    if (!read.complete)
        read.status = Status::Failure(QStringLiteral("Error trying to Read: ") + path);
    return read;
}

namespace {

// The list's text straight in the code page; `ok` turns false at the first
// character the code page has no byte for.
struct Cp1252Out
{
    QByteArray bytes;
    bool ok = true;

    void Add(QStringView text)
    {
        const qsizetype at = bytes.size();
        // One byte per UTF-16 unit, so each character fills exactly the byte the resize made for
        // it.
        bytes.resize(at + text.size());
        char* to = bytes.data() + at;
        for (const QChar c : text) {
            // ASCII passes as is; anything else goes through Cp1252Byte, whose negative result
            // means the code page has no byte for it.
            const int b = c.unicode() < 0x80 ? c.unicode() : TextCodec::Cp1252Byte(c.unicode());
            if (b < 0) {
                // The bytes already written are left behind; ok being false makes WriteExamList
                // stop at the next exam and ExamListText discard this buffer.
                ok = false;
                return;
            }
            *to++ = char(b);
        }
    }
    // Short pieces, millions of them: copied into the grown buffer rather
    // than through the general insertion.
    void AddAscii(std::string_view text)
    {
        const qsizetype at = bytes.size();
        // Only ASCII pieces come here, so their bytes are the same in the code page and in UTF-8.
        bytes.resize(at + qsizetype(text.size()));
        std::memcpy(bytes.data() + at, text.data(), text.size());
    }
};

// The whole text, for a list with characters beyond the code page.
struct TextOut
{
    QString text;
    bool ok = true;

    void Add(QStringView value) { text += value; }
    void AddAscii(std::string_view value)
    {
        // ASCII viewed as Latin-1 is the same characters, so both outputs get identical text.
        text += QLatin1StringView(value.data(), qsizetype(value.size()));
    }
};

// One writer for both outputs; Out needs Add, AddAscii and an ok flag, and every line ends in
// CRLF.
template <typename Out> void WriteExamList(const TestData& list, Out& out)
{
    auto line = [&](QStringView value) {
        out.Add(value);
        out.AddAscii("\r\n");
    };
    // Nearly every value has no line break: no escaped copy for those.
    auto escapedLine = [&](const QString& value) {
        // Only values holding a CR or LF go through EscapeLineBreaks; the rest are written
        // straight.
        if (value.contains(u'\r') || value.contains(u'\n'))
            line(EscapeLineBreaks(value));
        else
            line(value);
    };
    auto flagLine = [&](bool value) { out.AddAscii(value ? "T\r\n" : "F\r\n"); };
    auto numberLine = [&](qint64 value) {
        char digits[24];
        const std::to_chars_result made = std::to_chars(digits, digits + sizeof digits, value);
        out.AddAscii(std::string_view(digits, made.ptr));
        out.AddAscii("\r\n");
    };
    auto pointsLine = [&](double value) {
        char digits[48];
        out.AddAscii(std::string_view(digits, size_t(ScientificPoints(value, digits))));
        out.AddAscii("\r\n");
    };
    // The first line, which LoadExamList skips by starting its reader at index 1.
    line(u"1.0");
    for (const HandedInExam& exam : list.exams) {
        // Checked once per exam, so after a failure the rest of that exam is still written into a
        // buffer that will be thrown away.
        if (!out.ok)
            return;
        line(kSeparator);
        // "v" and the version number share one line, which ReadRecord recognises by its leading
        // 'v'.
        out.AddAscii("v");
        numberLine(kCurrentVersion);
        escapedLine(exam.studentName);
        line(ReplaceLineBreaksWithBlanks(exam.studentPassword));
        flagLine(exam.postedToGradebook);
        flagLine(exam.postedToWeb);
        flagLine(exam.gradebookInLastPost);
        flagLine(exam.webInLastPost);
        // Written in shortest form and read back by ToFloatLoose, unlike response points.
        line(FloatToTextShortest(exam.maximum));
        line(ReplaceLineBreaksWithBlanks(exam.testName));
        line(ReplaceLineBreaksWithBlanks(exam.date));
        line(ReplaceLineBreaksWithBlanks(exam.time));
        flagLine(exam.autoGraded);
        // Counts are read back through BoundedCount, so the lines that follow must match them
        // exactly.
        numberLine(exam.inputs.size());
        for (const QString& input : exam.inputs)
            escapedLine(input);
        numberLine(exam.responses.size());
        // The per-response lists may be shorter than responses; missing entries are written as 0,
        // empty or F, so every response still takes the six lines the reader expects.
        for (int r = 0; r < exam.ResponseCount(); ++r) {
            const size_t i = size_t(r);
            numberLine(i < exam.items.size() ? exam.items[i] : 0);
            numberLine(i < exam.subs.size() ? exam.subs[i] : 0);
            escapedLine(exam.responses[r]);
            pointsLine(i < exam.points.size() ? exam.points[i] : 0);
            escapedLine(r < exam.comments.size() ? exam.comments[r] : QString());
            flagLine(i < exam.graded.size() && exam.graded[i]);
        }
        // The exam number comes last, where version 5 records are read for it.
        numberLine(exam.examNumber);
    }
}

} // namespace

QByteArray ExamListText(const TestData& list)
{
    // Grown in place: a list of two million lines joined at the end costs
    // far more than the writing itself.
    size_t estimate = 16;
    // A reservation only: 16 bytes plus 200 per exam and 48 per response; the buffer still grows
    // past it when needed.
    for (const HandedInExam& exam : list.exams)
        estimate += 200 + size_t(exam.ResponseCount()) * 48;
    // Written in the code page at once; only a list the code page cannot
    // hold goes through the whole text, which the document encoding then
    // writes as UTF-8.
    Cp1252Out bytes;
    bytes.bytes.reserve(qsizetype(estimate));
    WriteExamList(list, bytes);
    // Most lists fit the code page and are done in one pass; otherwise the whole list is written a
    // second time as text.
    if (bytes.ok)
        return bytes.bytes;
    TextOut text;
    text.text.reserve(qsizetype(estimate));
    WriteExamList(list, text);
    // The text is then encoded as a document, which writes UTF-8 for characters beyond the code
    // page.
    return TextCodec::EncodeDocument(text.text);
}

Status SaveExamList(const TestData& list, const QString& path)
{
    // Written atomically, so a failed save leaves the previous file as it was.
    const Status written = SafeFile::WriteAtomically(path, ExamListText(list));
    if (!written)
        return Status::Failure(QStringLiteral("Error trying to write to [") + path + u']');
    return written;
}

HandInRead ReadHandIns(const QByteArray& bytes)
{
    HandInRead read;
    const QString text = TextCodec::DecodeDocument(bytes);
    const std::vector<QStringView> lines = SplitLines(text);
    const std::span<const QStringView> all(lines);
    size_t at = 0;
    // Lines before the first separator are ignored.
    while (at < all.size() && all[at] != kSeparator)
        ++at;
    while (at < all.size()) {
        ++at; // the separator
        // A record runs to the next separator or to the end of the text.
        size_t end = at;
        while (end < all.size() && all[end] != kSeparator)
            ++end;
        const std::span<const QStringView> record = all.subspan(at, end - at);
        at = end;
        LineReader in{record};
        HandedInExam exam;
        bool good = true;
        // Record layout: a count, test name, student name, password, input count, the inputs,
        // further lines, the exam number line, date, time, then key and value line pairs.
        const int count = LooseInt(in.Next());
        exam.testName = in.Next().toString();
        exam.studentName = in.Next().toString();
        exam.studentPassword = in.Next().toString();
        const QStringView inputLine = in.Next();
        const int inputs = LooseInt(inputLine);
        // A bad input count marks the record bad; the lines after it are still stepped over but
        // nothing more is kept.
        if (inputs < 0 || inputs > in.Left() || inputs > kMaxInputs)
            good = false;
        // The exam number is the last line read among the inputs and the further lines. Example:
        // count 5 and one input give further = 5 - 1 - 3 = 1, so the line after the input is the
        // number; with no inputs and nothing further it is the input count line itself.
        QStringView numberLine = inputs == 0 ? inputLine : QStringView();
        for (int k = 0; good && k < inputs; ++k) {
            numberLine = in.Next();
            exam.inputs << numberLine.toString();
        }
        const int further = count - inputs - 3;
        if (good && further > 0) {
            if (further > in.Left())
                good = false;
            for (int k = 0; good && k < further; ++k)
                numberLine = in.Next();
        }
        bool isNumber = false;
        // Strictly parsed, unlike the other counts: a number line that is not an integer makes the
        // record bad.
        exam.examNumber = numberLine.trimmed().toInt(&isNumber);
        if (!isNumber)
            good = false;
        exam.date = in.Next().toString();
        exam.time = in.Next().toString();
        while (good && !in.AtEnd()) {
            const QStringView key = in.Next();
            // A last key without its value line answers nothing.
            QStringView value = in.AtEnd() ? QStringView() : in.Next();
            // The first character of each non-empty value is removed when the key is not empty.
            if (!key.isEmpty() && !value.isEmpty())
                value = value.mid(1);
            const qsizetype qn = key.indexOf(u"_QN");
            // Keys without "_QN" are skipped together with their value line.
            if (qn < 0)
                continue;
            const QStringView rest = key.mid(qn + 3);
            const qsizetype underscore = rest.indexOf(u'_');
            // The item is the digits after "_QN" and the sub those after the next underscore.
            // Example: "x_QN3_2" gives item 3, sub 2; "x_QN7" gives item 7, sub 0.
            exam.items.push_back(LooseInt(underscore < 0 ? rest : rest.left(underscore)));
            exam.subs.push_back(underscore < 0 ? 0 : LooseInt(rest.mid(underscore + 1)));
            exam.responses << value.toString();
        }
        if (!good || in.overran) {
            // A bad record is kept as written, its separator and lines joined by CRLF, so it can
            // be appended to the bad hand-in file; the other records are still read.
            QString kept = kSeparator;
            for (const QStringView line : record) {
                kept += QLatin1String("\r\n");
                kept += line;
            }
            read.bad << kept;
            continue;
        }
        // Hand-ins carry no points, comments or graded flags, so these are padded to the response
        // count.
        exam.AlignResponses();
        read.exams.push_back(std::move(exam));
    }
    return read;
}

MergeResult MergeHandedInExams(AppContext& context, TestData& list)
{
    MergeResult result;
    // The list is rebuilt from the file, so anything it held before the call is lost.
    list.exams.clear();
    list.stats.clear();
    const QDir folder(context.DataFolder());
    const QString listPath = folder.filePath(kExamListFile);
    const ExamListRead read = LoadExamList(list, listPath);
    // A damaged list is neither merged into nor saved, and the inbox stays for a later merge.
    if (!read.complete) {
        // The damaged list stays as it is; nothing is merged into it.
        result.status = read.status;
        result.message = read.status.Error() + QStringLiteral("\n\nThe file was kept as it is.");
        return result;
    }
    const QString inboxPath = folder.filePath(kHandInFile);
    QFile inbox(inboxPath);
    // With no inbox there is nothing to merge and the list is not rewritten.
    if (!inbox.exists())
        return result;
    if (!inbox.open(QIODevice::ReadOnly)) {
        result.status = Status::Failure(QStringLiteral("Error trying to read [") + inboxPath + u']');
        result.message = result.status.Error();
        return result;
    }
    HandInRead handIns = ReadHandIns(inbox.readAll());
    inbox.close();

    globalsetuptype& settings = context.Settings();
    int last = ToIntLoose(settings.lastExamNumber);
    bool lastChanged = false;
    ListedExams listed(list);
    for (HandedInExam& exam : handIns.exams) {
        // The highest number is taken over every hand-in read, duplicates included.
        if (exam.examNumber > last) {
            last = exam.examNumber;
            lastChanged = true;
        }
        if (listed.Holds(exam))
            continue;
        listed.Add(exam);
        list.exams.push_back(std::move(exam));
        ++result.merged;
    }
    if (!handIns.bad.isEmpty()) {
        QFile bad(folder.filePath(kBadHandInFile));
        // Bad records are appended, so earlier ones stay; when the file cannot be opened it is not
        // written and the message is still set.
        if (bad.open(QIODevice::Append)) {
            bad.write(
                TextCodec::EncodeDocument(handIns.bad.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
            bad.close();
        }
        result.message = QStringLiteral("%1 handed-in exam(s) could not be read and were set aside in [%2].")
                             .arg(handIns.bad.size())
                             .arg(folder.filePath(kBadHandInFile));
    }
    // On a failed save the merge returns before the last number or the inbox change, so the same
    // hand-ins are merged again next time.
    const Status saved = SaveExamList(list, listPath);
    if (!saved) {
        result.status = saved;
        result.message = saved.Error();
        return result;
    }
    // The server lets go of hand-ins up to the last number the program
    // reports, so that number moves only once they are safely in the list.
    if (lastChanged) {
        settings.lastExamNumber = QString::number(last);
        const Status settingsSaved = SaveSettings(context);
        // A settings failure is reported only when no earlier message stands, and the inbox is
        // removed anyway.
        if (!settingsSaved && result.message.isEmpty())
            result.message = settingsSaved.Error();
    }
    QFile::remove(inboxPath);
    return result;
}

QStringList ExamTestNames(const TestData& list)
{
    // Each test name once, in order of first appearance in the list.
    QStringList names;
    for (const HandedInExam& exam : list.exams)
        if (!names.contains(exam.testName))
            names << exam.testName;
    return names;
}

std::vector<int> ExamsOfTest(const TestData& list, const QString& testName)
{
    // Indices are 0-based positions in list.exams, in list order.
    std::vector<int> found;
    for (size_t i = 0; i < list.exams.size(); ++i)
        if (list.exams[i].testName == testName)
            found.push_back(int(i));
    return found;
}

void DeleteTestExams(TestData& list, const QString& testName)
{
    // Removes every exam of that test, whatever its number.
    std::erase_if(list.exams, [&](const HandedInExam& e) { return e.testName == testName; });
}

void DeleteExamOfTest(TestData& list, const QString& testName, int k)
{
    const std::vector<int> found = ExamsOfTest(list, testName);
    // k counts only that test's exams, and an out-of-range k changes nothing. Example: tests A, B,
    // A with k = 1 for A find {0, 2} and erase position 2.
    if (k >= 0 && k < int(found.size()))
        list.exams.erase(list.exams.begin() + found[size_t(k)]);
}
