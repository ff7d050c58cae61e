/*
 * Applies the Grading Method page's rules on top of ScaleSet. It decides which scales a class is
 * offered, checks a new scale's name, and makes an exam's own "~Curve:" copy of a scale, owned by
 * the class. Scales are addressed by 1-based position, and -1 means refused or failed.
 */
#include "gradebook/scaleediting.h"

#include "core/textutil.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/scaleset.h"

std::vector<int> ScalesOfferedToClass(const ScaleSet& scales, int classId)
{
    std::vector<int> offered;
    for (int k = 1; k <= scales.ScaleCount(); ++k) {
        const int owner = scales.Scale(k).owner;
        // Owner -1 marks a shared scale. For example, with owners -1, 7 and 3 and class 7,
        // positions 1 and 2 are offered.
        if (owner == -1 || owner == classId)
            offered.push_back(k);
    }
    return offered;
}

int AddGradingMethod(ScaleSet& scales, const QString& typed, QString& message)
{
    message.clear();
    const QString name = TrimTrailingSpaces(typed);
    if (name.isEmpty())
        return -1;
    // Checked against every scale whatever its owner, so a name used by another class's curve is
    // refused too.
    if (scales.NameExists(name)) {
        message = QStringLiteral("A grade scale already exists with the name ") + name;
        return -1;
    }
    // "~" names are kept for class curves, which FindScale matches by owner as well as by name.
    if (name.startsWith(QLatin1Char('~'))) {
        message = QStringLiteral("Please do not start a grade scale name with ~");
        return -1;
    }
    return scales.AddScale(name);
}

QString CurveScaleName(const ScaleSet& scales, const QString& examName)
{
    const QString base = QStringLiteral("~Curve:") + examName;
    QString name = base;
    // With "~Curve:Quiz" and "~Curve:Quiz1" taken, the loop yields "~Curve:Quiz2".
    for (int n = 1; scales.NameExists(name); ++n)
        name = base + QString::number(n);
    return name;
}

int CustomizeExamScale(ScaleSet& scales, classtype& doc, AppContext& context, int exam, int source)
{
    if (exam < 1 || exam > doc.ExamCount() || source < 1 || source > scales.ScaleCount())
        return -1;
    // A curve belongs to its class by ID; a class read without one would
    // make the curve everybody's, and its exam would lose it on the next load.
    if (doc.classId < 0) {
        // When the class receives its new ID, students with an empty student ID are passed to
        // MakeWebPasswords in the same step.
        doc.classId = NewClassId(context);
        for (int n = 1; n <= doc.StudentCount(); ++n)
            if (doc.students[size_t(n - 1)].studentId.isEmpty())
                MakeWebPasswords(doc, n);
    }
    const int copy =
        scales.CopyScale(source, CurveScaleName(scales, doc.exams[size_t(exam - 1)].name), doc.classId);
    if (copy < 1)
        return -1;
    // The exam's Grade Method now names the copy, so ScaleForExam returns the copy for this exam
    // from now on.
    doc.SetExamFieldValue(exam, kExamGradeMethod, scales.Scale(copy).name);
    doc.MarkModified();
    return copy;
}
