/*
 * Presents the class options as a two-column table. Row 0 holds the "Option"/"Value" headings, and
 * each later row maps through m_shown to an option name whose value is read from and written to
 * the session's class. Options() decides which names apply now. The model keeps the list it last
 * published in m_shown and resets itself only when that list changes; otherwise it repaints all
 * cells. Choices supplies the fixed or scale-derived value lists that turn a cell into a drop-down
 * and that setData checks typed text against.
 */
#include "ui/gradebook/optionsmodel.h"

#include "core/appcontext.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/classsession/classeditsession.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/grid/gridroles.h"
#include "ui/grid/gridstyle.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

// These names are both the row labels shown and the keys that every lookup below compares against,
// so a rename must be matched in each if-chain.
const QString kFinalMethod = QStringLiteral("Final Grade Method");
const QString kClassName = QStringLiteral("Class Name");
const QString kCourseId = QStringLiteral("Course ID");
const QString kDescription = QStringLiteral("Description");
const QString kAutoPost = QStringLiteral("Auto Post to Server");
const QString kPopupLesson = QStringLiteral("Popup Lesson At Start");
const QString kArrow = QStringLiteral("Arrow on Grades");
const QString kAttendMax = QStringLiteral("Attend Max Pts A Day");
const QString kViewTerms = QStringLiteral("View Terms");

// Flag options are shown and stored as the exact words "True" and "False"; setData treats only
// "True" as on.
QString Flag(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

bool IsFlagOption(const QString& option)
{
    return option == kAutoPost || option == kPopupLesson || option == kViewTerms;
}

} // namespace

OptionsModel::OptionsModel(ClassEditSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    // m_shown must be filled before any view asks for rows, because rowCount and OptionOf read
    // only this snapshot.
    m_shown = Options();
    auto refresh = [this] {
        const QStringList now = Options();
        // A changed option list needs a model reset because rows moved; turning on the attendance
        // grade, for example, inserts one row. An equal list only needs its values repainted, from
        // row 0 to the last row, in both columns.
        if (now != m_shown) {
            beginResetModel();
            m_shown = now;
            endResetModel();
        } else {
            emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
        }
    };
    connect(&session, &ClassEditSession::changed, this, refresh);
    connect(&session, &ClassEditSession::replaced, this, refresh);
}

QStringList OptionsModel::Options() const
{
    const classtype& doc = m_session.Class();
    QStringList options{kFinalMethod, kClassName, kCourseId, kDescription, kAutoPost};
    // The order here is the row order, and the optional rows slot in at fixed places. With all
    // three optional rows present there are nine rows after the header; with none there are six.
    if (FeatureDispatch::Of(m_session.Context()).IsAvailable(Feature::NewLessonPlan))
        options << kPopupLesson;
    options << kArrow;
    if (doc.attendanceGrade)
        options << kAttendMax;
    if (doc.TermCount() > 1)
        options << kViewTerms;
    return options;
}

int OptionsModel::RowOf(const QString& option) const
{
    const qsizetype i = m_shown.indexOf(option);
    // Rows are 1-based because row 0 is the heading, so list position 0 becomes row 1.
    return i < 0 ? -1 : int(i) + 1;
}

QString OptionsModel::OptionOf(int row) const
{
    // Row 0, or a row past the list, gives an empty name, which Value, Choices and HintOf all
    // answer with nothing.
    return row >= 1 && row <= m_shown.size() ? m_shown[row - 1] : QString();
}

QString OptionsModel::HintOf(int row) const
{
    const QString option = OptionOf(row);
    if (option == kFinalMethod)
        return QStringLiteral("Grading method to be used for final grades");
    if (option == kClassName)
        return QStringLiteral("Name of the class");
    if (option == kCourseId)
        return QStringLiteral("<Optional> Course ID");
    if (option == kDescription)
        return QStringLiteral("<Optional> Course Description");
    if (option == kAutoPost)
        return QStringLiteral("Set to TRUE to send your gradebook data to the Internet upon updates");
    if (option == kArrow)
        return QStringLiteral("Move arrow in this direction on main gradebook spreadsheet");
    if (option == kAttendMax)
        return QStringLiteral("Enter maximum number points for each day to be earned in attendance chart");
    // Popup Lesson At Start and View Terms fall through to here and have no hint.
    return {};
}

int OptionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_shown.size());
}

int OptionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QString OptionsModel::Value(const QString& option) const
{
    const classtype& doc = m_session.Class();
    if (option == kFinalMethod)
        return doc.finalGradeMethod;
    if (option == kClassName)
        return doc.className;
    if (option == kCourseId)
        return doc.courseId;
    if (option == kDescription)
        return doc.description;
    if (option == kAutoPost)
        return Flag(doc.autoPost);
    if (option == kPopupLesson)
        return Flag(doc.popupLesson);
    if (option == kArrow)
        return doc.arrowMove;
    if (option == kAttendMax)
        return QString::number(doc.attendanceMaxPoints);
    if (option == kViewTerms)
        return Flag(doc.viewTerms);
    return {};
}

QStringList OptionsModel::Choices(const QString& option) const
{
    if (IsFlagOption(option))
        return {QStringLiteral("True"), QStringLiteral("False")};
    if (option == kArrow)
        return {QStringLiteral("Down"), QStringLiteral("Right")};
    if (option == kFinalMethod) {
        // Only scales available for this class's id are offered, in the order the scale set lists
        // them. An empty result leaves the method as a free-text cell that setData accepts as
        // typed.
        const ScaleSet& scales = GradeScales(m_session.Context());
        QStringList names;
        for (const ScaleType& scale : scales.Scales())
            if (scales.ScaleIsAvailable(scale.name, m_session.Class().classId))
                names << scale.name;
        return names;
    }
    return {};
}

QVariant OptionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() == 0) {
        if (const QVariant style = GridHeadingStyle(role); style.isValid())
            return style;
        if (role == Qt::DisplayRole)
            return index.column() == 0 ? QStringLiteral("Option") : QStringLiteral("Value");
        return {};
    }
    const QString option = OptionOf(index.row());
    // The tooltip applies to both columns of an option row.
    if (role == Qt::ToolTipRole)
        return HintOf(index.row());
    if (index.column() == 0) {
        if (role == Qt::BackgroundRole)
            return QBrush(QColor(0xf4, 0xf4, 0xee));
        return role == Qt::DisplayRole ? option : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Value(option);
    case GridRole::EditorKind:
        // A non-empty choice list makes the value cell a drop-down; otherwise the cell is edited
        // as text.
        return int(Choices(option).isEmpty() ? GridEditor::Text : GridEditor::Choice);
    case GridRole::Choices:
        return Choices(option);
    default:
        return {};
    }
}

Qt::ItemFlags OptionsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() > 0 && index.column() == 1)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool OptionsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() == 0 || index.column() != 1)
        return false;
    const QString option = OptionOf(index.row());
    const QString text = value.toString();
    // Re-entering the current value returns false before BeginEdit, so no edit is begun and no
    // recompute follows.
    if (text == Value(option))
        return false;
    const QStringList choices = Choices(option);
    // Text outside a fixed list is refused, e.g. "Up" for the arrow or "yes" for a flag.
    if (!choices.isEmpty() && !choices.contains(text))
        return false;
    classtype& doc = m_session.Class();
    // BeginEdit precedes the change to the class, and Recompute follows it once, whichever field
    // was set.
    m_session.BeginEdit();
    const bool on = text == QLatin1String("True");
    if (option == kFinalMethod)
        doc.finalGradeMethod = text;
    else if (option == kClassName)
        doc.className = TrimTrailingSpaces(text);
    else if (option == kCourseId)
        doc.courseId = text;
    else if (option == kDescription)
        doc.description = text;
    else if (option == kAutoPost)
        doc.autoPost = on;
    else if (option == kPopupLesson)
        doc.popupLesson = on;
    else if (option == kArrow)
        doc.arrowMove = text;
    else if (option == kAttendMax)
        doc.attendanceMaxPoints = std::max(0, ToIntLoose(text));
    else if (option == kViewTerms)
        doc.viewTerms = on;
    m_session.Recompute();
    return true;
}
