/*
 * Methods of the class document that keep its parallel lists in step: each student's field cells
 * follow fieldNames, each student's per-exam lists and the class's exam lists follow exams, and
 * the seats in the seating charts follow the students' positions. Positions are 1-based, and a
 * call whose position is out of range does nothing. Exams refer to their category by name and to
 * their term by start date, so renaming or deleting one of those means walking every exam and
 * comparing its value. Some edits call MarkModified themselves, and the rest leave it to the
 * caller.
 */
#include "gradebook/classtype.h"

#include "core/textutil.h"

#include <QSet>
#include <algorithm>
#include <unordered_map>

namespace {

template <typename T> void EraseAt(std::vector<T>& list, int index0)
{
    // An index past the end is ignored, so a student whose per-exam lists are shorter than the
    // exam count is left as it is.
    if (index0 >= 0 && size_t(index0) < list.size())
        list.erase(list.begin() + index0);
}

void EraseAt(QStringList& list, int index0)
{
    if (index0 >= 0 && index0 < list.size())
        list.removeAt(index0);
}

int TeamNumber(const QString& value)
{
    return ToIntLoose(value);
}

} // namespace

QStringList RequiredExamFields()
{
    return {kExamCategory,    kExamTerm, kExamWeight,   kExamMaxPoints,
            kExamGradeMethod, kExamDate, kExamTestStyle};
}

QStringList StandardTestStyles()
{
    return {QStringLiteral("Normal"), QStringLiteral("Check Mark"), QStringLiteral("Fixed"),
            QStringLiteral("Attendance"), QStringLiteral("Extra Credit")};
}

QDate ParseClassDate(const QString& text)
{
    const QString t = text.trimmed();
    // Zero-padded month and day are tried first and unpadded ones next; text that fits neither
    // gives an invalid date.
    QDate d = QDate::fromString(t, QStringLiteral("MM-dd-yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("M-d-yyyy"));
    return d;
}

studenttype* classtype::StudentAt(int n)
{
    return n >= 1 && n <= StudentCount() ? &students[size_t(n - 1)] : nullptr;
}

const studenttype* classtype::StudentAt(int n) const
{
    return n >= 1 && n <= StudentCount() ? &students[size_t(n - 1)] : nullptr;
}

int classtype::FieldIndex(const QString& name) const
{
    // With duplicate field names, the last one wins; a missing name gives -1.
    const qsizetype i = fieldNames.lastIndexOf(name);
    return i < 0 ? -1 : int(i) + 1;
}

int classtype::ExamIndex(const QString& name) const
{
    // The match ignores case, and a missing exam gives 0 where the other lookups give -1.
    for (int e = 1; e <= ExamCount(); ++e)
        if (exams[size_t(e - 1)].name.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return 0;
}

int classtype::CategoryIndex(const QString& name) const
{
    // The search runs from the end, so the last category with the name is found.
    for (int k = CategoryCount(); k >= 1; --k)
        if (categories[size_t(k - 1)].name == name)
            return k;
    return -1;
}

int classtype::ExamFieldIndex(const QString& name) const
{
    const qsizetype i = examFieldNames.indexOf(name);
    return i < 0 ? -1 : int(i) + 1;
}

QString classtype::ExamFieldValue(int exam, const QString& field) const
{
    const int f = ExamFieldIndex(field);
    if (f < 1 || exam < 1 || exam > ExamCount())
        return QString();
    const QStringList& values = exams[size_t(exam - 1)].values;
    // A values list shorter than the field index reads as empty.
    return f <= values.size() ? values[f - 1] : QString();
}

void classtype::SetExamFieldValue(int exam, const QString& field, const QString& value)
{
    const int f = ExamFieldIndex(field);
    if (f < 1 || exam < 1 || exam > ExamCount())
        return;
    QStringList& values = exams[size_t(exam - 1)].values;
    // The list is padded with empty values up to the field, so a write never falls off the end.
    while (values.size() < f)
        values.append(QString());
    values[f - 1] = value;
}

void classtype::DeleteStudent(int n)
{
    if (n < 1 || n > StudentCount())
        return;
    students.erase(students.begin() + (n - 1));
    for (SChartType& chart : charts)
        for (Seats& seat : chart.seats)
            for (int& place : seat.students) {
                // Seats that held the deleted student become empty (0), and later students shift
                // down: deleting 3 turns 3 into 0 and 5 into 4.
                if (place == n)
                    place = 0;
                else if (place > n)
                    --place;
            }
}

void classtype::DeleteExam(int exam)
{
    if (exam < 1 || exam > ExamCount())
        return;
    const int i = exam - 1;
    exams.erase(exams.begin() + i);
    for (studenttype& s : students) {
        // The same index leaves every per-exam list, so the remaining exams keep their columns in
        // line.
        EraseAt(s.scores, i);
        EraseAt(s.workingScores, i);
        EraseAt(s.examWeights, i);
        EraseAt(s.examRanks, i);
        EraseAt(s.examPercentiles, i);
        EraseAt(s.examGroups, i);
    }
    EraseAt(examWeights, i);
    EraseAt(examCategoryPositions, i);
}

void classtype::AddStudentField(const QString& name)
{
    const int before = FieldCount();
    fieldNames.append(TrimTrailingSpaces(name));
    for (studenttype& s : students) {
        // Short rows are padded to the old field count first, so the new cell lands at the new
        // field's position and any extra cells move after it.
        while (s.fields.size() < before)
            s.fields.append(QString());
        s.fields.insert(before, QString());
    }
}

void classtype::EnsureGeneralNotesField()
{
    // Nothing happens when the notes field already exists or fewer than four fields exist.
    if (FieldIndex(kGeneralNotesField) >= 1 || FieldCount() < 4)
        return;
    if (FieldCount() == 4) {
        AddStudentField(kGeneralNotesField);
        return;
    }
    // The notes field becomes field 5, and each row gets an empty cell at that index, which moves
    // the later fields one place right.
    fieldNames.insert(4, kGeneralNotesField);
    for (studenttype& s : students) {
        while (s.fields.size() < 4)
            s.fields.append(QString());
        s.fields.insert(4, QString());
    }
}

void classtype::AddNote(int student, const QString& text)
{
    if (studenttype* s = StudentAt(student)) {
        s->notes.append(text);
        MarkModified();
    }
}

void classtype::DeleteNote(int student, int k)
{
    studenttype* s = StudentAt(student);
    if (!s || k < 1 || k > s->NoteCount())
        return;
    s->notes.removeAt(k - 1);
    MarkModified();
}

void classtype::AddGeneralNote(const QString& text)
{
    generalNotes.append(text);
    MarkModified();
}

void classtype::DeleteGeneralNote(int k)
{
    if (k < 1 || k > generalNotes.size())
        return;
    const int field = FieldIndex(kGeneralNotesField);
    if (field >= 1) {
        for (studenttype& s : students) {
            const QString value = s.Field(field);
            if (value.isEmpty())
                continue;
            QStringList kept;
            int read = 0;
            // The notes field holds comma-separated note numbers: deleting note 3 turns "1,3,5"
            // into "1,4"; blank parts are skipped, and parts after the first kGeneralNoteNumbers
            // are dropped.
            for (const QString& part : value.split(QLatin1Char(','))) {
                if (read >= ClassLimits::kGeneralNoteNumbers)
                    break;
                if (part.trimmed().isEmpty())
                    continue;
                ++read;
                const int number = ToIntLoose(part);
                if (number < k)
                    kept << QString::number(number);
                else if (number > k)
                    kept << QString::number(number - 1);
            }
            s.SetField(field, kept.join(QLatin1Char(',')));
        }
    }
    generalNotes.removeAt(k - 1);
    MarkModified();
}

void classtype::RenameCategory(int k, const QString& name)
{
    if (k < 1 || k > CategoryCount())
        return;
    const QString old = categories[size_t(k - 1)].name;
    categories[size_t(k - 1)].name = name;
    // Exams name their category by name, so each exam that held the old name is given the new one.
    for (int e = 1; e <= ExamCount(); ++e)
        if (ExamFieldValue(e, kExamCategory) == old)
            SetExamFieldValue(e, kExamCategory, name);
    MarkModified();
}

void classtype::DeleteTermExams(int k)
{
    if (k < 1 || k > TermCount())
        return;
    const QString start = terms[size_t(k - 1)].start;
    // Going backwards means a deletion never moves an exam that is still to be checked; the term
    // itself is kept.
    for (int e = ExamCount(); e >= 1; --e)
        if (ExamFieldValue(e, kExamTerm) == start)
            DeleteExam(e);
    MarkModified();
}

int classtype::ExamsInTerm(int k) const
{
    if (k < 1 || k > TermCount())
        return 0;
    const QString& start = terms[size_t(k - 1)].start;
    int count = 0;
    for (int e = 1; e <= ExamCount(); ++e)
        if (ExamFieldValue(e, kExamTerm) == start)
            ++count;
    return count;
}

int classtype::NthExamOfTerm(int k, int m) const
{
    if (k < 1 || k > TermCount())
        return 1;
    const QString& start = terms[size_t(k - 1)].start;
    int seen = 0;
    for (int e = 1; e <= ExamCount(); ++e)
        if (ExamFieldValue(e, kExamTerm) == start && ++seen == m)
            return e;
    return 1;
}

void classtype::FillBlankNames()
{
    const QString base = QStringLiteral("Student Name");
    QSet<QString> names;
    for (const studenttype& s : students)
        names.insert(s.Field(1));
    int next = 1; // numbers below it are known to be taken
    for (studenttype& s : students) {
        if (!TrimTrailingSpaces(s.Field(1)).isEmpty())
            continue;
        QString candidate = base;
        if (names.contains(candidate)) {
            // next only grows, because names are only ever added: with "Student Name" and "Student
            // Name1" taken, a blank name gets "Student Name2".
            while (names.contains(base + QString::number(next)))
                ++next;
            candidate = base + QString::number(next);
        }
        names.insert(candidate);
        s.SetField(1, candidate);
    }
}

QString classtype::NextTeamProjectName() const
{
    // The first "Team Project n" that is not a field name is returned, trying n from 1 to 9999.
    for (int n = 1; n <= 9999; ++n) {
        const QString name = QStringLiteral("Team Project ") + QString::number(n);
        if (FieldIndex(name) < 0)
            return name;
    }
    return QStringLiteral("Team Project ") + QString::number(10000);
}

bool classtype::IsTeamProject(const QString& name) const
{
    return teamProjects.contains(name);
}

double classtype::TeamScore(int exam, const QString& project, int team) const
{
    const int field = FieldIndex(project);
    if (field < 1)
        return -1;
    for (const studenttype& s : students)
        if (TeamNumber(s.Field(field)) == team)
            return ToFloatLoose(s.Score(exam));
    return -1;
}

void classtype::SetTeamScore(int exam, const QString& project, double score, int team)
{
    const int field = FieldIndex(project);
    if (field < 1 || exam < 1 || exam > ExamCount())
        return;
    const QString text = FloatToText2(score);
    for (studenttype& s : students)
        if (TeamNumber(s.Field(field)) == team)
            s.SetScore(exam, text);
    MarkModified();
}

int classtype::MaxTeamNumber(const QString& project) const
{
    const int field = FieldIndex(project);
    int best = 0;
    if (field < 1)
        return 0;
    for (const studenttype& s : students)
        best = std::max(best, TeamNumber(s.Field(field)));
    return best;
}

int classtype::LargestTeamSize(const QString& project) const
{
    const int field = FieldIndex(project);
    if (field < 1)
        return 0;
    const int top = MaxTeamNumber(project);
    std::unordered_map<int, int> sizes;
    int largest = 0;
    for (const studenttype& s : students) {
        const int team = TeamNumber(s.Field(field));
        // Only teams 1..top are counted, so students with team 0 or a negative number count toward
        // no team.
        if (team >= 1 && team <= top)
            largest = std::max(largest, ++sizes[team]);
    }
    return largest;
}

void classtype::RecomputeHighestTeam()
{
    highestTeam = 0;
    for (const QString& project : teamProjects)
        highestTeam = std::max(highestTeam, MaxTeamNumber(project));
}

void classtype::AlignAttendanceStart()
{
    QDate earliest;
    QString earliestText;
    // The earliest start that parses is chosen; blank and unreadable starts are skipped.
    for (const TermType& term : terms) {
        if (term.start.isEmpty())
            continue;
        const QDate d = ParseClassDate(term.start);
        if (d.isValid() && (!earliest.isValid() || d < earliest)) {
            earliest = d;
            earliestText = term.start;
        }
    }
    if (!earliest.isValid())
        return;
    const QDate current = ParseClassDate(attendanceStart);
    if (current == earliest)
        return;
    attendanceStart = earliestText;
    // An attendance start that does not parse is only replaced, because there is no offset to
    // shift the days by.
    if (!current.isValid())
        return;
    // Far-apart dates shift by at most the longest day list a class keeps.
    const qint64 shift = current.daysTo(earliest);
    const qint64 n = std::min<qint64>(shift < 0 ? -shift : shift, ClassLimits::kDays);
    // The day lists start at attendanceStart: if the new start is 3 days later, the first 3 days
    // are dropped; if it is 3 days earlier, 3 blank days are added in front and the lists are cut
    // back to kDays.
    if (shift > 0) {
        const size_t cut = size_t(std::min<qint64>(n, qint64(dayMarkers.size())));
        dayMarkers.erase(dayMarkers.begin(), dayMarkers.begin() + qint64(cut));
        for (studenttype& s : students) {
            const size_t own = size_t(std::min<qint64>(n, qint64(s.attendance.size())));
            s.attendance.erase(s.attendance.begin(), s.attendance.begin() + qint64(own));
        }
    } else {
        const size_t limit = size_t(ClassLimits::kDays);
        dayMarkers.insert(dayMarkers.begin(), size_t(n), quint8(0));
        if (dayMarkers.size() > limit)
            dayMarkers.resize(limit);
        for (studenttype& s : students) {
            s.attendance.insert(s.attendance.begin(), size_t(n), quint8(0));
            if (s.attendance.size() > limit)
                s.attendance.resize(limit);
        }
    }
}

void classtype::ApplyStudentOrder(const std::vector<int>& order)
{
    const int count = StudentCount();
    if (int(order.size()) != count)
        return;
    // newPosition maps each old position to its new one; a zero left in it means that position has
    // not been seen yet.
    std::vector<int> newPosition(size_t(count) + 1, 0);
    std::vector<studenttype> reordered;
    reordered.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int old = order[size_t(i)];
        // The order is checked in full before anything is moved, so a duplicate or out-of-range
        // entry leaves the class as it was.
        if (old < 1 || old > count || newPosition[size_t(old)] != 0)
            return; // not a permutation
        newPosition[size_t(old)] = i + 1;
    }
    for (int old : order)
        reordered.push_back(std::move(students[size_t(old - 1)]));
    students = std::move(reordered);
    // Seats follow their students: with order {3,1,2}, a seat that held student 1 now holds 2.
    for (SChartType& chart : charts)
        for (Seats& seat : chart.seats)
            for (int& place : seat.students)
                if (place >= 1 && place <= count)
                    place = newPosition[size_t(place)];
}
