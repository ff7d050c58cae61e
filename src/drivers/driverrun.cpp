/*
 * Runs a driver's item list over a class, either importing a text file into the class or exporting
 * the class to text. A Run walks the items by index. Loop and End Loop repeat a stretch, Next
 * Student and Next Test move between records, and every other item is a field. On export, a
 * field's key tag is evaluated for the current student and test, and the formatted text goes to
 * one buffer that is written to disk only when the walk succeeds. On import, fields are read
 * through DriverInput. The first student or test tag of each record picks or creates that record,
 * and values go back through the tag evaluator. A step budget, an output cap and per-loop progress
 * marks stop a driver that would not end.
 */
#include "drivers/driverrun.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/safefile.h"
#include "core/textcodec.h"
#include "core/textutil.h"
#include "drivers/driverinput.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "reports/fieldtags.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace {

using namespace DriverItems;

const QString kStudentTag = QStringLiteral("<STUDF:");
const QString kExamTag = QStringLiteral("<EXAMF:");
constexpr qsizetype kMaxOutput = qsizetype(256) << 20;

// Strips the prefix and the closing '>': "<STUDF:Last>" has 12 characters, so mid(7, 12 - 7 - 1)
// gives "Last".
QString TagName(const QString& tag, const QString& prefix)
{
    return tag.mid(prefix.size(), tag.size() - prefix.size() - 1);
}

bool IsStudentFieldTag(const QString& tag)
{
    return tag.startsWith(kStudentTag) && tag.endsWith(QLatin1Char('>'));
}

bool IsExamFieldTag(const QString& tag)
{
    return tag.startsWith(kExamTag) && tag.endsWith(QLatin1Char('>'));
}

TagContext RecordContext(int student, int exam)
{
    TagContext context;
    context.mode = TagMode::StudentRow;
    context.student = student;
    context.exam = exam;
    return context;
}

// EndsRecord passes over these items when it looks ahead for the end of a record.
bool IsMisc(const QString& item)
{
    return item.startsWith(QLatin1String("Misc:")) && item != kIgnoreField;
}

// Where the walk stands; two equal marks around a loop pass mean the pass
// read nothing and moved to no other record.
struct Mark
{
    // Export reads no input, so there consumed stays 0, and only record positions and counts tell
    // two passes apart.
    qint64 consumed;
    int student, exam, students, exams;
    bool operator==(const Mark&) const = default;
};

class Run
{
public:
    // The student count is taken before anything runs: only these students can be matched or
    // reused as blank rows.
    Run(const Driver& driver, classtype& doc, AppContext& context, DriverDirection direction)
        : m_items(driver.items), m_doc(doc), m_context(context), m_evaluator(doc, context),
          m_import(direction == DriverDirection::Import), m_studentsBefore(doc.StudentCount())
    {
    }

    DriverRunResult Import(const QString& path)
    {
        if (Status opened = m_input.Open(path); !opened) {
            m_result.status = opened;
            // A line number is given only when some lines were split; a file that could not be
            // read or was empty reports 0.
            m_result.line = m_input.LineCount() > 0 ? m_input.LineNumber() : 0;
            return m_result;
        }
        Walk();
        // The line reached also goes into the failure text, because the errors Walk raises do not
        // name a line.
        m_result.line = m_input.LineNumber();
        if (!m_result.Ok())
            m_result.status = Status::Failure(QStringLiteral("The import stopped at line %1: %2")
                                                  .arg(m_result.line)
                                                  .arg(m_result.status.Error()));
        return m_result;
    }

    DriverRunResult Export(const QString& path)
    {
        Walk();
        // A walk that failed or was stopped writes nothing to the target path.
        if (!m_result.Ok())
            return m_result;
        const Status written = SafeFile::WriteAtomically(path, TextCodec::EncodeDocument(m_out));
        if (!written)
            m_result.status = Status::Failure(QStringLiteral("Error trying to output to ") + path +
                                              QStringLiteral("\n") + written.Error());
        return m_result;
    }

private:
    void Walk();
    void Fail(const QString& why)
    {
        // Only the first failure is kept; later ones just stop the walk.
        if (m_result.Ok())
            m_result.status = Status::Failure(why);
        m_stop = true;
    }
    // Continues at the next "End Loop" with the loop done, or ends the run.
    void JumpToEndLoop();
    Mark Here() const
    {
        return {m_import ? m_input.Consumed() : 0, m_student, m_exam, m_doc.StudentCount(),
                m_doc.ExamCount()};
    }
    bool EndsRecord(size_t i) const;

    void ExportField(const FieldR& item, const QString& value, const QString& follow);
    void AllScores(const FieldR& item);
    void ImportField(const FieldR& item);
    void Store(const QString& tag, const QString& value);
    void SelectStudent(const QString& field, const QString& value);
    void SelectExam(const QString& field, const QString& value);
    // After an import field: the end of the file ends the run, a used-up
    // stretch of input its loop. False when the walk moved on.
    bool AfterImportField(const DriverInput::Field& field);

    const std::vector<FieldR>& m_items;
    classtype& m_doc;
    AppContext& m_context;
    TagEvaluator m_evaluator;
    bool m_import;
    DriverRunResult m_result;
    DriverInput m_input;
    QString m_out;

    // The walk starts at item 1, so item 0, the default item, is never run.
    size_t m_i = 1;
    bool m_stop = false;
    // Set when the current step has already placed m_i, so Walk does not advance it as well.
    bool m_jumped = false;
    int m_student = 1;
    int m_exam = 1;
    // Set by a jump that ended a loop. End Loop then passes on instead of repeating, and the next
    // Skip Line repetition only clears the flag.
    bool m_loopDone = false;
    // The next selecting tag starts a new record. Both flags are set at the start and at End Loop,
    // and on import one of them is set at Next Student or Next Test.
    bool m_newStudent = true;
    bool m_newExam = true;
    // The Mark of each Loop item, keyed by that item's index; End Loop compares the current Mark
    // against it after each pass.
    std::map<size_t, Mark> m_loopMarks;
    // Records this run has read into: a later record never lands on them,
    // so two lines with the same name stay two students.
    QSet<int> m_takenStudents, m_takenExams;
    // Student fields the current record has written: a second item for the
    // same field adds its value after a comma ("Last" then "First").
    QSet<QString> m_recordFields;
    // Students from before the run by the value of a selecting field, and
    // the blank ones, found once.
    int m_studentsBefore = 0;
    // For each selecting field, every value maps to the students from before the run that hold it,
    // in student order; a field's table is built on its first use.
    std::map<QString, QHash<QString, std::vector<int>>> m_studentIndex;
    std::vector<int> m_blanks;
    bool m_blanksKnown = false;
    // Where the search of m_blanks resumes; rows already passed were taken, so they are never
    // checked again.
    size_t m_nextBlank = 0;
};

// True when the next item that is not a Misc item is Next Student, Loop or End Loop, or when no
// item is left. For example, All Scores, then a Misc item, then Next Student ends the line after
// the last score.
bool Run::EndsRecord(size_t i) const
{
    for (size_t j = i + 1; j < m_items.size(); ++j) {
        const QString& item = m_items[j].item;
        if (item == kNextStudent || item == kEndLoop || item == kLoop)
            return true;
        if (!IsMisc(item))
            return false;
    }
    return true;
}

void Run::JumpToEndLoop()
{
    m_jumped = true;
    for (size_t j = m_i + 1; j < m_items.size(); ++j) {
        if (m_items[j].item == kEndLoop) {
            m_loopDone = true;
            m_i = j;
            return;
        }
    }
    // With no End Loop after this item, moving m_i past the last item ends the walk.
    m_i = m_items.size();
}

void Run::Walk()
{
    const qint64 lines = m_import ? m_input.LineCount() : 0;
    const qint64 records = qint64(m_doc.StudentCount() + 1) * (m_doc.ExamCount() + 1);
    // A backstop far above any real run: every loop pass makes progress, so
    // the walk ends long before it.
    const qint64 budget =
        std::min<qint64>(qint64(1) << 40, 16 * qint64(m_items.size() + 1) * (lines + records + 2) *
                                              (m_import ? 1 : qint64(m_doc.ExamCount() + 2)));
    // For example, an import with 10 items, 100 lines and 30 students with 5 tests has records =
    // 31 × 6 = 186 and budget = 16 × 11 × (100 + 186 + 2) = 50688 steps. An export also multiplies
    // by tests + 2.
    qint64 steps = 0;
    while (m_i < m_items.size() && !m_stop) {
        if (++steps > budget)
            return Fail(QStringLiteral("The driver did not come to an end and was stopped."));
        // The size is checked before each step, so the output can pass 256 MB by what one step
        // appends before the walk stops.
        if (!m_import && m_out.size() > kMaxOutput)
            return Fail(QStringLiteral("The export grew past 256 MB and was stopped."));
        const FieldR& item = m_items[m_i];
        const QString& name = item.item;
        m_jumped = false;
        if (name == kAllScores) {
            AllScores(item);
        } else if (name == kSelectExam) {
            QStringList names;
            for (const ExamType& exam : m_doc.exams)
                names << exam.name;
            const Prompter::FileChoice choice =
                m_context.GetPrompter().ChooseFile(QStringLiteral("Select Test"), names, false);
            // A cancelled choice or an index outside the tests leaves the current test as it was.
            if (choice.kind == Prompter::FileChoice::Kind::Chosen && choice.index >= 1 &&
                choice.index <= m_doc.ExamCount())
                m_exam = choice.index;
        } else if (name == kSkipLine) {
            for (int r = 0; r < std::clamp(item.linesToSkip, 0, DriverLimits::kLinesToSkip); ++r) {
                // After a loop ended by a jump, the first repetition only clears the flag. On
                // import, the empty line that ended the loop has already been read, so it is not
                // skipped a second time.
                if (m_loopDone)
                    m_loopDone = false;
                else if (m_import)
                    m_input.SkipLine();
                else
                    m_out += QStringLiteral("\r\n");
            }
        } else if (name == kLoop) {
            m_loopDone = false;
            m_loopMarks[m_i] = Here();
        } else if (name == kEndLoop) {
            // Every End Loop ends a record, whether or not the loop repeats.
            m_newStudent = m_newExam = true;
            m_recordFields.clear();
            m_input.EndRecord();
            if (!m_loopDone) {
                // Walks back to the nearest Loop item before this End Loop. With no Loop item
                // between item 1 and here, End Loop just passes on.
                size_t loop = m_i;
                while (loop > 1 && m_items[loop - 1].item != kLoop)
                    --loop;
                if (loop > 1) {
                    --loop;
                    const Mark now = Here();
                    auto mark = m_loopMarks.find(loop);
                    // A pass that left the Mark unchanged could repeat forever, so the loop is
                    // left, with a note for the result message.
                    if (mark != m_loopMarks.end() && mark->second == now) {
                        m_result.notes
                            << QStringLiteral("The loop from item %1 to item %2 read nothing and moved "
                                              "to no new student or test, so it was ended.")
                                   .arg(loop)
                                   .arg(m_i);
                    } else {
                        m_loopMarks[loop] = now;
                        // The walk resumes after the Loop item rather than at it, so the Mark just
                        // stored stays the one the next pass is compared with.
                        m_i = loop + 1;
                        continue;
                    }
                }
            }
        } else if (name == kNextStudent) {
            if (m_import) {
                m_newStudent = true;
                m_recordFields.clear();
                m_input.EndRecord();
            } else if (++m_student > m_doc.StudentCount()) {
                m_student = 1;
                JumpToEndLoop();
                continue;
            }
        } else if (name == kNextExam) {
            if (m_import) {
                m_newExam = true;
                m_input.EndRecord();
            } else if (++m_exam > m_doc.ExamCount()) {
                m_exam = 1;
                JumpToEndLoop();
                continue;
            }
        } else if (m_import) {
            ImportField(item);
        } else {
            const QString value = item.key.isEmpty()
                                      ? QString()
                                      : m_evaluator.Evaluate(RecordContext(m_student, m_exam), item.key);
            // A tag the class does not know comes back as written: nothing
            // to export.
            ExportField(item, value == item.key ? QString() : value,
                        item.useFollow ? CodedText(item.follow) : QString());
        }
        if (!m_jumped)
            ++m_i;
    }
}

void Run::ExportField(const FieldR& item, const QString& given, const QString& follow)
{
    QString value = given;
    // Fixed fields are cut or padded to exactly size characters: "Ann" with size 5 gets two fill
    // characters.
    if (item.fixedField) {
        const int size = std::clamp(item.size, 0, DriverLimits::kSize);
        value = value.left(size);
        value += QString(size - value.size(), CodedChar(item.fill));
    } else if (item.useMaxSize) {
        value = value.left(std::clamp(item.size, 0, DriverLimits::kSize));
    }
    if (item.useEnclose) {
        const QString enclose = CodedText(item.enclose);
        // An enclose character inside the value is doubled, as spreadsheets
        // read it back.
        if (!enclose.isEmpty())
            value.replace(enclose, enclose + enclose);
        m_out += enclose;
        m_out += value;
        m_out += enclose;
    } else {
        m_out += value;
    }
    // The follow text is added even after an empty value, so empty fields keep their separators.
    m_out += follow;
}

void Run::AllScores(const FieldR& item)
{
    const int exams = m_doc.ExamCount();
    // When the record ends after this item, the last score ends its line with CR LF instead of the
    // follow text.
    const bool endsLine = EndsRecord(m_i);
    const QString follow = item.useFollow ? CodedText(item.follow) : QString();
    if (!m_import) {
        const studenttype* s = m_doc.StudentAt(m_student);
        for (int k = 1; k <= exams; ++k)
            ExportField(item, s ? s->Score(k) : QString(),
                        k == exams && endsLine ? QStringLiteral("\r\n") : follow);
        // A class without tests still ends the line, so the record keeps a line of its own.
        if (exams == 0 && endsLine)
            m_out += QStringLiteral("\r\n");
        return;
    }
    FieldR last = item;
    // On import, the last score reads with a follow setting of its own, mirroring the CR LF that
    // export writes after it.
    if (endsLine) {
        last.useFollow = true;
        last.follow = QStringLiteral("#13#10");
    }
    for (int k = 1; k <= exams; ++k) {
        const DriverInput::Field field = m_input.Read(k == exams ? last : item);
        // No score is stored when the record selected no student or when the line ran out.
        if (studenttype* s = m_doc.StudentAt(m_student); s && !field.ranOut) {
            s->SetScore(k, field.value);
            m_doc.MarkModified();
        }
        if (!AfterImportField(field))
            return;
    }
}

bool Run::AfterImportField(const DriverInput::Field& field)
{
    // An empty line ends the stretch: the walk continues at the loop's End Loop.
    if (field.ranOut) {
        JumpToEndLoop();
        return false;
    }
    // Reading the last line to its end ends the whole run, without an error.
    if (m_input.AtEnd()) {
        m_stop = true;
        return false;
    }
    return true;
}

void Run::ImportField(const FieldR& item)
{
    const DriverInput::Field field = m_input.Read(item);
    // An item without a key reads its value and drops it, which passes over a column.
    if (!field.ranOut && !item.key.isEmpty())
        Store(item.key, field.value);
    AfterImportField(field);
}

void Run::Store(const QString& tag, const QString& given)
{
    if (m_stop)
        return;
    // Only the first selecting tag of a record picks the record, because SelectStudent and
    // SelectExam both clear both flags.
    if (m_newExam && IsExamFieldTag(tag)) {
        const QString field = TagName(tag, kExamTag);
        if (field == QLatin1String("Name") || m_doc.ExamFieldIndex(field) >= 1)
            return SelectExam(field, TrimTrailingSpaces(given));
    }
    if (m_newStudent && IsStudentFieldTag(tag)) {
        const QString field = TagName(tag, kStudentTag);
        if (field != QLatin1String("All Scores") && field != QLatin1String("Student Password") &&
            field != QLatin1String("Parent Password"))
            return SelectStudent(field, TrimTrailingSpaces(given));
    }
    QString value = given;
    if (IsStudentFieldTag(tag) && m_doc.StudentAt(m_student)) {
        const QString field = TagName(tag, kStudentTag);
        if (field != QLatin1String("Student Password") && field != QLatin1String("Parent Password") &&
            field != QLatin1String("All Scores")) {
            if (m_doc.FieldIndex(field) < 1) {
                if (m_doc.FieldCount() >= ClassLimits::kStudentFields)
                    return Fail(QStringLiteral("The class cannot take more student fields."));
                m_doc.AddStudentField(field);
            }
            const QString existing = m_doc.StudentAt(m_student)->Field(m_doc.FieldIndex(field));
            // A second item for the same field in one record is joined with ", ": "Smith" then
            // "Ann" gives "Smith, Ann".
            if (m_recordFields.contains(field) && !existing.isEmpty() && !value.isEmpty())
                value = existing + QStringLiteral(", ") + value;
            m_recordFields.insert(field);
        }
    }
    TagContext context = RecordContext(m_student, m_exam);
    // The value goes back through the tag evaluator in write-back mode, for the current student
    // and test.
    context.writeBack = value;
    m_evaluator.Evaluate(context, tag);
}

void Run::SelectStudent(const QString& field, const QString& value)
{
    m_newStudent = m_newExam = false;
    m_recordFields.clear();
    // A blank value (a blank record) selects nothing: its other values go
    // nowhere and no blank student is added.
    if (value.isEmpty()) {
        m_student = 0;
        return;
    }
    // A selecting field the class lacks is added, up to kStudentFields, so a file keyed on a new
    // column can still select students.
    if (m_doc.FieldIndex(field) < 1) {
        if (m_doc.FieldCount() >= ClassLimits::kStudentFields)
            return Fail(QStringLiteral("The class cannot take more student fields."));
        m_doc.AddStudentField(field);
    }
    const int f = m_doc.FieldIndex(field);
    int found = 0;
    // Only students from before the run can match: the run's own are taken.
    auto index = m_studentIndex.find(field);
    if (index == m_studentIndex.end()) {
        index = m_studentIndex.emplace(field, QHash<QString, std::vector<int>>()).first;
        for (int n = 1; n <= m_studentsBefore; ++n)
            index->second[m_doc.StudentAt(n)->Field(f)].push_back(n);
    }
    if (const auto hit = index->second.constFind(value); hit != index->second.cend()) {
        for (const int n : *hit) {
            if (!m_takenStudents.contains(n)) {
                found = n;
                break;
            }
        }
    }
    // A blank row (a new class always has one) is filled before rows are
    // added.
    int blank = 0;
    // Blank rows are students from before the run whose fields and scores all join to empty text.
    // They are found once and used in order, and filling one counts as an added student.
    if (!found) {
        if (!m_blanksKnown) {
            m_blanksKnown = true;
            for (int n = 1; n <= m_studentsBefore; ++n) {
                const studenttype& s = *m_doc.StudentAt(n);
                if (s.fields.join(QString()).isEmpty() && s.scores.join(QString()).isEmpty())
                    m_blanks.push_back(n);
            }
        }
        while (m_nextBlank < m_blanks.size() && !blank) {
            const int n = m_blanks[m_nextBlank++];
            if (!m_takenStudents.contains(n))
                blank = n;
        }
    }
    if (blank) {
        found = blank;
        m_doc.StudentAt(found)->SetField(f, value);
        ++m_result.studentsAdded;
    } else if (!found) {
        // The score cells are checked as they would be after the add: 200 students and 40 tests
        // compare 201 × 40 = 8040 with kScoreCells.
        if (m_doc.StudentCount() >= ClassLimits::kStudents ||
            qint64(m_doc.StudentCount() + 1) * m_doc.ExamCount() > ClassLimits::kScoreCells)
            return Fail(QStringLiteral("The class cannot take more students."));
        // IDs and web passwords are made for all new students at once when
        // the run ends: one by one, each would look through the whole class.
        studenttype student;
        // The new student gets one empty entry per field and per test and one zero per attendance
        // day, matching the class as it stands.
        student.fields = QStringList(m_doc.FieldCount(), QString());
        student.scores = QStringList(m_doc.ExamCount(), QString());
        student.attendance.assign(size_t(m_doc.DayCount()), 0);
        m_doc.students.push_back(std::move(student));
        m_doc.MarkModified();
        found = m_doc.StudentCount();
        m_doc.StudentAt(found)->SetField(f, value);
        ++m_result.studentsAdded;
    }
    // Marking the student taken keeps later rows off it, and the selecting field counts as written
    // for the join rule in Store.
    m_takenStudents.insert(found);
    m_student = found;
    m_recordFields.insert(field);
}

void Run::SelectExam(const QString& field, const QString& value)
{
    m_newStudent = m_newExam = false;
    m_recordFields.clear();
    if (value.isEmpty()) {
        m_exam = 0;
        return;
    }
    const bool byName = field == QLatin1String("Name");
    int found = 0;
    // A linear scan finds the first test not yet taken by this run whose name or field value
    // equals the text exactly.
    for (int k = 1; k <= m_doc.ExamCount() && !found; ++k) {
        const QString have = byName ? m_doc.exams[size_t(k - 1)].name : m_doc.ExamFieldValue(k, field);
        if (!m_takenExams.contains(k) && have == value)
            found = k;
    }
    if (!found) {
        // Three bounds apply to one more test: the test count, one score per student and one value
        // per exam field.
        if (m_doc.ExamCount() >= ClassLimits::kExams ||
            qint64(m_doc.ExamCount() + 1) * m_doc.StudentCount() > ClassLimits::kScoreCells ||
            qint64(m_doc.ExamCount() + 1) * m_doc.ExamFieldCount() > ClassLimits::kExamFieldValues)
            return Fail(QStringLiteral("The class cannot take more tests."));
        // A test matched by name is created with that name. One matched by another field is
        // created unnamed, and that field gets the value.
        AddExam(m_doc, m_context, byName ? value : QString(), QString(), 0, 0);
        found = m_doc.ExamCount();
        if (!byName)
            m_doc.SetExamFieldValue(found, field, value);
        ++m_result.examsAdded;
    }
    m_takenExams.insert(found);
    m_exam = found;
}

} // namespace

QString DriverRunResult::Message(DriverDirection direction) const
{
    if (!status)
        return status.Error();
    QString text = direction == DriverDirection::Import ? QStringLiteral("Done Importing")
                                                        : QStringLiteral("Done Exporting");
    for (const QString& note : notes)
        text += QStringLiteral("\n\n") + note;
    return text;
}

DriverRunResult RunDriver(const Driver& driver, classtype& doc, AppContext& context,
                          DriverDirection direction, const QString& path)
{
    // A fresh Run for each call, so no selection, loop mark or taken record carries over from one
    // run to the next.
    Run run(driver, doc, context, direction);
    return direction == DriverDirection::Import ? run.Import(path) : run.Export(path);
}

DriverRunResult ImportIntoClassFile(const Driver& driver, AppContext& context, const QString& classPath,
                                    const QString& dataPath)
{
    classtype doc;
    DriverRunResult result;
    if (Status loaded = LoadClass(doc, classPath, false, context); !loaded) {
        result.status = loaded;
        return result;
    }
    result = RunDriver(driver, doc, context, DriverDirection::Import, dataPath);
    // The class file is saved only after a successful import; a failed run leaves it unsaved.
    if (!result.Ok())
        return result;
    if (Status saved = SaveClass(doc, classPath, context); !saved)
        result.status = saved;
    return result;
}

DriverRunResult ExportClassFile(const Driver& driver, AppContext& context, const QString& classPath,
                                const QString& targetPath)
{
    classtype doc;
    if (Status loaded = LoadClass(doc, classPath, false, context); !loaded) {
        DriverRunResult result;
        result.status = loaded;
        return result;
    }
    // The loaded class is only read for the export and is never saved.
    return RunDriver(driver, doc, context, DriverDirection::Export, targetPath);
}
