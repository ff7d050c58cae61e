#pragma once

class AppContext;
class LessonDocument;
class QWidget;

namespace LessonPosting {

// "Post To Internet": offers to save a changed plan, asks for the class
// (or all of them), puts the events in date order and posts the plan.
// True when the server took it.
bool PostLessonPlan(AppContext& context, LessonDocument& document, QWidget* parent);

} // namespace LessonPosting
