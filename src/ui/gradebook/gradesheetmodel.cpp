/*
 * Presents the session's class as one grid. The header holds a names row and one row per exam
 * field; below it come one row per student and, when team names are shown, one row per team. The
 * columns are the fixed ones followed by one column per exam kept by the current view. Layout
 * caches the field positions, counts and exam-to-column maps that data, flags and setData read, so
 * it must run again after every change to the class or view. Rebuild does this through CatchUp,
 * and a replaced class resets the whole model. Score, header and paste edits are handed to
 * GradeSheetRules; only the student name is written here directly.
 */
#include "ui/gradebook/gradesheetmodel.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/statistics.h"
#include "gradebook/workingscores.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebook/gradebookdates.h"
#include "ui/gradebook/gradesheetrules.h"
#include "ui/grid/gridroles.h"

#include <QBrush>
#include <QColor>
#include <QFont>

using GradeSheetRules::StyleKind;

namespace {

// Background colours: the header colour for fixed header cells and the weight and method rows, the
// fixed colour for the student columns, the team colour for team rows, and the read-only colour
// for Fixed and Attendance exam styles.
const QColor kHeaderColour(0xe8, 0xee, 0xf6);
const QColor kFixedColour(0xf4, 0xf4, 0xee);
const QColor kTeamColour(0xf6, 0xef, 0xdc);
const QColor kReadOnlyColour(0xee, 0xee, 0xee);

} // namespace

GradeSheetModel::GradeSheetModel(ClassEditSession& session, QObject* parent)
    : GridTableModel(parent), m_session(session), m_scales(GradeScales(session.Context()))
{
    Layout();
    connect(&session, &ClassEditSession::changed, this, &GradeSheetModel::Rebuild);
    connect(&session, &ClassEditSession::viewChanged, this, &GradeSheetModel::Rebuild);
    // A replaced class can change every dimension of the grid, so the model is reset instead of
    // going through CatchUp.
    connect(&session, &ClassEditSession::replaced, this, [this] {
        beginResetModel();
        Layout();
        endResetModel();
    });
}

void GradeSheetModel::Layout()
{
    const classtype& doc = m_session.Class();
    const ClassEditSession::SheetView& view = m_session.View();
    m_fieldCount = doc.ExamFieldCount();
    m_studentCount = doc.StudentCount();
    // Team rows run from 1 up to the class's highest team number, and only while team names are
    // shown and at least one team project exists.
    m_teamCount = doc.showTeamNames && !doc.teamProjects.isEmpty() ? doc.highestTeam : 0;
    // Exam field positions are 1-based and match the header rows: exam field f is shown on row f.
    m_styleField = doc.ExamFieldIndex(kExamTestStyle);
    m_maxField = doc.ExamFieldIndex(kExamMaxPoints);
    m_dateField = doc.ExamFieldIndex(kExamDate);
    m_termField = doc.ExamFieldIndex(kExamTerm);
    m_weightField = doc.ExamFieldIndex(kExamWeight);
    m_methodField = doc.ExamFieldIndex(kExamGradeMethod);
    m_categoryField = doc.ExamFieldIndex(kExamCategory);

    const bool byTerm = view.kind == ClassEditSession::ViewKind::Term ||
                        view.kind == ClassEditSession::ViewKind::TermCategory;
    m_termColumns.clear();
    // Term grade columns appear only with more than one term and viewTerms on. A term view with a
    // valid term shows just that term; any other view shows every term, so three terms give
    // columns for terms 1, 2 and 3.
    if (doc.TermCount() > 1 && doc.viewTerms) {
        if (byTerm && view.term >= 1 && view.term <= doc.TermCount())
            m_termColumns.push_back(view.term);
        else
            for (int t = 1; t <= doc.TermCount(); ++t)
                m_termColumns.push_back(t);
    }

    QString termKey, category;
    // A term view keeps only exams whose term field equals the term's start; a term-category view
    // also requires the category field to match. A term view with an out-of-range term leaves
    // termKey empty, so only exams with an empty term field are kept.
    if (byTerm && view.term >= 1 && view.term <= doc.TermCount())
        termKey = doc.terms[size_t(view.term - 1)].start;
    if (view.kind == ClassEditSession::ViewKind::TermCategory && view.category >= 1 &&
        view.category <= doc.CategoryCount())
        category = doc.categories[size_t(view.category - 1)].name;
    m_examColumns.clear();
    // m_columnOfExam maps every exam (1-based) to its grid column, or -1 when the view filters it
    // out. m_examColumns is the reverse map in exam order, with each column's style kind cached.
    m_columnOfExam.assign(size_t(doc.ExamCount()), -1);
    const int first = FixedColumns();
    for (int e = 1; e <= doc.ExamCount(); ++e) {
        const QStringList& values = doc.exams[size_t(e - 1)].values;
        auto value = [&](int field) {
            return field >= 1 && field <= values.size() ? values[field - 1] : QString();
        };
        if (byTerm && value(m_termField) != termKey)
            continue;
        if (!category.isEmpty() && value(m_categoryField) != category)
            continue;
        // Exam columns follow the fixed ones: with 3 fixed columns and exams 2 and 5 kept, exam 2
        // lands at column 3 and exam 5 at column 4.
        m_columnOfExam[size_t(e - 1)] = first + int(m_examColumns.size());
        m_examColumns.push_back(ExamColumn{e, int(GradeSheetRules::KindOfStyle(doc, value(m_styleField)))});
    }
}

void GradeSheetModel::Rebuild()
{
    // The header rows, fixed columns and exam column list are captured before Layout replaces
    // them, so the lambda can tell CatchUp whether the grid's shape changed.
    const int headerRows = HeaderRows();
    const int fixed = FixedColumns();
    const std::vector<ExamColumn> before = m_examColumns;
    // When the session names one changed student, that student's row is passed to CatchUp as both
    // row arguments; otherwise the arguments are 0 and -1.
    const int student = m_session.ChangedStudent();
    const int first = student > 0 ? StudentRow(student) : 0;
    CatchUp(
        [&] {
            Layout();
            // The shape counts as the same when the header rows and fixed columns are equal and
            // the same exams appear in the same order.
            bool same = headerRows == HeaderRows() && fixed == FixedColumns() &&
                        before.size() == m_examColumns.size();
            for (size_t i = 0; same && i < before.size(); ++i)
                same = before[i].exam == m_examColumns[i].exam;
            return !same;
        },
        first, student > 0 ? first : -1);
}

// Returns the number of data() calls since the last take and resets the counter; data() counts
// itself even though it is const.
qint64 GradeSheetModel::TakeDataCalls()
{
    const qint64 calls = m_dataCalls;
    m_dataCalls = 0;
    return calls;
}

int GradeSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : HeaderRows() + m_studentCount + m_teamCount;
}

int GradeSheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FixedColumns() + int(m_examColumns.size());
}

// Row 0 is the names row and rows 1..field count are the exam fields; students and then teams
// follow, both 1-based. If HeaderRows() is 5 and there are 20 students, row 5 is student 1, row 24
// is student 20 and row 25 is team 1.
GradeSheetModel::Row GradeSheetModel::RowAt(int row) const
{
    if (row <= 0)
        return Row{RowKind::Names, 0};
    if (row <= m_fieldCount)
        return Row{RowKind::ExamField, row};
    row -= HeaderRows();
    if (row < m_studentCount)
        return Row{RowKind::Student, row + 1};
    return Row{RowKind::Team, row - m_studentCount + 1};
}

// Returns 0 for any fixed column and for any column past the last exam; callers treat exam 0 as a
// fixed cell.
int GradeSheetModel::ExamAt(int column) const
{
    const int i = column - FixedColumns();
    return i >= 0 && i < int(m_examColumns.size()) ? m_examColumns[size_t(i)].exam : 0;
}

int GradeSheetModel::ColumnOfExam(int exam) const
{
    return exam >= 1 && exam <= int(m_columnOfExam.size()) ? m_columnOfExam[size_t(exam - 1)] : -1;
}

int GradeSheetModel::TermOfColumn(int column) const
{
    // Term grade columns start at column 3, which maps to the first entry of m_termColumns; any
    // other column gives -1.
    const int i = column - 3;
    return i >= 0 && i < int(m_termColumns.size()) ? m_termColumns[size_t(i)] : -1;
}

int GradeSheetModel::FieldRow(const QString& field) const
{
    const int f = m_session.Class().ExamFieldIndex(field);
    // The field's position is also its header row; an absent field gives -1.
    return f < 1 ? -1 : f;
}

QString GradeSheetModel::FieldOfRow(int row) const
{
    const QStringList& names = m_session.Class().examFieldNames;
    return row >= 1 && row <= names.size() ? names[row - 1] : QString();
}

QString GradeSheetModel::FieldLabel(int field) const
{
    const classtype& doc = m_session.Class();
    // The weight row and, when team projects exist, the style row get their own labels; every
    // other field shows its name.
    if (field == m_weightField)
        return QStringLiteral("% of Grade");
    if (field == m_styleField && !doc.teamProjects.isEmpty())
        return QStringLiteral("Team/Test Type");
    return FieldOfRow(field);
}

QString GradeSheetModel::GradeText(const QString& grade) const
{
    // An empty grade stays empty; otherwise grade "87" becomes "87 (" followed by the scale's
    // description for 87 and ")".
    if (grade.isEmpty())
        return {};
    return grade + QStringLiteral(" (") +
           FinalGradeDescription(m_session.Class(), m_scales, ScoreValue(grade)) + QLatin1Char(')');
}

QVariant GradeSheetModel::data(const QModelIndex& index, int role) const
{
    ++m_dataCalls;
    if (!index.isValid())
        return {};
    const Row row = RowAt(index.row());
    switch (row.kind) {
    case RowKind::Names:
    case RowKind::ExamField:
        return HeaderData(row, index.column(), role);
    case RowKind::Student:
        return StudentData(row.index, index.column(), role);
    case RowKind::Team:
        return TeamData(row.index, index.column(), role);
    }
    return {};
}

QVariant GradeSheetModel::HeaderData(const Row& row, int column, int role) const
{
    const classtype& doc = m_session.Class();
    const int exam = ExamAt(column);
    // Fixed header cells and the computed weight and method rows are tinted; every other header
    // cell is white.
    if (role == Qt::BackgroundRole)
        return QBrush(exam == 0 || row.index == m_weightField || row.index == m_methodField
                          ? kHeaderColour
                          : QColor(Qt::white));
    if (role == Qt::FontRole && exam == 0) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (exam == 0) {
        if (role != Qt::DisplayRole)
            return {};
        const int term = TermOfColumn(column);
        // In the names row, the fixed columns read "Name", "Final Grade", "Term Grade" for each
        // term column, and "#" for the remaining one.
        if (row.kind == RowKind::Names) {
            if (column == NameColumn)
                return QStringLiteral("Name");
            if (column == FinalColumn)
                return QStringLiteral("Final Grade");
            if (term > 0)
                return QStringLiteral("Term Grade");
            return QStringLiteral("#");
        }
        if (column == NameColumn)
            return FieldLabel(row.index);
        if (row.index == m_termField && term > 0)
            return doc.terms[size_t(term - 1)].name;
        // Max Points for the final and term columns comes from termPointsPossible, where index 0
        // belongs to the final column and index t to term t.
        if (row.index == m_maxField && (column == FinalColumn || term > 0)) {
            const int t = column == FinalColumn ? 0 : term;
            return t < doc.termPointsPossible.size() ? doc.termPointsPossible[t] : QString();
        }
        return {};
    }
    const ExamType& e = doc.exams[size_t(exam - 1)];
    if (row.kind == RowKind::Names) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return e.name;
        case GridRole::EditorKind:
            return int(GridEditor::Choice);
        case GridRole::Choices:
            return GradeSheetRules::CataloguedTestNames(m_session.Context());
        case GridRole::ChoicesEditable:
            return true;
        default:
            return {};
        }
    }
    const int f = row.index;
    // Field f is the exam's value at f - 1; a shorter values list reads as empty.
    const QString value = f <= e.values.size() ? e.values[f - 1] : QString();
    // Weights come from the computed examWeights rather than the stored field and are
    // display-only, matching flags().
    if (f == m_weightField) {
        if (role != Qt::DisplayRole)
            return {};
        return exam <= int(doc.examWeights.size()) ? FloatToText2(doc.examWeights[size_t(exam - 1)])
                                                   : QString();
    }
    if (f == m_methodField)
        return role == Qt::DisplayRole ? ScaleForExam(doc, exam).name : QVariant();
    // A date displays with four year digits and edits as a QDate in the date editor; SetHeader
    // turns the edited value back into stored text.
    if (f == m_dateField) {
        if (role == Qt::DisplayRole)
            return GradebookDateText(value);
        if (role == Qt::EditRole)
            return ParseStoredDate(value);
        if (role == GridRole::EditorKind)
            return int(GridEditor::Date);
        return {};
    }
    // The term field stores a term's start date but displays and edits as the matching term's
    // name, blank when no term matches.
    if (f == m_termField) {
        QString name;
        for (const TermType& t : doc.terms)
            if (t.start == value) {
                name = t.name;
                break;
            }
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return name;
        case GridRole::EditorKind:
            return int(GridEditor::Choice);
        case GridRole::Choices: {
            QStringList names;
            for (const TermType& t : doc.terms)
                names << t.name;
            return names;
        }
        default:
            return {};
        }
    }
    if (f == m_categoryField || f == m_styleField) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return value;
        case GridRole::EditorKind:
            return int(GridEditor::Choice);
        case GridRole::Choices: {
            QStringList choices;
            // Styles offer the standard test styles followed by the class's team projects.
            if (f == m_styleField)
                choices = StandardTestStyles() + doc.teamProjects;
            else
                for (const CategoryType& c : doc.categories)
                    choices << c.name;
            return choices;
        }
        default:
            return {};
        }
    }
    return role == Qt::DisplayRole || role == Qt::EditRole ? value : QVariant();
}

QVariant GradeSheetModel::StudentData(int student, int column, int role) const
{
    const classtype& doc = m_session.Class();
    const studenttype& s = doc.students[size_t(student - 1)];
    const int exam = ExamAt(column);
    if (exam == 0) {
        if (role == Qt::BackgroundRole)
            return QBrush(kFixedColour);
        // Fixed student cells answer only DisplayRole, except the name column, which also answers
        // EditRole so that it can be edited.
        if (role != Qt::DisplayRole && !(role == Qt::EditRole && column == NameColumn))
            return {};
        switch (column) {
        case NumberColumn:
            return QString::number(student);
        case NameColumn: {
            const QString name = s.Field(1);
            // A blank name displays as "?" but edits as its actual text.
            if (role == Qt::DisplayRole && name.trimmed().isEmpty())
                return QStringLiteral("?");
            return name;
        }
        case FinalColumn:
            // termGrades[0] holds the final grade and termGrades[t] the grade for term t.
            return s.termGrades.isEmpty() ? QString() : GradeText(s.termGrades[0]);
        default: {
            const int term = TermOfColumn(column);
            return term > 0 && term < s.termGrades.size() ? GradeText(s.termGrades[term]) : QString();
        }
        }
    }
    // A nonzero exam means this column lies inside m_examColumns.
    const int style = m_examColumns[size_t(column - FixedColumns())].style;
    const QString& score = exam <= s.scores.size() ? s.scores[exam - 1] : QString();
    // A check-mark exam shows only a check box, ticked when the score's value is nonzero; no text
    // is returned.
    if (style == int(StyleKind::CheckMark)) {
        if (role == Qt::CheckStateRole)
            return ScoreValue(score) != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return score;
    case GridRole::StruckOut:
        // The cell is struck out when the student's working score for this exam is kSkipScore.
        return exam <= s.workingScores.size() && s.workingScores[exam - 1] == kSkipScore;
    case Qt::BackgroundRole:
        if (style == int(StyleKind::Fixed) || style == int(StyleKind::Attendance))
            return QBrush(kReadOnlyColour);
        return {};
    default:
        return {};
    }
}

QVariant GradeSheetModel::TeamData(int team, int column, int role) const
{
    const classtype& doc = m_session.Class();
    if (role == Qt::BackgroundRole)
        return QBrush(kTeamColour);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int exam = ExamAt(column);
    if (exam == 0)
        return column == NameColumn ? QStringLiteral("Team ") + QString::number(team) : QVariant();
    // A team cell shows the score of the first student whose team-project field holds this team
    // number. The project is the exam's test style, and its student field is found by the
    // project's name.
    const QString project = doc.ExamFieldValue(exam, kExamTestStyle);
    if (!doc.IsTeamProject(project))
        return {};
    const int field = doc.FieldIndex(project);
    for (const studenttype& s : doc.students)
        if (ToIntLoose(s.Field(field)) == team)
            return s.Score(exam);
    return {};
}

Qt::ItemFlags GradeSheetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Row row = RowAt(index.row());
    const int exam = ExamAt(index.column());
    switch (row.kind) {
    case RowKind::Names:
        return exam > 0 ? base | Qt::ItemIsEditable : base;
    case RowKind::ExamField:
        // Fixed header cells and the computed weight and method rows cannot be edited.
        if (exam == 0 || row.index == m_weightField || row.index == m_methodField)
            return base;
        return base | Qt::ItemIsEditable;
    case RowKind::Student:
        if (exam == 0)
            return index.column() == NameColumn ? base | Qt::ItemIsEditable : base;
        // Check-mark columns are checkable rather than editable, so their edits arrive as
        // CheckStateRole.
        if (m_examColumns[size_t(index.column() - FixedColumns())].style == int(StyleKind::CheckMark))
            return base | Qt::ItemIsUserCheckable;
        return base | Qt::ItemIsEditable;
    case RowKind::Team: {
        if (exam == 0)
            return base;
        const classtype& doc = m_session.Class();
        return doc.IsTeamProject(doc.ExamFieldValue(exam, kExamTestStyle)) ? base | Qt::ItemIsEditable : base;
    }
    }
    return base;
}

bool GradeSheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    const Row row = RowAt(index.row());
    const int exam = ExamAt(index.column());
    classtype& doc = m_session.Class();
    switch (row.kind) {
    case RowKind::Names:
    case RowKind::ExamField:
        return role == Qt::EditRole && SetHeader(row, index.column(), value);
    case RowKind::Student:
        if (exam == 0) {
            if (index.column() != NameColumn || role != Qt::EditRole)
                return false;
            studenttype& s = doc.students[size_t(row.index - 1)];
            // An unchanged name opens no edit; a changed one only marks the class modified and
            // does not trigger a recompute.
            if (s.Field(1) == value.toString())
                return false;
            m_session.BeginEdit();
            s.SetField(1, value.toString());
            m_session.MarkModified();
            return true;
        }
        if (role == Qt::CheckStateRole) {
            GradeSheetRules::SetCheck(m_session, row.index, exam,
                                      Qt::CheckState(value.toInt()) == Qt::Checked);
            // m_lastChangedRow holds the row of the last checked or accepted score. A score that
            // TypeScore declines leaves it as it was, though setData still returns true.
            m_lastChangedRow = index.row();
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        if (GradeSheetRules::TypeScore(m_session, row.index, exam, value.toString()))
            m_lastChangedRow = index.row();
        return true;
    case RowKind::Team:
        if (role != Qt::EditRole || exam == 0)
            return false;
        if (GradeSheetRules::TypeTeamScore(m_session, row.index, exam, value.toString()))
            m_lastChangedRow = index.row();
        return true;
    }
    return false;
}

bool GradeSheetModel::SetHeader(const Row& row, int column, const QVariant& value)
{
    const int exam = ExamAt(column);
    if (exam == 0)
        return false;
    if (row.kind == RowKind::Names) {
        GradeSheetRules::SetExamName(m_session, exam, value.toString());
        return true;
    }
    const QString field = FieldOfRow(row.index);
    QString text = value.toString();
    // A date arrives either as a QDate from the date editor or as typed short-date text; both are
    // turned into the stored form.
    if (row.index == m_dateField)
        text =
            value.typeId() == QMetaType::QDate ? FormatStoredDate(value.toDate()) : ShortDateToStored(text);
    // Some field changes need more interface: team rows through teamRowsWanted, or the "Attend Max
    // Pts A Day" option shown on the session.
    switch (GradeSheetRules::SetExamField(m_session, exam, field, text)) {
    case GradeSheetRules::HeaderOutcome::ShowTeamRows:
        emit teamRowsWanted();
        break;
    case GradeSheetRules::HeaderOutcome::ShowAttendanceOption:
        m_session.ShowOption(QStringLiteral("Attend Max Pts A Day"));
        break;
    default:
        break;
    }
    return true;
}

// Pastes a block with its top-left corner at (row, column). Only cells that land on student rows
// and exam columns are collected, and they go to PasteScores in one call. When PasteScores returns
// true, m_lastChangedRow becomes -1, which names no single row.
void GradeSheetModel::Paste(int row, int column, const QList<QStringList>& block)
{
    QList<GradeSheetRules::PastedScore> scores;
    for (int r = 0; r < block.size(); ++r) {
        const Row target = RowAt(row + r);
        if (target.kind != RowKind::Student || row + r >= rowCount())
            continue;
        for (int c = 0; c < block[r].size(); ++c) {
            const int exam = ExamAt(column + c);
            if (exam > 0)
                scores << GradeSheetRules::PastedScore{target.index, exam, block[r][c]};
        }
    }
    if (GradeSheetRules::PasteScores(m_session, scores))
        m_lastChangedRow = -1;
}
