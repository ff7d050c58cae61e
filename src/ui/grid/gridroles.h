#pragma once

#include <Qt>

// What a model tells a FrozenGrid about a cell beyond text and check state.
namespace GridRole {
enum : int {
    // How the cell is edited: a GridEditor value (Text when absent).
    EditorKind = Qt::UserRole + 100,
    // The texts a drop-down offers (QStringList).
    Choices,
    // True when a drop-down also takes typed text that is not in its list.
    ChoicesEditable,
    // True when the text is drawn on white with a line through its middle
    // (a score that does not count).
    StruckOut,
};
} // namespace GridRole

// Dates come to and from the model as QDate in Qt::EditRole.
enum class GridEditor { Text = 0, Choice, Date };
