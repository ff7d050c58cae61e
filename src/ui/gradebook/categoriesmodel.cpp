/*
 * Backs the category grid. HeadedListModel supplies the header row and calls ItemCount, ItemData
 * and SetItem with 1-based category positions k, which index the session class's categories vector
 * as k - 1. Every cell opens a choice editor, but only the name column accepts text outside its
 * list. A changed value opens an edit on the session before the class is altered and triggers a
 * recompute afterwards. A value equal to the stored one returns false without opening an edit.
 */
#include "ui/gradebook/categoriesmodel.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "ui/classsession/classeditsession.h"
#include "ui/grid/gridroles.h"

namespace {

// Column positions as HeadedListModel passes them; any column past ScaleColumn falls into the
// default branches below and is treated as the drops column.
enum Column { NameColumn = 0, WeightColumn, ScaleColumn, DropsColumn };

// The 100 weight labels "1 %" through "100 %". SetItem stores whatever text the editor returns as
// the category's weight.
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
    : HeadedListModel(session,
                      {QStringLiteral("Category"), QStringLiteral("% of Grade"),
                       QStringLiteral("Grading Method"), QStringLiteral("# of Grades to Drop")},
                      parent)
{
}

int CategoriesModel::ItemCount() const
{
    return m_session.Class().CategoryCount();
}

QVariant CategoriesModel::ItemData(int k, int column, int role) const
{
    // The category is looked up before any role is checked, so k must lie in 1..CategoryCount for
    // every role asked.
    const CategoryType& category = m_session.Class().categories[size_t(k - 1)];
    // Every column uses a choice editor; ChoicesEditable lets only the name column take typed text
    // that is not in its list.
    if (role == GridRole::EditorKind)
        return int(GridEditor::Choice);
    if (role == GridRole::ChoicesEditable)
        return column == NameColumn;
    if (role == GridRole::Choices) {
        switch (column) {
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
        // The drops column offers 0 through 9, the same range SetItem clamps typed counts into.
        default: {
            QStringList drops;
            for (int d = 0; d <= 9; ++d)
                drops << QString::number(d);
            return drops;
        }
        }
    }
    // Display and edit share the stored text, with drops turned into a string; every other role
    // gets nothing.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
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

bool CategoriesModel::SetItem(int k, int column, const QVariant& value)
{
    classtype& doc = m_session.Class();
    // The category is looked up before the switch. A rename goes through classtype::RenameCategory
    // instead of assigning the name field.
    CategoryType& category = doc.categories[size_t(k - 1)];
    const QString text = value.toString();
    switch (column) {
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
        // The weights are summed after the new one is stored, so the total includes this edit;
        // weights reading 40, 40 and 30 sum to 110 and raise the warning. Recompute runs first,
        // and the edit is kept either way.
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
        // A typed count is clamped into 0..9 before the comparison, so an entry read as 12 is
        // stored as 9. An entry that clamps to the current count makes no edit.
        const int drops = std::clamp(ToIntLoose(text), 0, 9);
        if (drops == category.drops)
            return false;
        m_session.BeginEdit();
        category.drops = drops;
        break;
    }
    }
    // The name, scale and drops changes share this recompute; the weight branch returns early
    // after running its own.
    m_session.Recompute();
    return true;
}
