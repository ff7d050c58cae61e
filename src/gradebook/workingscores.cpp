#include "gradebook/workingscores.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"

#include <QHash>
#include <charconv>

namespace {

// A grade description that stands for a number takes part in interpolation;
// -1 marks one that does not (so descriptions of -1 and below never do).
double NumericDescription(const QString& description)
{
    bool ok = false;
    const double value = description.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : -1.0;
}

QString ConvertedText(double value)
{
    return FloatToText2(value);
}

} // namespace

double ScoreValue(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return 0.0;
    // Plain "[-]digits[.digits]" reads the same with either reader; anything
    // else goes to the lenient reader.
    if (n < 40) {
        char buffer[40];
        bool plain = true;
        bool point = false;
        bool digit = false;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u'0' && c <= u'9') {
                digit = true;
            } else if (c == u'.' && !point) {
                point = true;
            } else if (!(c == u'-' && i == 0)) {
                plain = false;
                break;
            }
            buffer[i] = char(c);
        }
        if (plain && digit) {
            double value = 0;
            const auto [end, error] = std::from_chars(buffer, buffer + n, value);
            if (error == std::errc() && end == buffer + n && std::isfinite(value))
                return value;
        }
    }
    return ToFloatLoose(text);
}

WorkingScores::WorkingScores(classtype& doc, ScaleSet& scales, const ExamPlan& plan)
    : m_doc(doc), m_scales(scales), m_plan(plan)
{
    scales.NormaliseDescriptions();
    m_numericDescriptions.resize(size_t(scales.ScaleCount()));
    for (int k = 1; k <= scales.ScaleCount(); ++k)
        for (const GradeType& g : scales.Scale(k).grades)
            m_numericDescriptions[size_t(k - 1)].push_back(NumericDescription(g.description));

    // The exam field shows the effective scale, and the conversion reads it back.
    QHash<QString, int> found;
    m_examScale.resize(size_t(doc.ExamCount()));
    for (int e = 1; e <= doc.ExamCount(); ++e) {
        const QString name = ScaleForExam(doc, e).name;
        doc.SetExamFieldValue(e, kExamGradeMethod, name);
        auto it = found.find(name);
        if (it == found.end())
            it = found.insert(name, scales.FindScale(name, doc.classId));
        m_examScale[size_t(e - 1)] = *it;
    }

    m_dropCandidates.resize(size_t(plan.CategoryCount()));
    m_drops.resize(size_t(plan.CategoryCount()));
    for (int k = 0; k < plan.CategoryCount(); ++k)
        m_drops[size_t(k)] = doc.categories[size_t(k)].drops;
    for (int e = 0; e < plan.ExamCount(); ++e) {
        const int k = plan.Category(e);
        if (k < plan.CategoryCount() && m_drops[size_t(k)] > 0 && plan.MaxPoints(e) != 0)
            m_dropCandidates[size_t(k)].push_back(e);
    }
}

WorkingScores::Converted WorkingScores::Convert(int k, int e, const QString& entered) const
{
    const ScaleType& scale = m_scales.Scale(k);
    Converted out;
    if (entered.isEmpty()) {
        // An empty score is "not done yet", not a zero, once the scale can say so.
        out.text = scale.grades.empty() ? QString() : kSkipScore;
        return out;
    }
    const double maxPoints = m_plan.MaxPoints(e);
    for (const GradeType& g : scale.grades) {
        if (g.description.size() != entered.size() ||
            g.description.compare(entered, Qt::CaseInsensitive) != 0)
            continue;
        out.matched = true;
        if (g.specialScore == kSpecialExempt) {
            out.text = kSkipScore;
        } else if (g.specialScore == kSpecialMultiplier) {
            out.text = ConvertedText(ToFloatLoose(g.multiplier) * g.pointsForAvg);
        } else {
            out.text = ConvertedText(maxPoints == 100 ? g.pointsForAvg : g.pointsForAvg * maxPoints / 100.0);
        }
        return out;
    }
    if (scale.interpolate) {
        const double x = ScoreValue(entered);
        const std::vector<double>& numbers = m_numericDescriptions[size_t(k - 1)];
        int low = -1;
        int high = -1;
        for (int g = 0; g < scale.GradeCount(); ++g) {
            const double v = numbers[size_t(g)];
            if (v <= -1)
                continue;
            if (v <= x && (low < 0 || v > numbers[size_t(low)]))
                low = g;
            if (v >= x && (high < 0 || v < numbers[size_t(high)]))
                high = g;
        }
        if (low >= 0 && high >= 0) {
            const double l = numbers[size_t(low)];
            const double u = numbers[size_t(high)];
            const double pl = scale.grades[size_t(low)].pointsForAvg;
            const double pu = scale.grades[size_t(high)].pointsForAvg;
            // l == u is the one case whose division would be by zero: the exact grade's points.
            out.text = ConvertedText(l != u && pl != pu ? pl + (x - l) * (pu - pl) / (u - l) : pl);
            return out;
        }
    }
    out.text = entered;
    return out;
}

void WorkingScores::Prepare(studenttype& student, double* values, char* skipped) const
{
    const int examCount = m_plan.ExamCount();
    if (student.workingScores.size() != examCount)
        student.workingScores = QStringList(examCount, QString());
    for (int e = 0; e < examCount; ++e) {
        QString entered = e < student.scores.size() ? student.scores[e] : QString();
        QString working;
        const int k = m_examScale[size_t(e)];
        if (k >= 1) {
            const QString trimmed = TrimTrailingSpaces(entered);
            if (trimmed.size() != entered.size() && e < student.scores.size())
                student.scores[e] = trimmed;
            Converted c = Convert(k, e, trimmed);
            if (!c.matched && m_scales.Scale(k).name.startsWith(QLatin1Char('~'))) {
                // A curve: the score's own grade on the curve, converted as if typed.
                const QString grade =
                    GradeTextForExamScore(m_scales, m_doc, e + 1, ScoreValue(trimmed));
                c = Convert(k, e, TrimTrailingSpaces(grade));
            }
            working = std::move(c.text);
        } else {
            working = std::move(entered);
        }
        const bool skip = working == kSkipScore;
        skipped[e] = skip;
        values[e] = skip ? 0.0 : ScoreValue(working);
        student.workingScores[e] = std::move(working);
    }
    for (int k = 0; k < m_plan.CategoryCount(); ++k)
        if (m_drops[size_t(k)] > 0)
            Drop(k, m_drops[size_t(k)], student, values, skipped);
}

void WorkingScores::Drop(int category, int drops, studenttype& student, double* values, char* skipped) const
{
    std::vector<int> candidates = m_dropCandidates[size_t(category)];
    if (candidates.size() < 2)
        return;
    const int count = std::min<qint64>(drops, qint64(candidates.size()) - 1);
    for (int round = 0; round < count; ++round) {
        double best = -1;
        size_t bestAt = candidates.size();
        for (size_t i = 0; i < candidates.size(); ++i) {
            // The average with candidate i left out, summed in class order.
            double earned = 0;
            double possible = 0;
            bool any = false;
            for (size_t j = 0; j < candidates.size(); ++j) {
                const int e = candidates[j];
                if (j == i || skipped[e])
                    continue;
                earned += values[e];
                possible += m_plan.MaxPoints(e);
                any = true;
            }
            const double average = any && possible > 0 ? earned / possible : 0.0;
            if (average > best) {
                best = average;
                bestAt = i;
            }
        }
        // Averages below the starting best (negative scores) leave nothing to drop.
        if (bestAt == candidates.size())
            return;
        const int e = candidates[bestAt];
        skipped[e] = 1;
        values[e] = 0;
        student.workingScores[e] = kSkipScore;
        candidates.erase(candidates.begin() + qint64(bestAt));
    }
}

void PrepareWorkingScores(classtype& doc, AppContext& context, int student)
{
    const ExamPlan plan(doc);
    const WorkingScores scorer(doc, GradeScales(context), plan);
    std::vector<double> values(static_cast<size_t>(plan.ExamCount()));
    std::vector<char> skipped(static_cast<size_t>(plan.ExamCount()));
    for (int n = 1; n <= doc.StudentCount(); ++n)
        if (student == 0 || student == n)
            scorer.Prepare(doc.students[size_t(n - 1)], values.data(), skipped.data());
}

double CategoryAverage(const classtype& doc, const studenttype& student, const std::vector<int>& exams)
{
    double earned = 0;
    double possible = 0;
    bool any = false;
    for (int e : exams) {
        if (e < 1 || e > student.workingScores.size() || student.workingScores[e - 1] == kSkipScore)
            continue;
        earned += ScoreValue(student.workingScores[e - 1]);
        possible += ToFloatLoose(doc.ExamFieldValue(e, kExamMaxPoints));
        any = true;
    }
    return any && possible > 0 ? earned / possible : 0.0;
}
