#pragma once

#include "core/status.h"

#include <QString>
#include <QStringList>
#include <vector>

// Object kinds; 0 is the page object, 6 is not assigned.
enum class ReportKind {
    Page = 0,
    Text = 1,
    Line = 2,
    Grid = 3,
    Attendance = 4,
    GradeScale = 5,
    Chart = 7,
    StudentNotes = 8,
    LessonPlan = 9
};

// Grid rows loop through students, tests, nothing, or (inside a Grade Scale
// object only) the entries of a grade scale.
enum class RowSource { Students = 1, Tests = 2, None = 3, ScaleEntries = 4 };
enum class GridLines { None = 0, Both = 1, Horizontal = 2, Vertical = 3 };
enum class AttendanceDays { All = 0, Day = 1, Week = 2, Month = 3, Custom = 4 };
enum class PageLoop { Students = 1, Exams = 2, None = 3, Teams = 5 };

struct ReportFont
{
    QString face;
    int size = 10;  // points
    int colour = 0; // 0x00BBGGRR: red in the low byte
    bool bold = false, italic = false, underline = false, strikeOut = false;

    bool operator==(const ReportFont&) const = default;
};

// The font of a new object and of an object whose file gives no face.
ReportFont SurfaceFont();

// One report object. The run-time fields are never stored and never make a
// report count as changed.
struct ReportObject
{
    // Run-time.
    int boxState = 0; // 0 whole, 1 continues on the next page, 2 continued
    int left = 0, top = 0, width = 0, height = 0;
    bool selected = false;
    QString rangeStart, rangeEnd; // attendance period, "mm-dd-yyyy"
    QString periodCaption;        // the period a grid counts, shown as its box caption
    // The caption drawn on the box: the attendance period while one is set.
    const QString& ShownCaption() const { return periodCaption.isEmpty() ? boxCaption : periodCaption; }
    std::vector<int> columnWidths; // -1 = measure at the next drawing

    // Stored (file key in the comment).
    int kind = 0;                    // ROT
    bool box = false;                // ROB
    QString boxCaption;              // ROBC
    QString text;                    // ROC: a Text object's text, a Chart's title
    bool center = false;             // CEN
    ReportFont font;                 // FN FS FC FNBON FNION FNUON FNSON
    int rowSource = 0;               // GLM
    QStringList headings;            // GCH
    QStringList fields;              // GCV
    bool categoryTotals = false;     // SCTT
    bool termTotals = false;         // STT
    bool finalTotals = false;        // SFTT
    int gridLines = 0;               // GLINEM
    bool gradebookGrid = false;      // ISGRBK
    bool addAttendanceCodes = false; // GATTNDAADC
    int attendanceDays = 0;          // GATTNDM
    QString gradeScale;              // O5GS
    bool showPercent = false;        // O5SE
    bool showPoints = false;         // O5SP
    QStringList attendanceCodes;     // NUMAC
    bool marks = false;              // SMARKS
    QString horizontalData;          // HORZDATA
    QString verticalData;            // VERTDATA
    int chartType = 0;               // R7_G: 0 bar, 1 line
    bool threeD = false;             // R7_3D
    bool names = false;              // R7_LN
    QString noneCaption;             // RNONC
    QString lessonPlan;              // LSN_F: name, eleven blanks, "|||", path
    QString startDay, endDay;        // LSN_DS, LSN_DE

    ReportKind Kind() const { return ReportKind(kind); }
    // Equal in everything a teacher set (the run-time fields aside).
    bool SameContent(const ReportObject& other) const;
    // Every column width marked for measuring at the next drawing.
    void ForgetWidths() { columnWidths.assign(columnWidths.size(), -1); }
};

// The report document: the page object, the objects in drawing order, the
// page loop and the report term (0 = all terms).
struct ReportType
{
    ReportObject page;
    std::vector<ReportObject> objects;
    int pageLoop = int(PageLoop::Students);
    int reportTerm = 0;

    bool SameContent(const ReportType& other) const;
    PageLoop Loop() const { return PageLoop(pageLoop); }
    int CountOf(ReportKind kind) const;
};

inline const QString kReportNoName = QStringLiteral("REPORTNONAME");
constexpr int kMaxCharts = 4;
constexpr int kMaxLessonObjects = 1;
constexpr int kMaxGridColumns = 15;

// "Text", "Line", "Grid", "Attendance", "Grade Scale", or "Object".
QString ObjectListName(const ReportObject& object);

// A new object of a kind with its defaults ("today" for a lesson object's
// days); the caller fills what its dialog chose.
ReportObject NewReportObject(ReportKind kind, const QString& today, const QString& firstScaleName);
// The grid the "Grid" dialog starts from (and "GradeBook" appends as is).
ReportObject NewGridObject(bool gradebook);

// Appends an object, refusing a fifth chart and a second lesson object with
// the messages the teacher sees. Returns the new object's 1-based position.
Status AddReportObject(ReportType& report, ReportObject object, int* position = nullptr);
void DeleteReportObject(ReportType& report, int position);
// Swap with the predecessor / successor; false at the first / last place.
bool MoveReportObjectUp(ReportType& report, int position);
bool MoveReportObjectDown(ReportType& report, int position);
