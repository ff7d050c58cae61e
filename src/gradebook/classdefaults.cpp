/*
 * Supplies a class's default student fields, general notes and attendance codes, and puts a loaded
 * or new class into a usable state. NormaliseClass runs its steps in a set order: scales, exam
 * fields, a student, codes, terms and styles, categories, points and class scales, and the final
 * scale. It then aligns the attendance start and recomputes the grades. It ends by setting the
 * modified flag from only one step, the replacement of a category's scale.
 */
#include "gradebook/classdefaults.h"

#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"
#include "gradebook/gradescales.h"

#include <QSet>
#include <algorithm>

QStringList StandardStudentFields()
{
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << DefaultStudentFieldName(i);
    for (int i = 1; i <= 10; ++i)
        names << OptionalStudentFieldName(i);
    return names;
}

QStringList StandardGeneralNotes()
{
    return {QStringLiteral("Need to spend more time on homework."), QStringLiteral("Has shown improvement.")};
}

std::vector<AttendanceCode> StandardCodes()
{
    // Present is first, at index 0, and that is the code new days get from ExtendDays and the
    // fallback of SetDayCode.
    return {{QStringLiteral("Present"), 65535, false, 0, false},
            {QStringLiteral("Absent"), 255, true, 0, true},
            {QStringLiteral("Excused"), 16711680, true, 0, true},
            {QStringLiteral("Tardy"), 32768, true, 0, true}};
}

// ---------------------------------------------------------------- normalisation

// What every load (and a new class) puts right, in order.
void NormaliseClass(classtype& doc, AppContext& context)
{
    const ScaleSet& scales = GradeScales(context);
    const QString firstScale = scales.FirstScaleName();
    bool scaleReplaced = false;

    // 1. Categories name existing scales.
    if (scales.ScaleCount() > 0)
        for (CategoryType& cat : doc.categories)
            if (!scales.NameExists(cat.scale)) {
                cat.scale = firstScale;
                scaleReplaced = true;
            }

    // 2. The seven exam fields, and a value of each for every exam.
    for (const QString& name : RequiredExamFields())
        if (!doc.examFieldNames.contains(name))
            doc.examFieldNames << name;
    // Each exam's values are padded to the field count, so the lookups below have a value for
    // every field.
    for (ExamType& exam : doc.exams)
        while (exam.values.size() < doc.ExamFieldCount())
            exam.values << QString();

    // 3. At least one student; 4. attendance codes.
    if (doc.StudentCount() == 0)
        AddStudent(doc, context);
    if (doc.codes.empty())
        doc.codes = StandardCodes();

    // 5. Terms and test styles.
    if (doc.ExamFieldIndex(kExamTerm) >= 1) {
        QSet<QString> starts;
        for (const TermType& term : doc.terms)
            starts.insert(term.start);
        const QStringList styles = StandardTestStyles();
        for (int e = 1; e <= doc.ExamCount(); ++e) {
            // An exam's term must be one of the term start dates. Otherwise it gets the first
            // term's start, but only when there are terms.
            if (!doc.terms.empty() && !starts.contains(doc.ExamFieldValue(e, kExamTerm)))
                doc.SetExamFieldValue(e, kExamTerm, doc.terms.front().start);
            const QString style = doc.ExamFieldValue(e, kExamTestStyle);
            if (!styles.contains(style) && !doc.IsTeamProject(style))
                doc.SetExamFieldValue(e, kExamTestStyle, QStringLiteral("Normal"));
        }
    }

    // 6. Categories of exams.
    if (doc.ExamFieldIndex(kExamCategory) >= 1 && !doc.categories.empty()) {
        QSet<QString> names;
        for (const CategoryType& cat : doc.categories)
            names.insert(cat.name);
        for (int e = 1; e <= doc.ExamCount(); ++e)
            if (!names.contains(doc.ExamFieldValue(e, kExamCategory)))
                doc.SetExamFieldValue(e, kExamCategory, doc.categories.front().name);
    }

    // 7. Maximum points, and class scales the class may use.
    for (int e = 1; e <= doc.ExamCount(); ++e) {
        // Trailing spaces are trimmed and written back. An empty value becomes "100".
        QString points = TrimTrailingSpaces(doc.ExamFieldValue(e, kExamMaxPoints));
        if (points.isEmpty())
            points = QStringLiteral("100");
        doc.SetExamFieldValue(e, kExamMaxPoints, points);
        const QString method = doc.ExamFieldValue(e, kExamGradeMethod);
        // A value starting with '~' names a class scale. It stays only if a scale of that name
        // belongs to this class or has a negative owner; otherwise it is cleared.
        if (method.startsWith(QLatin1Char('~'))) {
            const bool usable =
                std::any_of(scales.Scales().begin(), scales.Scales().end(), [&](const ScaleType& s) {
                    return s.name == method && (s.owner == doc.classId || s.owner < 0);
                });
            if (!usable)
                doc.SetExamFieldValue(e, kExamGradeMethod, QString());
        }
    }

    // 8. The final grade's scale.
    const int finalScale = scales.FindScale(doc.finalGradeMethod, doc.classId);
    // A result below 1 means not found, so the first scale is used instead.
    if (finalScale < 1)
        doc.finalGradeMethod = firstScale;

    // 9.
    doc.AlignAttendanceStart();
    // The attendance start is aligned before the recompute, so the grades use the aligned dates.
    RecomputeClass(doc, context);
    doc.RecomputeHighestTeam();
    doc.EnsureGeneralNotesField();

    // 10.
    doc.modified = scaleReplaced;
}
