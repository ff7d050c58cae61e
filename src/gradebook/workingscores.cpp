#include "gradebook/workingscores.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleset.h"

#include <QHash>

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

// Only digits, points and minus signs: a text that no letter-case folding
// can make equal to anything but the very same characters.
bool IsNumberText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-'))
            return false;
    }
    return true;
}

// A multiple of 1/65536 (every whole number and the halves and quarters of
// typed scores). Sums of such values below 2^36 are exact in a double, in
// any order, so a sum can be kept and reduced instead of added up anew.
bool IsExactStep(double value)
{
    const double scaled = value * 65536.0;
    // Within 2^52 a whole number survives the round trip through qint64.
    return scaled > -4503599627370496.0 && scaled < 4503599627370496.0 && scaled == double(qint64(scaled));
}

constexpr double kExactSumLimit = 68719476736.0; // 2^36

} // namespace

double ScoreValue(const QString& text)
{
    return ToFloatLoose(text);
}

WorkingScores::WorkingScores(classtype& doc, ScaleSet& scales, const ExamPlan& plan)
    : m_doc(doc), m_scales(scales), m_plan(plan)
{
    scales.NormaliseDescriptions();
    m_numericDescriptions.resize(size_t(scales.ScaleCount()));
    m_numberGrades.resize(size_t(scales.ScaleCount()));
    m_curve.resize(size_t(scales.ScaleCount()));
    m_numbersPassThrough.resize(size_t(scales.ScaleCount()));
    for (int k = 1; k <= scales.ScaleCount(); ++k) {
        const ScaleType& scale = scales.Scale(k);
        m_curve[size_t(k - 1)] = scale.name.startsWith(QLatin1Char('~'));
        for (int g = 0; g < scale.GradeCount(); ++g) {
            const QString& description = scale.grades[size_t(g)].description;
            m_numericDescriptions[size_t(k - 1)].push_back(NumericDescription(description));
            if (IsNumberText(description))
                m_numberGrades[size_t(k - 1)].push_back(g);
        }
        // No grade to match, no interpolation and no curve: a typed number
        // is its own working score.
        m_numbersPassThrough[size_t(k - 1)] =
            m_numberGrades[size_t(k - 1)].empty() && !scale.interpolate && !m_curve[size_t(k - 1)];
    }

    // The exam field shows the effective scale, and the conversion reads it back.
    // As ScaleForExam gives it: the exam's own "~" scale, else the scale of
    // its category (the first category when its own matches none), with the
    // category positions the plan already found.
    const int methodField = doc.ExamFieldIndex(kExamGradeMethod);
    const int categories = plan.CategoryCount();
    const QString none;
    QHash<QString, int> found;
    m_examScale.resize(size_t(doc.ExamCount()));
    for (int e = 1; e <= doc.ExamCount(); ++e) {
        QStringList& values = doc.exams[size_t(e - 1)].values;
        const QString own =
            methodField >= 1 && methodField <= values.size() ? values.at(methodField - 1) : none;
        const int k = plan.Category(e - 1);
        const QString& name = own.startsWith(QLatin1Char('~')) ? own
                              : k < categories                 ? doc.categories[size_t(k)].scale
                              : categories > 0                 ? doc.categories.front().scale
                                                               : none;
        if (methodField >= 1) {
            while (values.size() < methodField)
                values.append(QString());
            const QString& stored = values.at(methodField - 1);
            // Written only when it differs, so an unchanged class is not copied.
            if (stored.size() != name.size() || stored.isNull() != name.isNull() || stored != name)
                values[methodField - 1] = name;
        }
        auto it = found.find(name);
        if (it == found.end())
            it = found.insert(name, scales.FindScale(name, doc.classId));
        m_examScale[size_t(e - 1)] = *it;
    }

    m_gradeResults.resize(size_t(doc.ExamCount()));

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

const WorkingScores::GradeResult& WorkingScores::GradeResultFor(int k, int e, int g) const
{
    std::vector<GradeResult>& results = m_gradeResults[size_t(e)];
    const ScaleType& scale = m_scales.Scale(k);
    if (results.size() < scale.grades.size())
        results.resize(scale.grades.size());
    GradeResult& out = results[size_t(g)];
    if (out.ready)
        return out;
    const GradeType& grade = scale.grades[size_t(g)];
    const double maxPoints = m_plan.MaxPoints(e);
    if (grade.specialScore == kSpecialExempt) {
        out.text = kSkipScore;
        out.skipped = true;
    } else if (grade.specialScore == kSpecialMultiplier) {
        out.text = ConvertedText(ToFloatLoose(grade.multiplier) * grade.pointsForAvg);
    } else {
        out.text =
            ConvertedText(maxPoints == 100 ? grade.pointsForAvg : grade.pointsForAvg * maxPoints / 100.0);
    }
    // The computation goes on with the number the working score shows.
    out.value = out.skipped ? 0.0 : ScoreValue(out.text);
    out.ready = true;
    return out;
}

WorkingScores::Converted WorkingScores::Convert(int k, int e, const QString& entered, QString& made) const
{
    const ScaleType& scale = m_scales.Scale(k);
    Converted out;
    if (entered.isEmpty()) {
        // On a scale with grades an empty score is "not done yet", not a zero.
        if (!scale.grades.empty()) {
            out.text = &kSkipScore;
            out.skipped = true;
        } else {
            made = QString();
            out.text = &made;
        }
        return out;
    }
    int matched = -1;
    if (IsNumberText(entered)) {
        for (int g : m_numberGrades[size_t(k - 1)])
            if (scale.grades[size_t(g)].description == entered) {
                matched = g;
                break;
            }
    } else {
        for (int g = 0; g < scale.GradeCount(); ++g) {
            const QString& description = scale.grades[size_t(g)].description;
            if (description.size() == entered.size() &&
                description.compare(entered, Qt::CaseInsensitive) == 0) {
                matched = g;
                break;
            }
        }
    }
    if (matched >= 0) {
        const GradeResult& result = GradeResultFor(k, e, matched);
        out.text = &result.text;
        out.value = result.value;
        out.skipped = result.skipped;
        out.matched = true;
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
            made = ConvertedText(l != u && pl != pu ? pl + (x - l) * (pu - pl) / (u - l) : pl);
            out.text = &made;
            out.value = ScoreValue(made);
            return out;
        }
    }
    out.text = &entered;
    out.skipped = entered == kSkipScore;
    out.value = out.skipped ? 0.0 : ScoreValue(entered);
    return out;
}

void WorkingScores::Prepare(studenttype& student, double* values, char* skipped) const
{
    const int examCount = m_plan.ExamCount();
    if (student.workingScores.size() != examCount)
        student.workingScores = QStringList(examCount, QString());
    const qsizetype enteredCount = student.scores.size();
    const QString none;
    QString made;
    QString curveGrade;
    for (int e = 0; e < examCount; ++e) {
        const QString& entered = e < enteredCount ? student.scores.at(e) : none;
        Converted c;
        const int k = m_examScale[size_t(e)];
        if (k >= 1) {
            if (!entered.isEmpty() && entered.back() == QLatin1Char(' ')) {
                QString trimmed = TrimTrailingSpaces(entered);
                student.scores[e] = std::move(trimmed);
            }
            const QString& trimmed = e < enteredCount ? student.scores.at(e) : none;
            if (m_numbersPassThrough[size_t(k - 1)] && ReadShortDecimal(trimmed, c.value)) {
                c.text = &trimmed;
                skipped[e] = 0;
                values[e] = c.value;
                if (!student.workingScores.at(e).isSharedWith(trimmed))
                    student.workingScores[e] = trimmed;
                continue;
            }
            c = Convert(k, e, trimmed, made);
            if (!c.matched && m_curve[size_t(k - 1)]) {
                // A curve: the score's own grade on the curve, converted as if typed.
                curveGrade =
                    TrimTrailingSpaces(GradeTextForExamScore(m_scales, m_doc, e + 1, ScoreValue(trimmed)));
                c = Convert(k, e, curveGrade, made);
            }
        } else {
            c.text = &entered;
            c.skipped = entered == kSkipScore;
            c.value = c.skipped ? 0.0 : ScoreValue(entered);
        }
        skipped[e] = c.skipped;
        values[e] = c.value;
        // The same text as last time (the usual case) needs no new copy.
        if (!student.workingScores.at(e).isSharedWith(*c.text))
            student.workingScores[e] = *c.text;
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
    const int count = int(std::min<qint64>(drops, qint64(candidates.size()) - 1));
    if (DropExactly(candidates, count, student, values, skipped))
        return;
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

bool WorkingScores::DropExactly(std::vector<int>& candidates, int count, studenttype& student, double* values,
                                char* skipped) const
{
    // The category's sums are kept once and each candidate's share taken
    // out, which is linear instead of quadratic. That gives the very averages
    // of adding up the others in class order only when every sum is exact;
    // otherwise (scores like 8.33) the caller adds them up each time.
    double earned = 0;
    double possible = 0;
    double earnedSize = 0;
    double possibleSize = 0;
    int counted = 0;
    for (int e : candidates) {
        if (skipped[e])
            continue;
        const double value = values[e];
        const double maxPoints = m_plan.MaxPoints(e);
        if (!IsExactStep(value) || !IsExactStep(maxPoints))
            return false;
        earnedSize += std::fabs(value);
        possibleSize += std::fabs(maxPoints);
        earned += value;
        possible += maxPoints;
        ++counted;
    }
    if (!(earnedSize < kExactSumLimit && possibleSize < kExactSumLimit))
        return false;

    for (int round = 0; round < count; ++round) {
        double best = -1;
        size_t bestAt = candidates.size();
        for (size_t i = 0; i < candidates.size(); ++i) {
            const int e = candidates[i];
            const bool counts = !skipped[e];
            const double restEarned = counts ? earned - values[e] : earned;
            const double restPossible = counts ? possible - m_plan.MaxPoints(e) : possible;
            const bool any = counted - (counts ? 1 : 0) > 0;
            const double average = any && restPossible > 0 ? restEarned / restPossible : 0.0;
            if (average > best) {
                best = average;
                bestAt = i;
            }
        }
        if (bestAt == candidates.size())
            return true;
        const int e = candidates[bestAt];
        if (!skipped[e]) {
            earned -= values[e];
            possible -= m_plan.MaxPoints(e);
            --counted;
        }
        skipped[e] = 1;
        values[e] = 0;
        student.workingScores[e] = kSkipScore;
        candidates.erase(candidates.begin() + qint64(bestAt));
    }
    return true;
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
