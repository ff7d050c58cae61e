/*
 * Keeps the program's single grade-scale set in the context's state and connects it to the
 * settings: reading loads the scales, writing saves them, and the first-run step adds the
 * grade-point scale. The helpers below decide which scale governs an exam. A "~" name in the
 * exam's own grade method comes first, then the scale of the category the exam names, then the
 * first category's scale. Grade and percent texts of a score come from that scale and the exam's
 * Max Points; a class with no category shows the bare score instead.
 */
#include "gradebook/gradescales.h"

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"

namespace {
const StateKey<ScaleSet> kGradeScales{"grade scales"};
} // namespace

ScaleSet& GradeScales(AppContext& context)
{
    ScaleSet& set = context.State(kGradeScales);
    // The clock is attached on first access only. It captures the context by reference, and the
    // set is kept in that same context's state.
    if (!set.HasClock())
        set.SetClock([&context] { return context.Now(); });
    return set;
}

void InstallGradeScales(AppContext& context)
{
    // Creates the set and its clock before any settings part can read or write it.
    GradeScales(context);
    SettingsPart part;
    part.read = [](AppContext& ctx, const TMemIniFile2& store) { GradeScales(ctx).LoadScales(store); };
    part.write = [](AppContext& ctx, TMemIniFile2& store) { GradeScales(ctx).SaveScales(store); };
    // Start-up writes the settings right after the first-run step.
    part.firstRun = [](AppContext& ctx) { GradeScales(ctx).EnsureGradePointScale(); };
    context.AddSettingsPart(std::move(part));
}

void EnsureGradePointScale(AppContext& context)
{
    // Saves only when a scale was actually added; the result of SaveSettings is ignored.
    if (GradeScales(context).EnsureGradePointScale())
        static_cast<void>(SaveSettings(context));
}

int ScaleIndexForClass(const ScaleSet& scales, const QString& name, const classtype& doc)
{
    const int k = scales.FindScale(name, doc.classId);
    // FindScale gives -1 on no match, for example a "~" name owned by another class; position 1 is
    // used then.
    return k >= 1 ? k : 1;
}

ExamScale ScaleForExam(const classtype& doc, int exam, int category)
{
    const QString own = doc.ExamFieldValue(exam, kExamGradeMethod);
    // A "~" name is a class curve and wins over the category; the caller's category is reported
    // with it.
    if (own.startsWith(QLatin1Char('~')))
        return {own, category};
    const QString name = doc.ExamFieldValue(exam, kExamCategory);
    for (int k = 1; k <= doc.CategoryCount(); ++k)
        if (doc.categories[size_t(k - 1)].name == name)
            return {doc.categories[size_t(k - 1)].scale, k};
    // An exam whose category name matches no category falls back to the first one.
    if (doc.CategoryCount() > 0)
        return {doc.categories.front().scale, 1};
    return {QString(), -1};
}

QString GradeTextForExamScore(const ScaleSet& scales, const classtype& doc, int exam, double score)
{
    if (doc.CategoryCount() == 0)
        return FloatToText2(score);
    const double points = ToFloatLoose(doc.ExamFieldValue(exam, kExamMaxPoints));
    return scales.LookupGrade(ScaleIndexForClass(scales, ScaleForExam(doc, exam).name, doc), points, score);
}

QString PercentTextForExamScore(const classtype& doc, int exam, double score)
{
    if (doc.CategoryCount() == 0)
        return FloatToText2(score);
    const double points = ToFloatLoose(doc.ExamFieldValue(exam, kExamMaxPoints));
    // Max Points of 0 gives "0" rather than dividing by zero.
    if (points == 0)
        return QStringLiteral("0");
    return FloatToText2(score * 100.0 / points);
}
