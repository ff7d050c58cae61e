/*
 * Shows the chosen term's attendance as a grid of three header rows and one row per student. Fixed
 * columns hold the name, the count of each code in the term and, when the grade is on, the points.
 * One column follows for each shown day. m_days holds the day numbers of the shown columns.
 * LayOutDays builds it from the class's attendance start, today, the term dates, the school days
 * and the holiday markers. Day column c maps to m_days[c - FixedColumns()]. Rebuild reruns the
 * layout through the base class's CatchUp and reports whether the days changed. Day codes and the
 * holiday check are changed through SetDayCode and SetHoliday after BeginEdit, and only a real
 * change marks the class modified and recomputes.
 */
#include "ui/gradebookpages/attendancesheetmodel.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/textutil.h"
#include "gradebook/attendance.h"
#include "gradebook/classtype.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/gridheader.h"
#include "ui/grid/gridroles.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

AttendanceSheetModel::AttendanceSheetModel(ClassEditSession& session, QObject* parent)
    : GridTableModel(parent), m_session(session)
{
    connect(&session, &ClassEditSession::changed, this, &AttendanceSheetModel::Rebuild);
    // A replaced class starts again at term 1, and the layout reports a change every time, even
    // when the day list is equal.
    connect(&session, &ClassEditSession::replaced, this, [this] {
        m_term = 1;
        CatchUp([this] {
            LayOutDays();
            return true;
        });
    });
    Rebuild();
}

void AttendanceSheetModel::SetTerm(int term)
{
    m_term = term;
    Rebuild();
}

void AttendanceSheetModel::Rebuild()
{
    // The old list is copied so the layout can report whether the set of day columns changed; an
    // identical result reports false.
    const std::vector<int> before = m_days;
    CatchUp([&] {
        LayOutDays();
        return m_days != before;
    });
}

void AttendanceSheetModel::LayOutDays()
{
    classtype& doc = m_session.Class();
    m_days.clear();
    // Keeps the term in 1..TermCount, or at 1 when the class has no terms.
    m_term = std::clamp(m_term, 1, std::max(1, doc.TermCount()));
    const QDate start = ParseClassDate(doc.attendanceStart);
    const QDate today = m_session.Context().Today();
    // A missing or invalid start date leaves the sheet with no day columns.
    if (start.isValid()) {
        // Day count runs from the start to today inclusive; a Monday start seen on Wednesday gives
        // 3 days.
        ExtendDays(doc, int(start.daysTo(today)) + 1);
        // Without a term that has two valid dates, only the start day itself is considered.
        QDate from = start, to = start;
        if (const TermType* term = doc.TermCount() >= m_term ? &doc.terms[size_t(m_term - 1)] : nullptr) {
            const QDate termStart = ParseClassDate(term->start), termEnd = ParseClassDate(term->end);
            if (termStart.isValid() && termEnd.isValid()) {
                from = termStart;
                to = termEnd;
            }
        }
        // Days after today are never shown.
        to = std::min(to, today);
        // Starting at the later of term start and class start skips term days that come before day
        // 1.
        for (QDate date = std::max(from, start); date <= to; date = date.addDays(1)) {
            // The start date is day 1, the next date day 2, and so on.
            const int day = int(start.daysTo(date)) + 1;
            // Stops where the class has no day yet, so dayMarkers is never read past its end.
            if (day > doc.DayCount())
                break;
            // dayOfWeek gives 1 = Monday to 7 = Sunday, so % 7 maps Sunday to 0, as in schoolDays.
            if (!doc.schoolDays[size_t(date.dayOfWeek() % 7)])
                continue;
            // A marker of 1 is a holiday (the "Is Holiday?" row checks the same value); holidays
            // drop out unless Show Holidays is on.
            if (doc.dayMarkers[size_t(day - 1)] == 1 && !doc.showHolidays)
                continue;
            m_days.push_back(day);
        }
    }
}

int AttendanceSheetModel::FixedColumns() const
{
    const classtype& doc = m_session.Class();
    // Four codes with the grade on give name + 4 + Points = 6 columns, so day columns start at 6.
    return 1 + doc.CodeCount() + (doc.attendanceGrade ? 1 : 0);
}

int AttendanceSheetModel::ColumnOfDay(int day) const
{
    // Linear search; returns -1 for a day not on show, such as a weekend or a hidden holiday.
    for (size_t i = 0; i < m_days.size(); ++i)
        if (m_days[i] == day)
            return FixedColumns() + int(i);
    return -1;
}

int AttendanceSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kHeaderRows + m_session.Class().StudentCount();
}

int AttendanceSheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FixedColumns() + int(m_days.size());
}

QVariant AttendanceSheetModel::FixedData(int row, int column, int role) const
{
    const classtype& doc = m_session.Class();
    // Every fixed column of the three header rows gets the header background.
    if (row < kHeaderRows && role == Qt::BackgroundRole)
        return HeaderRowData(role, QString());
    if (role == Qt::TextAlignmentRole && column > 0)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const int codes = doc.CodeCount();
    if (row < kHeaderRows) {
        if (column == 0) {
            static const QStringList labels{QStringLiteral("Month"), QStringLiteral("Day"),
                                            QStringLiteral("Is Holiday?")};
            return labels.value(row);
        }
        // Only the first header row labels the code and Points columns.
        if (row != 0)
            return {};
        // Columns 1..codes carry code names, and column codes + 1 is "Points".
        return column <= codes ? doc.codes[size_t(column - 1)].name : QStringLiteral("Points");
    }
    // Sheet row 3 is student 1.
    const studenttype* s = doc.StudentAt(row - kHeaderRows + 1);
    if (!s)
        return {};
    if (column == 0) {
        const QString name = s->Field(1);
        return name.trimmed().isEmpty() ? QStringLiteral("?") : name;
    }
    // Counts and points are indexed by the term number itself; a missing entry shows as 0.
    const size_t t = size_t(m_term);
    if (column <= codes) {
        const size_t c = size_t(column - 1);
        return t < s->attendanceCounts.size() && c < s->attendanceCounts[t].size()
                   ? QString::number(s->attendanceCounts[t][c])
                   : QStringLiteral("0");
    }
    return FloatToText2(t < s->attendancePoints.size() ? s->attendancePoints[t] : 0.0);
}

QVariant AttendanceSheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row(), column = index.column();
    if (column < FixedColumns())
        return FixedData(row, column, role);
    const classtype& doc = m_session.Class();
    // Column FixedColumns() shows m_days[0].
    const int day = m_days[size_t(column - FixedColumns())];
    if (row < kHeaderRows) {
        if (role == Qt::BackgroundRole)
            return HeaderRowData(role, QString());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        const QDate date = AttendanceDayDate(doc, day);
        // The "Is Holiday?" row shows only a check box, with no text.
        if (row == 2) {
            if (role == Qt::CheckStateRole)
                return doc.dayMarkers[size_t(day - 1)] == 1 ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        if (row == 0)
            return QLocale(QLocale::English).monthName(date.month(), QLocale::ShortFormat).left(3);
        return QString::number(date.day());
    }
    const studenttype* s = doc.StudentAt(row - kHeaderRows + 1);
    if (!s)
        return {};
    const int code = s->Day(day);
    // Any stored value outside 0..CodeCount-1 leaves the cell blank.
    const AttendanceCode* shown = code >= 0 && code < doc.CodeCount() ? &doc.codes[size_t(code)] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        // A code that is not visible shows no letter, yet its edit text and tooltip still name it.
        return shown && shown->shown ? shown->name.left(1) : QString();
    case Qt::EditRole:
        return shown ? shown->name : QString();
    case Qt::ForegroundRole:
        return shown ? QBrush(ColourFromStored(shown->colour)) : QVariant();
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        return shown ? shown->name + QStringLiteral(", ") + AttendanceDayDate(doc, day).toString(Qt::ISODate)
                     : QVariant();
    case GridRole::EditorKind:
        return int(GridEditor::Choice);
    case GridRole::Choices: {
        QStringList names;
        // The drop-down lists every code, hidden ones included.
        for (const AttendanceCode& c : doc.codes)
            names << c.name;
        return names;
    }
    default:
        return {};
    }
}

Qt::ItemFlags AttendanceSheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Fixed columns are never editable.
    if (index.column() < FixedColumns())
        return flags;
    // The holiday row can only be checked; the Month and Day rows are read-only.
    if (index.row() == 2)
        return flags | Qt::ItemIsUserCheckable;
    if (index.row() >= kHeaderRows)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool AttendanceSheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() < FixedColumns())
        return false;
    classtype& doc = m_session.Class();
    const int day = m_days[size_t(index.column() - FixedColumns())];
    if (index.row() == 2 && role == Qt::CheckStateRole) {
        const bool holiday = value.toInt() == Qt::Checked;
        // Returns false when the holiday state already matches the check box.
        if ((doc.dayMarkers[size_t(day - 1)] == 1) == holiday)
            return false;
        m_session.BeginEdit();
        SetHoliday(doc, day, holiday);
        doc.MarkModified();
        m_session.Recompute();
        return true;
    }
    const int student = index.row() - kHeaderRows + 1;
    if (role != Qt::EditRole || !doc.StudentAt(student))
        return false;
    const QString name = value.toString();
    // The code is read first so that an edit which leaves the day's code the same returns false.
    const int before = doc.StudentAt(student)->Day(day);
    m_session.BeginEdit();
    SetDayCode(doc, student, day, name);
    if (doc.StudentAt(student)->Day(day) == before)
        return false;
    doc.MarkModified();
    m_session.Recompute();
    return true;
}
