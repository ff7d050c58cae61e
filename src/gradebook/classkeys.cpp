/*
 * Fixes the name, order and reader default of every key in a class file, and drives ClassKeyWriter
 * or ClassKeyReader through them with templates instantiated for each. VisitClass enters sections
 * in a fixed order: ClassH for the header and class settings, ClassHeaderFields for field names,
 * ClassH again for seating charts, then ClassHeaderFields for the student count and one STUD
 * section per student. Each list a reader builds is sized from a count clamped against a
 * ClassLimits constant and the reader's Room, so a damaged file cannot demand huge allocations or
 * long loops. The class's exam, day and field counts are passed into every student's visit,
 * because students store no counts of their own for scores or attendance.
 */
#include "gradebook/classkeys.h"

#include "gradebook/classdefaults.h"
#include "gradebook/classkeyio.h"
#include "gradebook/classtype.h"

#include <algorithm>

// One walk over every key of the class file serves both directions: IO is
// ClassKeyWriter (with a const class) or ClassKeyReader. Each key is named
// once, with the default a reader takes when it is missing; what only a
// reader does (sizing lists from counts, bounding them, fallbacks that
// depend on other keys) sits in `if constexpr (IO::kReading)`.

namespace {

using namespace ClassLimits;

const QString kClassH = QStringLiteral("ClassH");
const QString kHeaderFields = QStringLiteral("ClassHeaderFields");
// Student sections are this prefix plus a 1-based number: "STUD1", "STUD2", ...
const QString kStud = QStringLiteral("STUD");

// The value at a 0-based position: a writer asking past the end of a short
// list writes an empty value; a reader has sized the list first.
const QString& At(const QStringList& list, qsizetype i)
{
    // The empty value is static because it is returned by reference and must outlive the call.
    static const QString empty;
    return i < list.size() ? list[i] : empty;
}
QString& At(QStringList& list, qsizetype i)
{
    // The reader's overload indexes directly; the list must already be sized to cover i.
    return list[i];
}

QString Numbered(const char* prefix, int n, const char* suffix = "")
{
    // Numbered("NEFV", 3, "_") gives "NEFV3_".
    return QLatin1String(prefix) + QString::number(n) + QLatin1String(suffix);
}

// Section "ClassH", up to HDNOC: all a brief load reads of it.
template <class IO, class Doc> void VisitHeader(IO& io, Doc& doc, const ClassReadDefaults& d)
{
    io.Flag({u"SYNCHRO"}, doc.synchronised, false);
    io.Text({u"CLASSNAME"}, doc.className, QStringLiteral("Put Class Name Here"));
    io.Text({u"CLASSIDNAME"}, doc.courseId);
    io.Text({u"CLASSDESCR"}, doc.description);
    io.Text({u"FGRADMETH"}, doc.finalGradeMethod, d.firstScale);
    io.Text({u"AMOVE"}, doc.arrowMove, QStringLiteral("Down"));
    io.Flag({u"STEAM"}, doc.showTeamNames, true);
    // The stored value is overwritten after reading, but the writer still writes whatever the
    // class holds.
    if constexpr (IO::kReading)
        doc.showTeamNames = true; // team names are always shown
    io.Flag({u"POPUPL"}, doc.popupLesson, true);
    // StrictInt makes a non-numeric sort method fall back to -1 instead of the loose reading,
    // which would give 0.
    io.StrictInt({u"SMETHOD"}, doc.sortMethod, -1);
    io.Int({u"IDNOC"}, doc.classId, -1);
    io.Int({u"HDNOC"}, doc.lastStudentNumber, 0);
}

template <class IO, class Doc> void VisitExams(IO& io, Doc& doc)
{
    // Each exam name is key NE1, NE2, ..., next to the plain NE count in the same section.
    const int exams = io.Count({u"NE"}, doc.ExamCount(), 0, std::min<qint64>(kExams, io.Room()));
    if constexpr (IO::kReading)
        doc.exams.assign(size_t(exams), ExamType{});
    for (int e = 1; e <= exams; ++e)
        io.Text({u"NE", e}, doc.exams[size_t(e - 1)].name);

    // This is at least 1, so a class with no exams does not divide by zero.
    const qint64 perExam = std::max(exams, 1);
    const int fields =
        io.Count({u"NEF"}, doc.ExamFieldCount(), 0,
                 std::min<qint64>({kExamFields, kExamFieldValues / perExam, io.Room() / perExam + 1}));
    if constexpr (IO::kReading) {
        doc.examFieldNames = QStringList(fields, QString());
        for (ExamType& exam : doc.exams)
            exam.values = QStringList(fields, QString());
    }
    // Field-major: each field's name, then its value for every exam.
    for (int f = 1; f <= fields; ++f) {
        io.Text({u"NEF", f}, doc.examFieldNames[f - 1]);
        // Field 3's value for exam 12 is key "NEFV3_12": SplitKey takes only the trailing digits
        // as the index.
        const QString stem = Numbered("NEFV", f, "_");
        for (int e = 1; e <= exams; ++e)
            io.Text({stem, e}, At(doc.exams[size_t(e - 1)].values, f - 1));
    }
}

template <class IO, class List> void VisitNames(IO& io, const char16_t* stem, List& names, qint64 limit)
{
    // The stem alone holds the count and stem+i the names, as in NUMSSTAT=2, NUMSSTAT1, NUMSSTAT2.
    const int count = io.Count({stem}, int(names.size()), 0, std::min<qint64>(limit, io.Room()));
    if constexpr (IO::kReading)
        names = QStringList(count, QString());
    for (int i = 1; i <= count; ++i)
        io.Text({stem, i}, names[i - 1]);
}

template <class IO, class Doc> void VisitAttendanceSetup(IO& io, Doc& doc, const ClassReadDefaults& d)
{
    io.Int({u"GROUPNUM"}, doc.groupSize, 0);
    if constexpr (IO::kReading)
        if (doc.groupSize < 0 || doc.groupSize > 8)
            doc.groupSize = 0;
    // A missing or invalid start date becomes today.
    io.Date({u"ATTNDS"}, doc.attendanceStart, d.today);
    const int days = io.Count({u"ATTNDVD"}, doc.DayCount(), 0, std::min<qint64>(kDays, io.Room()));
    if constexpr (IO::kReading)
        doc.dayMarkers.assign(size_t(days), 0);
    for (int day = 1; day <= days; ++day) {
        int marker = doc.dayMarkers[size_t(day - 1)];
        // The marker goes through a temporary int, because the list holds a different type; the
        // reader turns any nonzero value into 1.
        io.Int({u"ATTNDVD", day}, marker, 0);
        if constexpr (IO::kReading)
            doc.dayMarkers[size_t(day - 1)] = marker != 0 ? 1 : 0;
    }
    for (int w = 0; w < 7; ++w)
        io.Flag({u"ATTNDCD", w}, doc.schoolDays[size_t(w)], w != 0 && w != 6);

    // A file without codes (missing or -1) gets the standard four and no
    // pending messages.
    int codes = doc.CodeCount();
    // The plain ATTNDCN is the count and ATTNDCN1, ATTNDCN2, ... are the names, sharing one stem.
    io.Int({u"ATTNDCN"}, codes, -1);
    bool standard = false;
    if constexpr (IO::kReading) {
        // -1 selects the standard codes and sets the loop count to 0, so none of their keys are
        // read. The writer never sets standard, so it always writes codes and messages.
        standard = codes == -1;
        codes = standard ? 0 : int(std::clamp<qint64>(codes, 0, std::min<qint64>(kCodes, io.Room())));
        doc.codes = standard ? StandardCodes() : std::vector<AttendanceCode>(size_t(codes));
    }
    static const int colours[] = {65535, 255, 16711680, 32768};
    for (int c = 1; c <= codes; ++c) {
        auto& code = doc.codes[size_t(c - 1)];
        io.Text({u"ATTNDCN", c}, code.name);
        io.Int({u"ATTNDCL", c}, code.colour, c <= 4 ? colours[c - 1] : 0);
        // By default code 1 is hidden and sends no message, while every other code is shown and
        // messages parents.
        io.Flag({u"ATTNDVI", c}, code.shown, c != 1);
        io.Float({u"ATTNDPT", c}, code.points, 0);
        io.Flag({u"ATTNDEM", c}, code.messageParents, c != 1);
    }
    io.Flag({u"ATTNDSVD"}, doc.showHolidays, true);
    io.Flag({u"AATOG"}, doc.attendanceGrade, false);
    io.Int({u"AATOGM"}, doc.attendanceMaxPoints, 1);
    // Only a reader meeting a file without codes returns here; such a file's pending messages are
    // skipped.
    if (standard)
        return;

    const int messages = io.Count({u"AAEMPN"}, int(doc.pendingMessages.size()), 0,
                                  std::min<qint64>(kPendingMessages, io.Room()));
    if constexpr (IO::kReading)
        doc.pendingMessages.assign(size_t(messages), PendingMessage{});
    for (int m = 1; m <= messages; ++m) {
        auto& message = doc.pendingMessages[size_t(m - 1)];
        io.Text({u"AAEMPSN", m}, message.studentName);
        io.Date({u"AAEMPSD", m}, message.date, QString());
        io.Text({u"AAEMPSNP", m}, message.parentEmail);
    }
}

template <class IO, class Doc> void VisitPlan(IO& io, Doc& doc, const ClassReadDefaults& d)
{
    const int categories =
        io.Count({u"CN"}, doc.CategoryCount(), 0, std::min<qint64>(kCategories, io.Room()));
    if constexpr (IO::kReading)
        doc.categories.assign(size_t(categories), CategoryType{});
    for (int k = 1; k <= categories; ++k) {
        auto& category = doc.categories[size_t(k - 1)];
        io.Text({u"CNN", k}, category.name);
        io.Text({u"CNW", k}, category.weight);
        io.Text({u"CGS", k}, category.scale, d.firstScale);
        io.Int({u"CND", k}, category.drops, 0);
    }
    if constexpr (IO::kReading)
        if (categories == 0)
            doc.categories.push_back({QStringLiteral("Default"), QStringLiteral("100"), d.firstScale, 0});

    // The default of 1 gives a file without TI a single term.
    const int terms = io.Count({u"TI"}, doc.TermCount(), 1, std::min<qint64>(kTerms, io.Room()));
    if constexpr (IO::kReading)
        doc.terms.assign(size_t(terms), TermType{});
    for (int t = 1; t <= terms; ++t) {
        auto& term = doc.terms[size_t(t - 1)];
        bool named = true;
        if constexpr (IO::kReading)
            named = io.Has({u"TIND", t});
        io.Text({u"TIND", t}, term.name);
        io.Date({u"TISD", t}, term.start, QString());
        io.Date({u"TIED", t}, term.end, QString());
        if constexpr (IO::kReading)
            if (!named)
                term.name = term.start; // a term without a name shows its start
    }

    const int projects =
        io.Count({u"TEM"}, int(doc.teamProjects.size()), 0, std::min<qint64>(kTeamProjects, io.Room()));
    if constexpr (IO::kReading)
        doc.teamProjects = QStringList(projects, QString());
    for (int p = 1; p <= projects; ++p)
        io.Text({u"TEMN", p}, doc.teamProjects[p - 1], Numbered("Team ", p));

    // Missing or negative: the two standard notes.
    int notes = int(doc.generalNotes.size());
    io.Int({u"NGENN"}, notes, -1);
    if constexpr (IO::kReading) {
        // A missing or negative count loads the standard notes and clamps the count to 0, so
        // nothing more is read. NGENN=3 instead gives three empty notes to fill.
        doc.generalNotes = notes < 0 ? StandardGeneralNotes() : QStringList();
        notes = int(std::clamp<qint64>(notes, 0, std::min<qint64>(kGeneralNotes, io.Room())));
        doc.generalNotes.reserve(doc.generalNotes.size() + notes);
        for (int g = 0; g < notes; ++g)
            doc.generalNotes << QString();
    }
    // The notes read fill the tail of the list; for the writer notes equals the size, so first is
    // 0 and every note is written.
    const int first = int(doc.generalNotes.size()) - notes;
    for (int g = 1; g <= notes; ++g)
        io.Escaped({u"NGENN", g}, doc.generalNotes[first + g - 1]);
}

// Section "ClassHeaderFields": the student field names; none means the
// fifteen standard ones.
template <class IO, class Doc> void VisitFieldNames(IO& io, Doc& doc)
{
    io.Section(kHeaderFields);
    int count = doc.FieldCount();
    if constexpr (IO::kReading) {
        // The reader needs NF before the names, while the writer emits F1..Fn first and NF after
        // them.
        io.Int({u"NF"}, count, 0);
        count = int(std::clamp<qint64>(count, 0, std::min<qint64>(kStudentFields, io.Room())));
        // A count of 0 loads the standard fields; the writer then writes them all with their real
        // count.
        doc.fieldNames = count == 0 ? StandardStudentFields() : QStringList(count, QString());
    }
    for (int f = 1; f <= count; ++f)
        io.Escaped({u"F", f}, doc.fieldNames[f - 1]);
    if constexpr (!IO::kReading)
        io.Int({u"NF"}, count, 0);
}

template <class IO, class Doc> void VisitCharts(IO& io, Doc& doc)
{
    // This returns to ClassH: StoreSink appends to its earlier body, and the reader reuses the
    // entries already loaded.
    io.Section(kClassH);
    const int charts =
        io.Count({u"NUMSCHA"}, int(doc.charts.size()), 0, std::min<qint64>(kCharts, io.Room()));
    if constexpr (IO::kReading)
        doc.charts.assign(size_t(charts), SChartType{});
    // Every chart shares one budget of places, so many large charts cannot
    // multiply into an endless read.
    qint64 placesLeft = std::min<qint64>(kSeatPlaces, io.Room());
    for (int c = 0; c < charts; ++c) {
        auto& chart = doc.charts[size_t(c)];
        // Charts count from 0 ("SCHART0_N", "SCHART0_NS"); these keys end in letters, so they are
        // stems alone.
        const QString stem = Numbered("SCHART", c, "_");
        io.Text({stem + QLatin1Char('N')}, chart.name, QStringLiteral("Seating Chart"));
        io.Flag({stem + QStringLiteral("TL")}, chart.teamProject, false);
        int seats = int(chart.seats.size());
        io.Int({stem + QStringLiteral("NS")}, seats, 0);
        io.Int({stem + QStringLiteral("NPS")}, chart.studentsPerSeat, 0);
        if constexpr (IO::kReading) {
            seats = std::clamp(seats, 0, kSeats);
            chart.studentsPerSeat = std::clamp(chart.studentsPerSeat, 0, kStudentsPerSeat);
            const int perSeat = std::max(chart.studentsPerSeat, 1);
            // With 1000 places left and 4 students per seat, a chart claiming 300 seats gets 250,
            // and every later chart gets none.
            seats = int(std::min<qint64>(seats, placesLeft / perSeat));
            placesLeft -= qint64(seats) * perSeat;
            chart.seats.assign(size_t(seats), Seats{});
        }
        for (int s = 1; s <= seats; ++s) {
            auto& seat = chart.seats[size_t(s - 1)];
            // Seat 3 of chart 0 uses keys "SCHART0_3_x", "SCHART0_3_y", and so on.
            const QString seatStem = stem + QString::number(s) + QLatin1Char('_');
            io.Int({seatStem + QLatin1Char('x')}, seat.x, 0);
            io.Int({seatStem + QLatin1Char('y')}, seat.y, 0);
            io.Int({seatStem + QLatin1Char('w')}, seat.width, 0);
            io.Int({seatStem + QLatin1Char('h')}, seat.height, 0);
            if constexpr (IO::kReading)
                seat.students.assign(size_t(chart.studentsPerSeat), 0);
            // Places count from 0: "SCHART0_3_sn0". The writer writes studentsPerSeat places,
            // filling those beyond the seat's list with 0.
            const QString placeStem = seatStem + QStringLiteral("sn");
            for (int place = 0; place < chart.studentsPerSeat; ++place) {
                int student = size_t(place) < seat.students.size() ? seat.students[size_t(place)] : 0;
                io.Int({placeStem, place}, student, 0);
                if constexpr (IO::kReading)
                    seat.students[size_t(place)] = student;
            }
        }
    }
}

// Section "STUD" + n. A student has at least the class's number of fields.
template <class IO, class Student> void VisitStudent(IO& io, Student& s, int exams, int days, int classFields)
{
    // The result is never below the class's field count, so a student with fewer fields is padded
    // with empty ones; the writer writes empty values for the padding.
    const int fields = std::max(io.Count({u"NF"}, std::max(s.FieldCount(), classFields), 0,
                                         std::min<qint64>(kStudentFields, io.Room())),
                                classFields);
    if constexpr (IO::kReading)
        s.fields = QStringList(fields, QString());
    for (int f = 1; f <= fields; ++f)
        io.Text({u"NF", f}, At(s.fields, f - 1));

    const int notes = io.Count({u"NNOT"}, s.NoteCount(), 0, std::min<qint64>(kStudentNotes, io.Room()));
    if constexpr (IO::kReading)
        s.notes = QStringList(notes, QString());
    for (int k = 1; k <= notes; ++k)
        io.Note({u"NNOT", k}, s.notes[k - 1]);

    // A missing score reads as "0.0". The number of scores comes from the class's exam count, not
    // from a key.
    static const QString unscored = QStringLiteral("0.0");
    if constexpr (IO::kReading)
        s.scores = QStringList(exams, QString());
    for (int e = 1; e <= exams; ++e)
        io.Text({u"ES", e}, At(s.scores, e - 1), unscored);

    // The attendance keys are PSDIN_1, PSDIN_2, ..., with 50 days each.
    io.Attendance(u"PSDIN_", s.attendance, days);
    io.Text({u"STWP"}, s.studentPassword);
    io.Int({u"STWPB"}, s.studentPasswordState, 0);
    io.Text({u"PRWP"}, s.parentPassword);
    io.Int({u"PRWPB"}, s.parentPasswordState, 0);
    io.Text({u"SQURL"}, s.studentId);
}

template <class IO, class Doc> void VisitClass(IO& io, Doc& doc, bool brief, const ClassReadDefaults& d)
{
    io.Section(kClassH);
    VisitHeader(io, doc, d);
    // A brief read stops after the header and field names. The writer is always called with brief
    // false, and the test exists only for the reader.
    if constexpr (IO::kReading)
        if (brief) {
            VisitFieldNames(io, doc);
            return;
        }
    io.Flag({u"VOVT"}, doc.viewTerms, false);
    io.Flag({u"APOSTI"}, doc.autoPost, false);
    VisitExams(io, doc);
    VisitNames(io, u"NUMSSTAT", doc.examStatistics, kStatistics);
    VisitNames(io, u"NUMSTUDSTAT", doc.studentStatistics, kStatistics);
    if constexpr (IO::kReading)
        if (doc.studentStatistics.isEmpty())
            doc.studentStatistics << QStringLiteral("Raw Score");
    VisitAttendanceSetup(io, doc, d);
    VisitPlan(io, doc, d);
    VisitFieldNames(io, doc);
    VisitCharts(io, doc);

    io.Section(kHeaderFields);
    const int exams = doc.ExamCount(), days = doc.DayCount();
    const int students =
        io.Count({u"NUMST"}, doc.StudentCount(), 0,
                 std::min<qint64>({kStudents, kScoreCells / std::max(exams, 1),
                                   kAttendanceCells / std::max(days, 1), io.SectionsRoom()}));
    if constexpr (IO::kReading)
        doc.students.assign(size_t(students), studenttype{});
    for (int n = 1; n <= students; ++n) {
        io.StudentSection(kStud + QString::number(n));
        // doc.FieldCount() is read after VisitFieldNames has set the class's fields.
        VisitStudent(io, doc.students[size_t(n - 1)], exams, days, doc.FieldCount());
    }
}

} // namespace

void WriteClassKeys(const classtype& doc, KeySink& sink)
{
    ClassKeyWriter writer(sink);
    // The writer ignores defaults, so empty ones are passed. A StoreSink passed here still needs
    // Finish afterwards.
    VisitClass(writer, doc, false, ClassReadDefaults{});
}

void ReadClassKeys(classtype& doc, const TMemIniFile2& store, bool brief, const ClassReadDefaults& defaults)
{
    ClassKeyReader reader(store);
    // Only the fields the visit reaches are assigned; the rest of `doc` keeps its earlier values.
    VisitClass(reader, doc, brief, defaults);
}
