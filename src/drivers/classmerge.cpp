/*
 * Copies one kind of data (students, categories, terms, tests or general notes) from a source
 * class into a target class, with MergeClassData picking the helper for the kind asked. Each
 * helper walks the source in order and skips a record the target already holds or one that would
 * pass a ClassLimits bound. It appends the rest and counts them. The duplicate checks read the
 * target as it grows, so a category, test or note named twice in the source is added once.
 * Students go through ImportStudent, which matches on the first field value, asks the
 * DuplicateQuestion callback what to do with a match and copies values by field name.
 */
#include "drivers/classmerge.h"

#include "gradebook/classdefaults.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"

#include <QDate>

namespace {

// Once the target holds kCategories categories, every later source category is skipped, but the
// walk still runs to the end of the source.
int MergeCategories(classtype& target, const classtype& source)
{
    int added = 0;
    for (const CategoryType& category : source.categories) {
        bool have = false;
        for (const CategoryType& mine : target.categories)
            have = have || mine.name == category.name;
        if (have || target.CategoryCount() >= ClassLimits::kCategories)
            continue;
        target.categories.push_back(category);
        ++added;
    }
    return added;
}

bool Within(const QDate& day, const QDate& start, const QDate& end)
{
    return day.isValid() && start.isValid() && end.isValid() && day >= start && day <= end;
}

int MergeTerms(classtype& target, const classtype& source)
{
    int added = 0;
    for (const TermType& term : source.terms) {
        const QDate start = ParseClassDate(term.start);
        const QDate end = ParseClassDate(term.end);
        bool overlaps = false;
        // A source term is refused when the start or end day of some target term falls inside it:
        // source days 10..20 against a target term 15..30 overlap through day 15. Within is false
        // for any unparseable date, so a term with an unreadable start or end overlaps nothing.
        for (const TermType& mine : target.terms)
            overlaps = overlaps || Within(ParseClassDate(mine.start), start, end) ||
                       Within(ParseClassDate(mine.end), start, end);
        if (overlaps || target.TermCount() >= ClassLimits::kTerms)
            continue;
        target.terms.push_back({term.start, term.name, term.end});
        ++added;
    }
    return added;
}

int MergeTests(classtype& target, const classtype& source, AppContext& context)
{
    int added = 0;
    for (int e = 1; e <= source.ExamCount(); ++e) {
        const QString& name = source.exams[size_t(e - 1)].name;
        bool have = false;
        for (const ExamType& mine : target.exams)
            have = have || mine.name == name;
        // A new test adds one score cell per student, so the count after the add is checked: 30
        // students and 9 tests give 10 × 30 = 300 cells against kScoreCells.
        if (have || target.ExamCount() >= ClassLimits::kExams ||
            qint64(target.ExamCount() + 1) * target.StudentCount() > ClassLimits::kScoreCells)
            continue;
        // The test is created with empty texts and zeros, then named. Exam field values are copied
        // only for exam fields the target already has, and source scores are not copied.
        AddExam(target, context, QString(), QString(), 0, 0);
        const int mine = target.ExamCount();
        target.exams[size_t(mine - 1)].name = name;
        for (const QString& field : source.examFieldNames)
            if (target.ExamFieldIndex(field) >= 1)
                target.SetExamFieldValue(mine, field, source.ExamFieldValue(e, field));
        ++added;
    }
    return added;
}

int MergeGeneralNotes(classtype& target, const classtype& source)
{
    const QStringList standard = StandardGeneralNotes();
    int added = 0;
    for (const QString& note : source.generalNotes) {
        if (standard.contains(note) || target.generalNotes.contains(note) ||
            target.generalNotes.size() >= ClassLimits::kGeneralNotes)
            continue;
        target.AddGeneralNote(note);
        ++added;
    }
    return added;
}

} // namespace

bool ImportStudent(classtype& target, const classtype& source, int student, AppContext& context,
                   const DuplicateQuestion& ask)
{
    const studenttype* from = source.StudentAt(student);
    if (!from)
        return false;
    // The match is the last target student whose first field equals the source student's first
    // value. A source student with no fields never matches and is added as new.
    int match = 0;
    if (!from->fields.isEmpty()) {
        const QString& name = from->fields.front();
        for (int n = 1; n <= target.StudentCount(); ++n)
            if (target.StudentAt(n)->Field(1) == name)
                match = n;
    }
    int answer = 3;
    if (match) {
        // Without a callback a match is skipped. Any answer but 2 or 3 also skips, and it does so
        // before the target is touched.
        answer = ask ? ask(from->fields.front()) : 1;
        if (answer != 2 && answer != 3)
            return false;
    }
    // Field names are added before the student limit below is checked. A name past kStudentFields
    // is not added, and its value is then dropped by the copy loop.
    for (const QString& field : source.fieldNames)
        if (target.FieldIndex(field) < 1 && target.FieldCount() < ClassLimits::kStudentFields)
            target.AddStudentField(field);
    int destination = match;
    if (answer == 3) {
        if (target.StudentCount() >= ClassLimits::kStudents)
            return false;
        AddStudent(target, context);
        destination = target.StudentCount();
    }
    studenttype* to = target.StudentAt(destination);
    // Values pair with source.fieldNames by position and land on the target field of the same
    // name. Only fields are written, so with answer 2 the rest of the matched student stays as it
    // was.
    for (int i = 0; i < from->fields.size() && i < source.FieldCount(); ++i) {
        const int field = target.FieldIndex(source.fieldNames[i]);
        if (field >= 1)
            to->SetField(field, from->fields[i]);
    }
    target.MarkModified();
    return true;
}

int MergeClassData(classtype& target, const classtype& source, MergeKind kind, AppContext& context,
                   const DuplicateQuestion& ask)
{
    switch (kind) {
    case MergeKind::Students: {
        int added = 0;
        for (int n = 1; n <= source.StudentCount(); ++n)
            added += ImportStudent(target, source, n, context, ask) ? 1 : 0;
        return added;
    }
    case MergeKind::Categories:
        return MergeCategories(target, source);
    case MergeKind::Terms:
        return MergeTerms(target, source);
    case MergeKind::Tests:
        return MergeTests(target, source, context);
    case MergeKind::GeneralNotes:
        return MergeGeneralNotes(target, source);
    }
    return 0;
}
