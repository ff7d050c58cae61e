/*
 * Implements the report document's object helpers: comparing stored content, counting objects by
 * kind, building new objects with their defaults, and editing the object list. The list helpers
 * use 1-based positions, the same numbers AddReportObject returns and the renderer passes as
 * object positions. Out-of-range positions are ignored by DeleteReportObject and refused, with
 * false, by the move functions.
 */
#include "reports/reportobject.h"

#include <algorithm>

ReportFont SurfaceFont()
{
    // Arial at 10 points; colour and styles keep ReportFont's defaults.
    ReportFont font;
    font.face = QStringLiteral("Arial");
    font.size = 10;
    return font;
}

bool ReportObject::SameContent(const ReportObject& o) const
{
    // Compares only the stored fields, field by field. The run-time fields (box state, geometry,
    // selection, attendance range, period caption and column widths) are left out, so drawing a
    // report never makes it count as changed.
    return kind == o.kind && box == o.box && boxCaption == o.boxCaption && text == o.text &&
           center == o.center && font == o.font && rowSource == o.rowSource && headings == o.headings &&
           fields == o.fields && categoryTotals == o.categoryTotals && termTotals == o.termTotals &&
           finalTotals == o.finalTotals && gridLines == o.gridLines && gradebookGrid == o.gradebookGrid &&
           addAttendanceCodes == o.addAttendanceCodes && attendanceDays == o.attendanceDays &&
           gradeScale == o.gradeScale && showPercent == o.showPercent && showPoints == o.showPoints &&
           attendanceCodes == o.attendanceCodes && marks == o.marks && horizontalData == o.horizontalData &&
           verticalData == o.verticalData && chartType == o.chartType && threeD == o.threeD &&
           names == o.names && noneCaption == o.noneCaption && lessonPlan == o.lessonPlan &&
           startDay == o.startDay && endDay == o.endDay;
}

bool ReportType::SameContent(const ReportType& other) const
{
    // Objects are compared in order, so the same objects in a different order count as a different
    // report.
    if (pageLoop != other.pageLoop || reportTerm != other.reportTerm || !page.SameContent(other.page) ||
        objects.size() != other.objects.size())
        return false;
    for (size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].SameContent(other.objects[i]))
            return false;
    return true;
}

int ReportType::CountOf(ReportKind kind) const
{
    return int(std::count_if(objects.begin(), objects.end(),
                             [kind](const ReportObject& o) { return o.Kind() == kind; }));
}

QString ObjectListName(const ReportObject& object)
{
    switch (object.Kind()) {
    case ReportKind::Text:
        return QStringLiteral("Text");
    case ReportKind::Line:
        return QStringLiteral("Line");
    case ReportKind::Grid:
        return QStringLiteral("Grid");
    case ReportKind::Attendance:
        return QStringLiteral("Attendance");
    case ReportKind::GradeScale:
        return QStringLiteral("Grade Scale");
    default:
        return QStringLiteral("Object");
    }
}

ReportObject NewReportObject(ReportKind kind, const QString& today, const QString& firstScaleName)
{
    ReportObject o;
    // The kind is stored as its int value. Only Grade Scale, Student Notes and Lesson Plan objects
    // get defaults beyond the surface font.
    o.kind = int(kind);
    o.font = SurfaceFont();
    switch (kind) {
    case ReportKind::GradeScale:
        o.gradeScale = firstScaleName;
        break;
    case ReportKind::StudentNotes:
        o.noneCaption = QStringLiteral("No Comments");
        break;
    case ReportKind::LessonPlan:
        o.startDay = today;
        o.endDay = today;
        break;
    default:
        break;
    }
    return o;
}

ReportObject NewGridObject(bool gradebook)
{
    ReportObject o = NewReportObject(ReportKind::Grid, QString(), QString());
    // Four empty columns, each width -1 so it is measured at the next drawing, with students as
    // rows and category totals on.
    o.rowSource = int(RowSource::Students);
    o.headings = QStringList(4, QString());
    o.fields = QStringList(4, QString());
    o.columnWidths.assign(4, -1);
    o.categoryTotals = true;
    o.gradebookGrid = gradebook;
    return o;
}

Status AddReportObject(ReportType& report, ReportObject object, int* position)
{
    // Limits are checked before appending. With kMaxCharts at 4, a report that holds 4 charts
    // refuses another; kMaxLessonObjects at 1 refuses a second lesson object.
    if (object.Kind() == ReportKind::Chart && report.CountOf(ReportKind::Chart) >= kMaxCharts)
        return Status::Failure(
            QStringLiteral("Sorry, you currently have the most number of Bar Charts allowed on one report."));
    if (object.Kind() == ReportKind::LessonPlan &&
        report.CountOf(ReportKind::LessonPlan) >= kMaxLessonObjects)
        return Status::Failure(QStringLiteral(
            "You already have a lesson object.  Currently you can only have one lesson object per report."));
    report.objects.push_back(std::move(object));
    // The size after the append is the new last object's 1-based position; for example, a third
    // object gives 3.
    if (position)
        *position = int(report.objects.size());
    return Status::Success();
}

void DeleteReportObject(ReportType& report, int position)
{
    if (position >= 1 && position <= int(report.objects.size()))
        report.objects.erase(report.objects.begin() + (position - 1));
}

bool MoveReportObjectUp(ReportType& report, int position)
{
    if (position < 2 || position > int(report.objects.size()))
        return false;
    // Position p is index p - 1, so position 2 swaps objects[1] with objects[0]. Position 1 is
    // refused because it has no predecessor.
    std::swap(report.objects[size_t(position - 1)], report.objects[size_t(position - 2)]);
    return true;
}

bool MoveReportObjectDown(ReportType& report, int position)
{
    // A position equal to the size is the last object and has no successor, so false is returned.
    if (position < 1 || position >= int(report.objects.size()))
        return false;
    std::swap(report.objects[size_t(position - 1)], report.objects[size_t(position)]);
    return true;
}
