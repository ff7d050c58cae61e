#pragma once

class AppContext;
class QWidget;

// Registers the lesson planner for "New Lesson Plan", "Open Lesson Plan"
// and the gradebook's "Planner". One planner window, owned by `owner`.
void RegisterLessonPlanner(AppContext& context, QWidget* owner);
