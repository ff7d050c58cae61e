#pragma once

class AppContext;
class QWidget;

// The dialogs that edit one item of the current test for the test editor.
// Each returns true when it stored a change (the undo copy is then gone).

// Section s, or a new section appended to the test when s is 0.
bool EditSectionDialog(AppContext& context, QWidget* parent, int s);
// The selected question of section s, or a new question appended to it;
// presetKind (a QuestionKind, -1 for none) chooses the kind of a new one.
bool EditQuestionDialog(AppContext& context, QWidget* parent, int s, bool newQuestion, int presetKind);
