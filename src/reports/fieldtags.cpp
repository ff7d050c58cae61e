/*
 * Expands the field tags of report and e-mail texts into values taken from the class, its
 * students, exams, attendance and the program settings. Expand scans the text from the left and
 * hands each "<...>" token to Evaluate. Evaluate parses the token once through the m_parsed cache,
 * applies any term prefix to a copy of the context and dispatches on the tag kind to the member
 * that computes the value. A token that is not recognised comes back unchanged, so ordinary
 * angle-bracket text survives. With a writeBack value in the context, the cached class statistics
 * are dropped first; then the student field, exam name, exam field or raw score that the tag
 * addresses is overwritten and the class is marked modified.
 */
#include "reports/fieldtags.h"

#include "core/appcontext.h"
#include "core/textutil.h"
#include "gradebook/attendance.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/statistics.h"
#include "gradebook/workingscores.h"

#include <QLocale>
#include <QUrl>

namespace {

// Returned for class statistics whose category row, term or exam lies outside the class.
const QString kNotAvailable = QStringLiteral("N/A");
const QString kNotCreated = QStringLiteral("Not Yet Created");
// The password state at which a stored password is shown; any other state shows kNotCreated.
constexpr int kPasswordMade = 2;

// For "<STUDF:Name>" with prefix "STUDF": head is 7, tag[6] must be ':', and name = mid(7, 12 - 7
// - 1) = "Name". The size check admits an empty name, as in "<DATE:>".
bool ParseTag(const QString& tag, QLatin1String prefix, QString& name)
{
    // "<" prefix ":" name ">", the prefix starting right after "<".
    const qsizetype head = prefix.size() + 2;
    if (tag.size() < head + 1 || !tag.endsWith(QLatin1Char('>')) || tag[0] != QLatin1Char('<'))
        return false;
    if (QStringView(tag).mid(1, prefix.size()) != prefix || tag[head - 1] != QLatin1Char(':'))
        return false;
    name = tag.mid(head, tag.size() - head - 1);
    return true;
}

// "20" becomes "20 %", while "20%" stays as it is.
QString WeightText(const QString& weight)
{
    return weight.contains(QLatin1Char('%')) ? weight : weight + QStringLiteral(" %");
}

// An index outside the list gives an empty string rather than failing.
QString AtList(const QStringList& list, int i)
{
    return i >= 0 && i < list.size() ? list[i] : QString();
}

// The class's position of an attendance code: the last code of that name,
// as setting a day's code takes it; -1 when the class has none.
int CodePosition(const classtype& doc, const QString& name)
{
    for (int c = doc.CodeCount() - 1; c >= 0; --c)
        if (doc.codes[size_t(c)].name == name)
            return c;
    return -1;
}

} // namespace

// The names accepted after "STUDTF:"; any other name leaves the tag unexpanded.
const QStringList& StudentValueNames()
{
    static const QStringList names{kStatRawScore,       kStatGrades,     kStatRank,
                                   kStatPercentCorrect, kStatPercentile, kStatGroup};
    return names;
}

const QStringList& ExamStatisticNames()
{
    static const QStringList names{kStatMean, kStatMedian, kStatHigh, kStatLow, kStatDeviation};
    return names;
}

// Always in US English, whatever the system locale; for example form 4 gives two-digit month, day
// and year separated by slashes. Any form outside 0..5 gives an empty string.
QString DateInForm(const QDate& date, int form)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    switch (form) {
    case 0:
        return english.toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
    case 1:
        return english.toString(date, QStringLiteral("MMMM d, yyyy"));
    case 2:
        return english.toString(date, QStringLiteral("dddd, d MMMM, yyyy"));
    case 3:
        return english.toString(date, QStringLiteral("d MMMM, yyyy"));
    case 4:
        return english.toString(date, QStringLiteral("MM/dd/yy"));
    case 5:
        return english.toString(date, QStringLiteral("MMMM d"));
    default:
        return QString();
    }
}

TagEvaluator::TagEvaluator(classtype& doc, AppContext& context) : m_doc(doc), m_context(context) {}

// Text without any '>' cannot hold a tag and is returned at once. With reportTerm 2 in a class of
// at least two terms, "<TF:EXAMF:Name>" becomes "<TT2:EXAMF:Name>", which Parse reads as term 2;
// otherwise "<TF:" stays and means term 0.
QString TagEvaluator::Expand(const TagContext& context, const QString& text, int reportTerm)
{
    if (!text.contains(QLatin1Char('>')))
        return text;
    QString source = text;
    if (reportTerm >= 1 && m_doc.TermCount() >= reportTerm)
        source.replace(QStringLiteral("<TF:"), QStringLiteral("<TT%1:").arg(reportTerm));
    // A grid cell is usually one tag and nothing else.
    if (source.startsWith(QLatin1Char('<')) && source.indexOf(QLatin1Char('>')) == source.size() - 1 &&
        source.indexOf(QLatin1Char('<'), 1) < 0)
        return Evaluate(context, source);
    // One pass from the left: each token is evaluated once and its value is
    // appended, never looked at again.
    QString out;
    out.reserve(source.size());
    qsizetype pos = 0;
    while (pos < source.size()) {
        // Text before the next '<' is copied as it is; a '<' with no later '>' makes the rest of
        // the text plain.
        const qsizetype open = source.indexOf(QLatin1Char('<'), pos);
        if (open < 0) {
            out += QStringView(source).mid(pos);
            break;
        }
        if (open > pos) {
            out += QStringView(source).mid(pos, open - pos);
            pos = open;
        }
        const qsizetype close = source.indexOf(QLatin1Char('>'), pos);
        if (close < 0) {
            out += QStringView(source).mid(pos);
            break;
        }
        // Each token runs from a '<' to the first '>' after it, both included.
        out += Evaluate(context, source.mid(pos, close - pos + 1));
        pos = close + 1;
    }
    return out;
}

// The term prefix is stripped first, so "<TT3:STUDF:Name>" gives term 3 and the tag
// "<STUDF:Name>". A colon must follow at least one character after "TT". When no prefix in the
// table matches, the result keeps the kind it was built with, which Evaluate checks against
// Unknown.
TagEvaluator::ParsedTag TagEvaluator::Parse(const QString& original)
{
    ParsedTag parsed;
    QString tag = original;
    if (tag.startsWith(QLatin1String("<TF:"))) {
        parsed.setsTerm = true;
        parsed.term = 0;
        tag = QLatin1Char('<') + tag.mid(4);
    } else if (tag.startsWith(QLatin1String("<TT"))) {
        const qsizetype colon = tag.indexOf(QLatin1Char(':'));
        if (colon > 3) {
            parsed.setsTerm = true;
            parsed.term = ToIntLoose(tag.mid(3, colon - 3));
            tag = QLatin1Char('<') + tag.mid(colon + 1);
        }
    }
    static const struct
    {
        QLatin1String prefix;
        TagKind kind;
    } kPrefixes[] = {
        {QLatin1String("STUDTF"), TagKind::StudentResult},
        {QLatin1String("STUDF"), TagKind::StudentField},
        {QLatin1String("EXAMSF"), TagKind::ExamStatistic},
        {QLatin1String("EXAMF"), TagKind::ExamField},
        {QLatin1String("ATND"), TagKind::Attendance},
        {QLatin1String("DATE"), TagKind::Date},
        {QLatin1String("MISC"), TagKind::Misc},
        {QLatin1String("GSCALE"), TagKind::Scale},
    };
    for (const auto& p : kPrefixes)
        if (ParseTag(tag, p.prefix, parsed.name)) {
            parsed.kind = p.kind;
            return parsed;
        }
    return parsed;
}

// Keyed by the whole tag text including any term prefix, so "<TT1:...>" and "<TT2:...>" are
// separate entries. At 4096 entries the whole cache is emptied before the insert.
const TagEvaluator::ParsedTag& TagEvaluator::Parsed(const QString& tag)
{
    const auto known = m_parsed.constFind(tag);
    if (known != m_parsed.constEnd())
        return *known;
    // Texts a caller makes up on the fly must not grow the cache without end.
    if (m_parsed.size() >= 4096)
        m_parsed.clear();
    return *m_parsed.insert(tag, Parse(tag));
}

QString TagEvaluator::Evaluate(const TagContext& given, const QString& original)
{
    // A write-back changes data the class statistics rest on, so their cache is dropped before
    // anything is evaluated.
    if (!given.writeBack.isEmpty())
        m_statistics.clear();
    // A copy: the cache may be cleared or grow while the tag is evaluated.
    const ParsedTag tag = Parsed(original);
    if (tag.kind == TagKind::Unknown)
        return original;
    TagContext adjusted;
    const TagContext* context = &given;
    // The prefix's term overrides the context only for this tag; the caller's context is left
    // untouched.
    if (tag.setsTerm) {
        adjusted = given;
        adjusted.term = tag.term;
        context = &adjusted;
    }
    const TagContext& c = *context;
    const QString& name = tag.name;
    bool recognised = false;
    switch (tag.kind) {
    case TagKind::StudentResult:
        return StudentValueNames().contains(name) ? StudentResult(c, name) : original;
    case TagKind::StudentField:
        // The two password names count even though the class has no column for them; every other
        // name needs a column.
        if (name != QLatin1String("Student Password") && name != QLatin1String("Parent Password") &&
            m_doc.FieldIndex(name) < 1)
            return original;
        return StudentField(c, name);
    case TagKind::ExamStatistic:
        return ExamStatisticNames().contains(name) ? ClassResult(c, name) : original;
    case TagKind::ExamField: {
        const QString value = ExamField(c, name, recognised);
        return recognised ? value : original;
    }
    case TagKind::Attendance: {
        const QString value = Attendance(c, name, recognised);
        return recognised ? value : original;
    }
    // "<DATE:1>" gives today's date from the application context in form 1; a name that is not an
    // integer from 0 to 5 leaves the tag as it stands.
    case TagKind::Date: {
        bool ok = false;
        const int form = name.toInt(&ok);
        if (!ok || form < 0 || form > 5)
            return original;
        return DateInForm(m_context.Today(), form);
    }
    case TagKind::Misc: {
        const QString value = Misc(c, name, recognised);
        return recognised ? value : original;
    }
    // Never falls back to the original text: a scale tag with an unknown name or an out-of-range
    // row becomes empty.
    case TagKind::Scale:
        return Scale(c, name);
    case TagKind::Unknown:
        break;
    }
    return original;
}

// With student 0 a field tag yields the field's own name, so "<STUDF:Name>" gives "Name". On
// write-back the old value is returned and the new one stored.
QString TagEvaluator::StudentField(const TagContext& c, const QString& name)
{
    if (c.student == 0 && name != QLatin1String("Student Password") &&
        name != QLatin1String("Parent Password"))
        return name;
    studenttype* s = m_doc.StudentAt(c.student);
    if (!s)
        return QString();
    if (name == QLatin1String("Student Password"))
        return s->studentPasswordState == kPasswordMade ? s->studentPassword : kNotCreated;
    if (name == QLatin1String("Parent Password"))
        return s->parentPasswordState == kPasswordMade ? s->parentPassword : kNotCreated;
    const int field = m_doc.FieldIndex(name);
    const QString value = s->Field(field);
    if (!c.writeBack.isEmpty()) {
        s->SetField(field, c.writeBack);
        m_doc.MarkModified();
    }
    return value;
}

// In an exam row on student pages this uses the student's own points possible, else the class's;
// index 0 is the one ExamField uses for the final-average column.
QString TagEvaluator::PossiblePoints(const TagContext& c, int term) const
{
    if (c.mode == TagMode::ExamRow && c.studentPages) {
        const studenttype* s = m_doc.StudentAt(c.student);
        return s ? FloatToText2(ScoreValue(AtList(s->pointsPossible, term))) : QString();
    }
    return FloatToText2(ScoreValue(AtList(m_doc.termPointsPossible, term)));
}

// Category rows run through the categories term by term. With 3 categories, row 5 gives t = 4 / 3
// + 1 = 2 and k = 5 - 3 = 2, the second category of term 2, whose maximum sits in cell (2 - 1) * 3
// + 2 - 1 = 4 of categoryMaximum.
QString TagEvaluator::ExamField(const TagContext& c, const QString& name, bool& recognised)
{
    const bool isName = name == QLatin1String("Name");
    recognised = isName || m_doc.ExamFieldIndex(name) >= 1;
    if (!recognised)
        return QString();
    const int categories = m_doc.CategoryCount();
    if (c.categoryRow >= 1) {
        if (isName)
            return QStringLiteral("Subtotal");
        if (categories < 1)
            return QString();
        const int t = (c.categoryRow - 1) / categories + 1;
        const int k = c.categoryRow - (t - 1) * categories;
        if (t < 1 || t > m_doc.TermCount() || k < 1 || k > categories)
            return QString();
        const CategoryType& category = m_doc.categories[size_t(k - 1)];
        if (name == kExamCategory)
            return category.name;
        if (name == kExamTerm)
            return m_doc.terms[size_t(t - 1)].name;
        if (name == kExamWeight)
            return category.weight;
        if (name == kExamGradeMethod)
            return category.scale;
        if (name == kExamDate)
            return m_doc.terms[size_t(t - 1)].start;
        if (name == kExamMaxPoints) {
            const size_t cell = size_t((t - 1) * categories + k - 1);
            return cell < m_doc.categoryMaximum.size() ? FloatToTextWhole(m_doc.categoryMaximum[cell])
                                                       : QString();
        }
        return QString();
    }
    // A negative term means an exam column; the exam's name and fields can be written back here.
    if (c.term < 0) {
        const bool inClass = c.exam >= 1 && c.exam <= m_doc.ExamCount();
        if (!inClass)
            return QString();
        const QString value =
            isName ? m_doc.exams[size_t(c.exam - 1)].name : m_doc.ExamFieldValue(c.exam, name);
        if (!c.writeBack.isEmpty()) {
            if (isName)
                m_doc.exams[size_t(c.exam - 1)].name = c.writeBack;
            else
                m_doc.SetExamFieldValue(c.exam, name, c.writeBack);
            m_doc.MarkModified();
        }
        return name == kExamWeight ? WeightText(value) : value;
    }
    // Term 0 is the "Final Avg" column, which has a name and a maximum only.
    if (c.term == 0) {
        if (isName)
            return QStringLiteral("Final Avg");
        return name == kExamMaxPoints ? PossiblePoints(c, 0) : QString();
    }
    // A term column is named after its start text, for example "Term " followed by that text.
    if (c.term > m_doc.TermCount())
        return QString();
    const QString& start = m_doc.terms[size_t(c.term - 1)].start;
    if (isName)
        return QStringLiteral("Term ") + start;
    if (name == kExamMaxPoints)
        return PossiblePoints(c, c.term);
    if (name == kExamDate)
        return start;
    return QString();
}

// A category row takes precedence over a term, and a term over an exam. A write-back stores a raw
// score only for an existing student and exam; the value returned is the one from before the
// write.
QString TagEvaluator::StudentResult(const TagContext& c, const QString& name)
{
    const ScaleSet& scales = GradeScales(m_context);
    if (c.categoryRow >= 1)
        return StudentCategoryStatistic(m_doc, scales, name, c.student, c.categoryRow);
    if (c.term >= 0)
        return StudentTermStatistic(m_doc, scales, name, c.student, c.term);
    // The working scores are those of the last recompute; preparing them
    // again per cell would redo the whole student for every value.
    const QString value = StudentExamStatistic(m_doc, m_context, name, c.student, c.exam, false);
    if (!c.writeBack.isEmpty() && name == kStatRawScore && m_doc.StudentAt(c.student) && c.exam >= 1 &&
        c.exam <= m_doc.ExamCount()) {
        m_doc.StudentAt(c.student)->SetScore(c.exam, c.writeBack);
        m_doc.MarkModified();
    }
    return value;
}

// The exam part of the key is 0 for term rows, so term rows that share a term and category row
// also share one entry; a mean for exam 3 shown on many pages is computed once.
QString TagEvaluator::ClassResult(const TagContext& c, const QString& name)
{
    // A class statistic is the same on every page and every row: computed
    // once per evaluator (a write-back forgets them all).
    const StatisticKey key{name, c.categoryRow, c.term < 0 ? c.exam : 0, c.term};
    const auto known = m_statistics.constFind(key);
    if (known != m_statistics.constEnd())
        return *known;
    const QString value = ComputeClassResult(c, name);
    m_statistics.insert(key, value);
    return value;
}

QString TagEvaluator::ComputeClassResult(const TagContext& c, const QString& name)
{
    const int categories = m_doc.CategoryCount();
    if (c.categoryRow >= 1) {
        if (categories < 1)
            return kNotAvailable;
        const int t = (c.categoryRow - 1) / categories + 1;
        const int k = c.categoryRow - (t - 1) * categories;
        // The category row is decoded as in ExamField; a term beyond the class gives N/A instead
        // of a statistic.
        if (t > m_doc.TermCount())
            return kNotAvailable;
        return ClassStatistic(m_doc, name, 0, k, -1, t);
    }
    if (c.term < 0) {
        if (c.exam < 1 || c.exam > m_doc.ExamCount())
            return kNotAvailable;
        return ClassStatistic(m_doc, name, c.exam, 0, -1, 0);
    }
    return ClassStatistic(m_doc, name, 0, 0, -1, c.term);
}

// With both period dates set, this counts the days inside the period that fall on a school day,
// whose marker is not 1 and whose code is this one. Otherwise it reads the precomputed counts.
QString TagEvaluator::Attendance(const TagContext& c, const QString& name, bool& recognised)
{
    const int code = CodePosition(m_doc, name);
    recognised = code >= 0;
    if (!recognised)
        return QString();
    const studenttype* s = m_doc.StudentAt(c.student);
    if (!s)
        return QString();
    if (c.periodStart.isValid() && c.periodEnd.isValid()) {
        int count = 0;
        const int days = std::min<int>(m_doc.DayCount(), int(s->attendance.size()));
        for (int d = 1; d <= days; ++d) {
            const QDate date = AttendanceDayDate(m_doc, d);
            if (!date.isValid() || date < c.periodStart || date > c.periodEnd)
                continue;
            // dayOfWeek() runs 1 to 7 with Sunday as 7, so % 7 puts Sunday at index 0 and Monday
            // at 1.
            if (!m_doc.schoolDays[size_t(date.dayOfWeek() % 7)] || m_doc.dayMarkers[size_t(d - 1)] == 1)
                continue;
            if (s->attendance[size_t(d - 1)] == code)
                ++count;
        }
        return QString::number(count);
    }
    const auto& rows = s->attendanceCounts;
    // Term 0, a negative term or a term without a row of its own falls back to row 0; with 3 rows,
    // term 5 reads row 0.
    const size_t row = c.term >= 1 && size_t(c.term) < rows.size() ? size_t(c.term) : 0;
    if (row >= rows.size() || size_t(code) >= rows[row].size())
        return QStringLiteral("0");
    return QString::number(rows[row][size_t(code)]);
}

QString InstantAddressBase(const globalsetuptype& settings)
{
    QUrl url((settings.serverChoice == 0 ? settings.alternateServer : settings.mainServer).trimmed());
    // The address carries a password and is opened from anywhere: never in
    // the clear, whatever scheme the program itself talks to the server in.
    url.setScheme(QStringLiteral("https"));
    url.setUserInfo(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    url.setPath(Build::kFormHandlerPath);
    return url.toString(QUrl::FullyEncoded);
}

// recognised is set first and cleared only at the end, so every earlier return is a recognised
// name. Team values come from the context's 1-based team, with an empty name and zero counts when
// it is out of range.
QString TagEvaluator::Misc(const TagContext& c, const QString& name, bool& recognised)
{
    recognised = true;
    const globalsetuptype& settings = m_context.Settings();
    const QString teamName =
        c.team >= 1 && c.team <= m_doc.teamProjects.size() ? m_doc.teamProjects[c.team - 1] : QString();
    const bool hasAccount = settings.registered && settings.accountNumber >= 0;
    // Numbers the row, for example "4." for student 4, and stays empty outside student and exam
    // rows.
    if (name == QLatin1String("Row#")) {
        if (c.mode == TagMode::StudentRow)
            return QString::number(c.student) + QLatin1Char('.');
        if (c.mode == TagMode::ExamRow)
            return QString::number(c.exam) + QLatin1Char('.');
        return QString();
    }
    if (name == QLatin1String("REG_NAME"))
        return settings.fullName;
    if (name == QLatin1String("REG_EMAILADDR"))
        return settings.email;
    for (int a = 0; a < 4; ++a)
        if (name == QStringLiteral("REG_ADDR%1").arg(a + 1))
            return settings.address[a];
    if (name == QLatin1String("REG_SCHOOLNAME"))
        return settings.schoolName;
    if (name == QLatin1String("REG_SCHOOLLOC"))
        return settings.schoolLocation;
    if (name == QLatin1String("CLASS_NAME") || name == QLatin1String("ClassName"))
        return m_doc.className;
    if (name == QLatin1String("CLASS_ID"))
        return m_doc.courseId;
    if (name == QLatin1String("CLASS_DESCR"))
        return m_doc.description;
    if (name == QLatin1String("TeamName"))
        return teamName;
    if (name == QLatin1String("NumStudents"))
        return QString::number(m_doc.StudentCount());
    if (name == QLatin1String("NumTeams"))
        return QString::number(teamName.isEmpty() ? 0 : m_doc.MaxTeamNumber(teamName));
    if (name == QLatin1String("MaxNumStudentsTeam"))
        return QString::number(teamName.isEmpty() ? 0 : m_doc.LargestTeamSize(teamName));
    if (name == QLatin1String("MainURL"))
        return Build::kSiteAddress;
    if (name == QLatin1String("Class Login Number"))
        return hasAccount ? QString::number(settings.accountNumber)
                          : QStringLiteral("Class Not Created Yet (Register To Create One)");
    // The query carries FX=A, T as the account number (empty without an account), C as the student
    // id and P as the addressee's password. Each is percent-encoded, and the address ends with a
    // space.
    if (name == QLatin1String("InstantURL")) {
        const studenttype* s = m_doc.StudentAt(c.student);
        if (!s)
            return QString();
        const QString password = c.parentAddressed ? s->parentPassword : s->studentPassword;
        const QString number = hasAccount ? QString::number(settings.accountNumber) : QString();
        const auto encoded = [](const QString& value) {
            return QString::fromLatin1(QUrl::toPercentEncoding(value));
        };
        return InstantAddressBase(settings) + QStringLiteral("?FX=A&T=") + encoded(number) +
               QStringLiteral("&C=") + encoded(s->studentId) + QStringLiteral("&P=") + encoded(password) +
               QLatin1Char(' ');
    }
    recognised = false;
    return QString();
}

// Here the context's exam field selects the scale and its student field selects the grade, both
// 1-based; "Perc" gives the grade's minimum score followed by " %".
QString TagEvaluator::Scale(const TagContext& c, const QString& name)
{
    const ScaleSet& scales = GradeScales(m_context);
    if (c.exam < 1 || c.exam > scales.ScaleCount())
        return QString();
    const ScaleType& scale = scales.Scale(c.exam);
    if (c.student < 1 || c.student > scale.GradeCount())
        return QString();
    const GradeType& grade = scale.Grade(c.student);
    if (name == QLatin1String("Name"))
        return grade.description;
    if (name == QLatin1String("Perc"))
        return FloatToText2(grade.minScore) + QStringLiteral(" %");
    if (name == QLatin1String("Pts"))
        return FloatToText2(grade.scaledPoints);
    return QString();
}
