#pragma once

#include "lessons/lessontypes.h"

#include <QString>
#include <functional>
#include <vector>

class AppContext;
class LessonDocument;
class QWidget;

// The texts a posted lesson plan travels as. Every line is a value in the
// server's text form followed by a carriage return; rich texts go as HTML
// through `toHtml`.
namespace LessonPosting {

using HtmlOf = std::function<QString(const QString& richText)>;

// The plan, its months, the forms and every event with a valid date (in
// the plan's order: sort it by date first).
QString PlanBlock(const LessonPlan& plan, const std::vector<FieldData>& forms, const HtmlOf& toHtml);
// The events shared with other educators; empty when none is.
QString ShareBlock(const LessonPlan& plan, const std::vector<FieldData>& forms, const HtmlOf& toHtml);

// "Post To Internet": offers to save a changed plan, asks for the class
// (or all of them), puts the events in date order and posts the plan.
// True when the server took it.
bool PostLessonPlan(AppContext& context, LessonDocument& document, QWidget* parent);

} // namespace LessonPosting
