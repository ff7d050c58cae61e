#include "ui/gradebook/categoriesmodel.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/gradebook/classeditsession.h"
#include "ui/grid/gridroles.h"
#include "ui/grid/gridstyle.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

enum Column { NameColumn = 0, WeightColumn, ScaleColumn, DropsColumn, ColumnCount };

QStringList WeightChoices()
{
    QStringList choices;
    for (int w = 1; w <= 100; ++w)
        choices << QString::number(w) + QStringLiteral(" %");
    return choices;
}

} // namespace

QStringList CategoriesModel::SuggestedNames()
{
    return {QStringLiteral("Attendance"),
            QStringLiteral("Class Activities"),
            QStringLiteral("Class Participation"),
            QStringLiteral("Final Exam"),
            QStringLiteral("Homework"),
            QStringLiteral("Lab"),
            QStringLiteral("Midterm Exam"),
            QStringLiteral("Papers"),
            QStringLiteral("Quiz"),
            QStringLiteral("Test")};
}

CategoriesModel::CategoriesModel(ClassEditSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{
    m_rows = rowCount();
    auto refresh = [this] {
        if (rowCount() != m_rows) {
            beginResetModel();
            endResetModel();
            m_rows = rowCount();
        } else {
            emit dataChanged(index(0, 0), index(m_rows - 1, ColumnCount - 1));
        }
    };
    connect(&session, &ClassEditSession::changed, this, refresh);
    connect(&session, &ClassEditSession::replaced, this, refresh);
}

int CategoriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_session.Class().CategoryCount();
}

int CategoriesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CategoriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.row() == 0) {
        if (const QVariant style = GridHeadingStyle(role); style.isValid())
            return style;
        if (role != Qt::DisplayRole)
            return {};
        static const QStringList headings{QStringLiteral("Category"), QStringLiteral("% of Grade"),
                                          QStringLiteral("Grading Method"),
                                          QStringLiteral("# of Grades to Drop")};
        return headings.value(index.column());
    }
    const CategoryType& category = m_session.Class().categories[size_t(index.row() - 1)];
    if (role == GridRole::EditorKind)
        return int(GridEditor::Choice);
    if (role == GridRole::ChoicesEditable)
        return index.column() == NameColumn;
    if (role == GridRole::Choices) {
        switch (index.column()) {
        case NameColumn:
            return SuggestedNames();
        case WeightColumn:
            return WeightChoices();
        case ScaleColumn: {
            // Another class's own scales ("~" names) are not this class's to use.
            const ScaleSet& scales = GradeScales(m_session.Context());
            QStringList names;
            for (const ScaleType& scale : scales.Scales())
                if (scales.ScaleIsAvailable(scale.name, m_session.Class().classId))
                    names << scale.name;
            return names;
        }
        default: {
            QStringList drops;
            for (int d = 0; d <= 9; ++d)
                drops << QString::number(d);
            return drops;
        }
        }
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return category.name;
    case WeightColumn:
        return category.weight;
    case ScaleColumn:
        return category.scale;
    default:
        return QString::number(category.drops);
    }
}

Qt::ItemFlags CategoriesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.row() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool CategoriesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() == 0)
        return false;
    classtype& doc = m_session.Class();
    const int k = index.row();
    CategoryType& category = doc.categories[size_t(k - 1)];
    const QString text = value.toString();
    switch (index.column()) {
    case NameColumn:
        if (text == category.name)
            return false;
        m_session.BeginEdit();
        doc.RenameCategory(k, text);
        break;
    case WeightColumn: {
        if (text == category.weight)
            return false;
        m_session.BeginEdit();
        category.weight = text;
        double sum = 0;
        for (const CategoryType& c : doc.categories)
            sum += ToFloatLoose(c.weight);
        m_session.Recompute();
        if (sum > 100)
            m_session.Context().GetPrompter().Inform(
                QStringLiteral("Warning: The sum of your categories is greater than 100%."));
        return true;
    }
    case ScaleColumn:
        if (text == category.scale)
            return false;
        m_session.BeginEdit();
        category.scale = text;
        break;
    default: {
        const int drops = std::clamp(ToIntLoose(text), 0, 9);
        if (drops == category.drops)
            return false;
        m_session.BeginEdit();
        category.drops = drops;
        break;
    }
    }
    m_session.Recompute();
    return true;
}
