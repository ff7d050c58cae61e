/*
 * Provides the table model for the grading-method grid. Row 0 is a header row, and rows 1 to n are
 * grades 1 to n of the chosen scale, so a row number is the grade number. Cell values are read
 * live from the shared scale set and the session's class. The model itself keeps only the chosen
 * scale and the counted exam. On changed, it clamps both and passes CatchUp a check that reports
 * whether either choice moved. On replaced, it resets fully. Edits arrive through setData or
 * SetColour and finish in Edited.
 */
#include "ui/gradebookpages/scalegradesmodel.h"

#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/statistics.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/gridheader.h"
#include "ui/grid/gridroles.h"

#include <QBrush>
#include <QFont>

// A name's index in this list is the stored specialScore value, and data and setData both rely on
// that order.
const QStringList& SpecialScoreNames()
{
    static const QStringList names{QStringLiteral("No"), QStringLiteral("Yes, use Multiplier"),
                                   QStringLiteral("Yes, Ignore Grade (Exempt)")};
    return names;
}

ScaleGradesModel::ScaleGradesModel(ClassEditSession& session, QObject* parent)
    : GridTableModel(parent), m_session(session)
{
    connect(&session, &ClassEditSession::changed, this, [this] {
        // The values are copied before clamping, so the check can report whether
        // KeepChoicesInRange changed them.
        const int scale = m_scale, exam = m_exam;
        CatchUp([&] {
            KeepChoicesInRange();
            return scale != m_scale || exam != m_exam;
        });
    });
    connect(&session, &ClassEditSession::replaced, this, &ScaleGradesModel::Reset);
}

// A position past the current count falls back to 0. For example, with three scales, m_scale 4
// becomes 0 (no scale), and an exam past ExamCount becomes the final grade.
void ScaleGradesModel::KeepChoicesInRange()
{
    if (m_scale > GradeScales(m_session.Context()).ScaleCount())
        m_scale = 0;
    if (m_exam > m_session.Class().ExamCount())
        m_exam = 0;
}

void ScaleGradesModel::Reset()
{
    // Clamping happens between begin and end, so attached views never see a row count for a scale
    // that is gone.
    beginResetModel();
    KeepChoicesInRange();
    endResetModel();
}

void ScaleGradesModel::SetScale(int scale)
{
    m_scale = scale;
    Reset();
}

void ScaleGradesModel::SetCountedExam(int exam)
{
    m_exam = exam;
    Reset();
}

int ScaleGradesModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const ScaleSet& scales = GradeScales(m_session.Context());
    // The header row always exists. A scale outside 1 to ScaleCount adds no grade rows.
    return 1 + (m_scale >= 1 && m_scale <= scales.ScaleCount() ? scales.Scale(m_scale).GradeCount() : 0);
}

int ScaleGradesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScaleGradesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() == 0) {
        static const QStringList headings{QStringLiteral("# Students"),
                                          QStringLiteral("Description"),
                                          QStringLiteral("Min Score Required"),
                                          QStringLiteral("Points For Avg"),
                                          QStringLiteral("Color"),
                                          QStringLiteral("Special Score"),
                                          QStringLiteral("Special Score Multiplier")};
        // headings.value gives an empty string for a column past the list.
        return HeaderRowData(role, headings.value(index.column()));
    }
    const ScaleSet& scales = GradeScales(m_session.Context());
    const int g = index.row();
    // Grade g can be read directly because grade rows exist only when m_scale is in range.
    const GradeType& grade = scales.Scale(m_scale).Grade(g);
    // The colour column shows only its background, with no text for display or edit.
    if (index.column() == ColorColumn) {
        if (role == Qt::BackgroundRole)
            return QBrush(ColourFromStored(grade.colour));
        return {};
    }
    if (index.column() == SpecialColumn) {
        // The special column declares a choice editor with its names, then falls through to the
        // display and edit text below.
        if (role == GridRole::EditorKind)
            return int(GridEditor::Choice);
        if (role == GridRole::Choices)
            return SpecialScoreNames();
    }
    // The description text is drawn in the grade's own colour.
    if (role == Qt::ForegroundRole && index.column() == DescriptionColumn)
        return QBrush(ColourFromStored(grade.colour));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case CountColumn:
        // The count is computed afresh on each request, using the counted exam (0 is the final
        // grade).
        return QString::number(GradeCount(m_session.Class(), scales, m_scale, g, m_exam));
    case DescriptionColumn:
        return grade.description;
    case MinColumn:
        return FloatToTextGeneral(grade.minScore);
    case PointsColumn:
        return FloatToTextGeneral(grade.pointsForAvg);
    case SpecialColumn:
        // A stored value outside the list is shown as "No".
        return SpecialScoreNames().value(grade.specialScore, SpecialScoreNames().first());
    case MultiplierColumn:
        return grade.multiplier;
    default:
        return {};
    }
}

Qt::ItemFlags ScaleGradesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The header, count and colour cells are read-only. Colours are changed through the page's
    // EditCell and SetColour instead.
    if (index.row() > 0 && index.column() != CountColumn && index.column() != ColorColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ScaleGradesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Editability is judged through flags, so the same read-only cells are refused here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    ScaleSet& scales = GradeScales(m_session.Context());
    GradeType& grade = scales.Scale(m_scale).Grade(index.row());
    const QString text = value.toString();
    m_session.BeginEdit();
    switch (index.column()) {
    case DescriptionColumn:
        grade.description = text;
        break;
    case MinColumn:
        grade.minScore = ToFloatLoose(text);
        break;
    case PointsColumn:
        grade.pointsForAvg = ToFloatLoose(text);
        break;
    case SpecialColumn:
        // Text that is not in the list gives indexOf -1, which is clamped to 0 ("No").
        grade.specialScore = std::max(0, int(SpecialScoreNames().indexOf(text)));
        break;
    case MultiplierColumn:
        grade.multiplier = text;
        break;
    default:
        return false;
    }
    Edited(index.row());
    return true;
}

void ScaleGradesModel::SetColour(int grade, int stored)
{
    ScaleSet& scales = GradeScales(m_session.Context());
    // A scale or grade out of range is ignored silently, with no edit opened.
    if (m_scale < 1 || m_scale > scales.ScaleCount() || grade < 1 ||
        grade > scales.Scale(m_scale).GradeCount())
        return;
    m_session.BeginEdit();
    scales.Scale(m_scale).Grade(grade).colour = stored;
    Edited(grade);
}

void ScaleGradesModel::Edited(int)
{
    // Touches the scale, then marks the class modified, then recomputes. Every successful edit
    // ends here.
    GradeScales(m_session.Context()).Touch(m_scale);
    m_session.Class().MarkModified();
    m_session.Recompute();
}
