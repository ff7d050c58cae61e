#pragma once

#include "gradebook/classrecords.h"
#include "gradebook/studenttype.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The names of the exam fields every class has, in their fixed order.
inline const QString kExamCategory = QStringLiteral("Category");
inline const QString kExamTerm = QStringLiteral("Term");
inline const QString kExamWeight = QStringLiteral("Weight");
inline const QString kExamMaxPoints = QStringLiteral("Max Points");
inline const QString kExamGradeMethod = QStringLiteral("Grade Method");
inline const QString kExamDate = QStringLiteral("Date");
inline const QString kExamTestStyle = QStringLiteral("Test Style");
QStringList RequiredExamFields();
// "Normal", "Check Mark", "Fixed", "Attendance", "Extra Credit".
QStringList StandardTestStyles();
inline const QString kGeneralNotesField = QStringLiteral("General Notes");
inline const QString kSkipScore = QStringLiteral("~SKIPSCORE");

// One class (gradebook): its students, exams, categories, terms, attendance
// set-up and records, seating charts, notes and display options. Created
// empty and marked modified; NewClass or LoadClass fills it. Every position
// is 1-based; -1 (or 0 where said) means none.
class classtype
{
public:
    // Stored values (the class file key in the comment).
    QString className;                 // CLASSNAME
    QString courseId;                  // CLASSIDNAME
    QString description;               // CLASSDESCR
    QString finalGradeMethod;          // FGRADMETH: scale of the final grade
    QString arrowMove;                 // AMOVE: "Down" or "Right"
    bool showTeamNames = false;        // STEAM
    bool popupLesson = false;          // POPUPL
    int sortMethod = 0;                // SMETHOD, -1 none
    bool synchronised = false;         // SYNCHRO
    int classId = 0;                   // IDNOC
    int lastStudentNumber = 0;         // HDNOC
    bool modified = true;              // not stored
    bool viewTerms = false;            // VOVT
    bool autoPost = false;             // APOSTI
    QStringList fieldNames;            // ClassHeaderFields F1..
    std::vector<studenttype> students; // STUD1..
    std::vector<AttendanceCode> codes;
    std::vector<PendingMessage> pendingMessages;
    QString attendanceStart;          // ATTNDS: the date of attendance day 1
    std::array<bool, 7> schoolDays{}; // ATTNDCD0..6, Sunday first
    std::vector<quint8> dayMarkers;   // ATTNDVD1..: 1 = holiday; the count is the number of days
    bool showHolidays = false;        // ATTNDSVD
    bool attendanceGrade = false;     // AATOG
    int attendanceMaxPoints = 0;      // AATOGM
    std::vector<ExamType> exams;      // NE1.. and their values
    QStringList examFieldNames;       // NEF1..
    QStringList examStatistics;       // NUMSSTAT1..
    QStringList studentStatistics;    // NUMSTUDSTAT1..
    int groupSize = 0;                // GROUPNUM
    std::vector<CategoryType> categories;
    std::vector<TermType> terms;
    QStringList teamProjects; // TEMN1..
    int highestTeam = 0;      // not stored: largest team number in any team project
    QStringList generalNotes; // NGENN1..
    std::vector<SChartType> charts;

    // Derived values, rebuilt by RecomputeClass (never stored). t = 0 is the
    // whole year, t = 1..T the terms; category-term cells held 0-based.
    std::vector<double> examWeights;        // per exam
    std::vector<int> examCategoryPositions; // per exam, 0-based; K when none matches
    QStringList termPointsPossible;         // t = 0..T
    std::vector<double> categoryMaximum;    // per cell
    std::vector<int> classDaysPerTerm;      // per term (0-based: term t at t - 1)
    bool attendanceRecomputing = false;     // guard of the attendance step

    // Counts and lookups.
    int StudentCount() const { return int(students.size()); }
    studenttype* StudentAt(int n);
    const studenttype* StudentAt(int n) const;
    int FieldCount() const { return int(fieldNames.size()); }
    int ExamCount() const { return int(exams.size()); }
    int ExamFieldCount() const { return int(examFieldNames.size()); }
    int CategoryCount() const { return int(categories.size()); }
    int TermCount() const { return int(terms.size()); }
    int DayCount() const { return int(dayMarkers.size()); }
    int CodeCount() const { return int(codes.size()); }
    // Last field with exactly that name, or -1.
    int FieldIndex(const QString& name) const;
    // First exam whose name equals the argument ignoring case, 0 if none.
    int ExamIndex(const QString& name) const;
    // Last category with exactly that name, or -1.
    int CategoryIndex(const QString& name) const;
    // First exam field with exactly that name, or -1.
    int ExamFieldIndex(const QString& name) const;
    // The named exam field's value for exam e; empty without such a field.
    QString ExamFieldValue(int exam, const QString& field) const;
    void SetExamFieldValue(int exam, const QString& field, const QString& value);

    // Document operations that need nothing beyond the class.
    void MarkModified() { modified = true; }
    void DeleteStudent(int n);
    void DeleteExam(int exam);
    void AddStudentField(const QString& name);
    void EnsureGeneralNotesField();
    void AddNote(int student, const QString& text);
    void DeleteNote(int student, int k);
    void AddGeneralNote(const QString& text);
    void DeleteGeneralNote(int k);
    void RenameCategory(int k, const QString& name);
    void DeleteTermExams(int k);
    int ExamsInTerm(int k) const;
    int NthExamOfTerm(int k, int m) const;
    void FillBlankNames();
    QString NextTeamProjectName() const;
    bool IsTeamProject(const QString& name) const;
    // The score of the team's first student, or -1.
    double TeamScore(int exam, const QString& project, int team) const;
    void SetTeamScore(int exam, const QString& project, double score, int team);
    int MaxTeamNumber(const QString& project) const;
    int LargestTeamSize(const QString& project) const;
    void RecomputeHighestTeam();
    // Moves attendance day 1 to the earliest term start, cutting or padding
    // the day lists at the front.
    void AlignAttendanceStart();
    // Reorders the students to `order` (old 1-based positions in their new
    // order), renumbering every seating chart.
    void ApplyStudentOrder(const std::vector<int>& order);
};

// Bounds for everything a class file or an editor can ask for.
namespace ClassLimits {
constexpr int kStudents = 10000;
constexpr int kStudentFields = 500;
constexpr int kExams = 5000;
constexpr int kExamFields = 100;
constexpr qint64 kExamFieldValues = 500000; // exam fields x exams
constexpr qint64 kScoreCells = 6000000;     // students x exams
constexpr int kDays = 10000;
constexpr qint64 kAttendanceCells = 50000000; // students x days
constexpr int kCodes = 256;
constexpr int kPendingMessages = 9999;
constexpr int kCategories = 1000;
constexpr int kTerms = 1000;
constexpr int kTeamProjects = 1000;
constexpr int kGeneralNotes = 10000;
constexpr int kStudentNotes = 10000;
constexpr int kStatistics = 100;
constexpr int kCharts = 1000;
constexpr int kSeats = 10000;
constexpr int kStudentsPerSeat = 100;
constexpr qint64 kSeatPlaces = 1000000; // over every chart
constexpr int kGeneralNoteNumbers = 200;
} // namespace ClassLimits

// A stored date "mm-dd-yyyy" (one-digit month and day accepted); invalid
// when the text is no date.
QDate ParseClassDate(const QString& text);
