/*
 * Document edits that need the user, the clock or a random source: adding students and exams,
 * deleting student fields, moving term starts, sorting students, and issuing student IDs and web
 * passwords. Each edit changes the class through its accessors, then calls MarkModified, and some
 * also call RecomputeClass so computed grades follow the change. Terms and categories are matched
 * to exams by their start date or name, so renaming either rewrites every exam that held the old
 * value. Password issuing gathers the passwords already set in the class and draws again until a
 * new one is unused.
 */
#include "gradebook/classoperations.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradecomputation.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <climits>

namespace {

// Letters that read alike ("0" and "O", "I", "l" and "1") are never handed out.
bool Confusable(QChar c)
{
    return QStringLiteral("0ILOilo").contains(c);
}

QChar PasswordCharacter()
{
    static const QString choices = QStringLiteral("abcdefghijklmnopqrstuvwxyz"
                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "0123456789"
                                                  "**********");
    // Passwords guard students' results on the web: they come from the
    // system's cryptographic source, never from the program's own.
    QRandomGenerator* random = QRandomGenerator::system();
    // A confusable draw is thrown away and another is taken, so each character comes only from the
    // allowed choices.
    for (;;) {
        const QChar c = choices.at(int(random->bounded(quint32(choices.size()))));
        if (!Confusable(c))
            return c;
    }
}

QString MakePassword(QChar kind, int classId)
{
    // The tail is 6 or 7 characters, each with even odds.
    const int length = QRandomGenerator::system()->bounded(2) == 0 ? 6 : 7;
    QString tail;
    for (int i = 0; i < length; ++i)
        tail += PasswordCharacter();
    // The result is the kind letter, the class ID, 'I' and the tail, upper-cased: kind 'S' and
    // class 42 give "S42I" and then 6 or 7 characters; PasswordBelongsToClass reads the ID back
    // from this layout.
    return (QString(kind) + QString::number(classId) + QLatin1Char('I') + tail).toUpper();
}

QString SortKey(const classtype& doc, const studenttype& s, int method, AppContext& context)
{
    const int k = doc.FieldCount();
    // Methods 0..k-1 map to the 1-based field method + 1, so method 0 sorts by field 1.
    if (method >= 0 && method < k)
        return s.Field(method + 1);
    const QString name = s.Field(1);
    if (method == k) {
        // The first name is the text before the first blank: "Ann Marie Lee" gives "Ann", and a
        // name without a blank is used whole.
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        return blank < 0 ? name : name.left(blank);
    }
    if (method == k + 1)
        return name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1);
    // A shuffle: random keys of 2 to 11 letters "B" .. "Y".
    const int length = 2 + context.Random(10);
    QString key;
    for (int i = 0; i < length; ++i)
        key += QChar(ushort('B' + context.Random(24)));
    return key;
}

} // namespace

void AddStudent(classtype& doc, AppContext& context)
{
    studenttype s;
    // The new row gets one entry per field, exam and day, so its lists are as long as the class's
    // own.
    s.fields = QStringList(doc.FieldCount(), QString());
    s.scores = QStringList(doc.ExamCount(), QString());
    s.attendance.assign(size_t(doc.DayCount()), 0);
    doc.students.push_back(std::move(s));
    // StudentCount is now the new student's 1-based position, so only that student gets an ID and
    // passwords.
    MakeWebPasswords(doc, doc.StudentCount());
    doc.MarkModified();
    RecomputeClass(doc, context);
}

void AddExam(classtype& doc, AppContext& context, const QString& name, const QString& category, int style,
             double points)
{
    const int previous = doc.ExamCount();
    ExamType exam;
    exam.name = name;
    exam.values = QStringList(doc.ExamFieldCount(), QString());
    doc.exams.push_back(std::move(exam));
    const int e = doc.ExamCount();

    doc.SetExamFieldValue(e, kExamMaxPoints, FloatToText2(points));
    // The category is taken from the previous last exam, then from the last category; the caller's
    // category replaces it only when an exam already existed, so the first exam never takes it.
    QString cat = previous > 0 ? doc.ExamFieldValue(previous, kExamCategory) : QString();
    if (cat.isEmpty() && !doc.categories.empty())
        cat = doc.categories.back().name;
    if (!category.isEmpty() && previous > 0)
        cat = category;
    doc.SetExamFieldValue(e, kExamCategory, cat);
    // The term is taken from the previous last exam, or from the last term's start date, because
    // exams name their term by its start date.
    QString term = previous > 0 ? doc.ExamFieldValue(previous, kExamTerm) : QString();
    if (term.isEmpty() && !doc.terms.empty())
        term = doc.terms.back().start;
    doc.SetExamFieldValue(e, kExamTerm, term);
    doc.SetExamFieldValue(e, kExamDate, TodayStamp(context));
    static const char* const styles[] = {"Normal", "Fixed", "Check Mark", "Attendance", "Extra Credit"};
    // A style outside 0..4 leaves the style value empty.
    doc.SetExamFieldValue(e, kExamTestStyle,
                          style >= 0 && style <= 4 ? QLatin1String(styles[style]) : QString());

    for (studenttype& s : doc.students)
        s.SetScore(e, QString());
    doc.MarkModified();
    RecomputeClass(doc, context);
}

bool DeleteStudentField(classtype& doc, AppContext& context, const QString& name)
{
    Prompter& prompter = context.GetPrompter();
    // The five default field names are refused whatever the class has named them.
    for (int i = 1; i <= 5; ++i)
        if (name == DefaultStudentFieldName(i)) {
            prompter.Inform(QStringLiteral("Sorry, this is a required field and may not be deleted."));
            return false;
        }
    // indexOf finds the first field with this name, and that field's column is removed from every
    // row.
    const qsizetype index = doc.fieldNames.indexOf(name);
    if (index < 0) {
        prompter.Inform(name + QStringLiteral(" could not be deleted."));
        return false;
    }
    doc.fieldNames.removeAt(index);
    for (studenttype& s : doc.students) {
        if (index < s.fields.size())
            s.fields.removeAt(index);
        // Rows shorter than the column index keep their cells, and each row is then sized to the
        // new field count.
        s.fields.resize(doc.FieldCount());
    }
    doc.MarkModified();
    prompter.Inform(name + QStringLiteral(" has been deleted."));
    return true;
}

bool ChangeTermStart(classtype& doc, AppContext& context, int k, const QString& date)
{
    if (k < 1 || k > doc.TermCount())
        return false;
    // Every term is checked, term k included, so giving term k the date it already has is refused
    // as well.
    for (const TermType& term : doc.terms)
        if (term.start == date) {
            context.GetPrompter().Inform(QStringLiteral("You already have a term starting on this date."));
            return false;
        }
    const QString old = doc.terms[size_t(k - 1)].start;
    doc.terms[size_t(k - 1)].start = date;
    // Exams still holding the old start date are moved to the new one, so they stay in term k.
    for (int e = 1; e <= doc.ExamCount(); ++e)
        if (doc.ExamFieldValue(e, kExamTerm) == old)
            doc.SetExamFieldValue(e, kExamTerm, date);
    doc.MarkModified();
    return true;
}

QString NewTermStartDate(const classtype& doc, AppContext& context)
{
    if (doc.terms.empty())
        return QString();
    QSet<QString> starts;
    for (const TermType& term : doc.terms)
        starts.insert(term.start);
    QDate day = context.Today();
    // The loop ends because the set is finite: if today and tomorrow are taken, the day after is
    // returned.
    while (starts.contains(FormatStoredDate(day)))
        day = day.addDays(1);
    return FormatStoredDate(day);
}

std::vector<int> SortedOrder(const classtype& doc, AppContext& context, int method)
{
    const int count = doc.StudentCount();
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i + 1;
    const int k = doc.FieldCount();
    // With fewer than two students or a method outside 0..k+2, the identity order 1..count is
    // returned.
    if (count < 2 || method < 0 || method > k + 2)
        return order;
    std::vector<QString> keys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keys[size_t(i)] = SortKey(doc, doc.students[size_t(i)], method, context).toUpper();
    // Equal keys keep their order, as the stable exchange sort always did.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a - 1)] < keys[size_t(b - 1)]; });
    return order;
}

void SortStudents(classtype& doc, AppContext& context)
{
    // The order is a permutation of 1..count, so ApplyStudentOrder accepts it and moves the
    // seating charts' places along with the students.
    const std::vector<int> order = SortedOrder(doc, context, doc.sortMethod);
    doc.ApplyStudentOrder(order);
}

void MakeWebPasswords(classtype& doc, int student)
{
    if (student == 0)
        MakeWebPasswords(doc, 1, doc.StudentCount());
    else
        MakeWebPasswords(doc, student, student);
}

void MakeWebPasswords(classtype& doc, int first, int last)
{
    // IDs and passwords carry the class ID: a class without one (read from a
    // file that has none) gets them when it is saved and given its ID.
    if (doc.classId < 0)
        return;
    // State 2 marks a password that is set, and those passwords are gathered so a new one never
    // repeats another student's or parent's in this class.
    QSet<QString> made;
    for (const studenttype& s : doc.students) {
        if (s.studentPasswordState == 2)
            made.insert(s.studentPassword);
        if (s.parentPasswordState == 2)
            made.insert(s.parentPassword);
    }
    auto fresh = [&](QChar kind) {
        QString password;
        do
            password = MakePassword(kind, doc.classId);
        while (made.contains(password));
        made.insert(password);
        return password;
    };
    // The range is clamped to 1..StudentCount, so 0 or a last past the end is safe to pass.
    for (int n = std::max(first, 1); n <= std::min(last, doc.StudentCount()); ++n) {
        studenttype& s = doc.students[size_t(n - 1)];
        // Only students without an ID get one: class 42 with lastStudentNumber 7 gives "42I8", and
        // the counter stops rising at INT_MAX instead of overflowing.
        if (s.studentId.isEmpty()) {
            if (doc.lastStudentNumber < INT_MAX)
                ++doc.lastStudentNumber;
            s.studentId =
                QString::number(doc.classId) + QLatin1Char('I') + QString::number(doc.lastStudentNumber);
        }
        // Passwords already set are kept; only missing ones are drawn.
        if (s.studentPasswordState != 2) {
            s.studentPassword = fresh(QLatin1Char('S'));
            s.studentPasswordState = 2;
        }
        if (s.parentPasswordState != 2) {
            s.parentPassword = fresh(QLatin1Char('P'));
            s.parentPasswordState = 2;
        }
    }
    // The class is marked modified whenever it has an ID, even if no student changed.
    doc.MarkModified();
}

bool AnyStudentLacksPassword(const classtype& doc)
{
    return std::any_of(doc.students.begin(), doc.students.end(),
                       [](const studenttype& s) { return s.studentPasswordState != 2; });
}

bool AnyStudentLacksParentPassword(const classtype& doc)
{
    return std::any_of(doc.students.begin(), doc.students.end(),
                       [](const studenttype& s) { return s.parentPasswordState != 2; });
}

bool AnyUnpasswordedStudentHasEmail(const classtype& doc)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const int field = doc.FieldIndex(QStringLiteral("Student Email Address"));
    // Without a "Student Email Address" field, FieldIndex gives -1 and no student can match.
    if (field < 1)
        return false;
    return std::any_of(doc.students.begin(), doc.students.end(), [&](const studenttype& s) {
        return s.studentPasswordState != 2 && address.match(s.Field(field).trimmed()).hasMatch();
    });
}

bool PasswordBelongsToClass(const classtype& doc, const QString& password)
{
    // The kind letter is dropped and the class ID is the text before the first 'I': "s42iabc"
    // becomes "42IABC" and gives 42.
    const QString upper = password.toUpper().mid(1);
    const qsizetype i = upper.indexOf(QLatin1Char('I'));
    const int id = ToIntLoose(i < 0 ? upper : upper.left(i));
    // Requiring id >= 1 keeps a class without an ID (classId below 0) from ever matching.
    return id >= 1 && id == doc.classId;
}
