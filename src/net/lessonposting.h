#pragma once

#include "lessons/lessontypes.h"
#include "net/testposting.h"

#include <QString>
#include <vector>

// The two posting texts of a lesson plan, sent by "POSTLESSON" and with the
// gradebook of the class the plan belongs to: the plan block (every event
// with its form's values) and the share block (the events the teacher shares
// with other educators; empty when there are none).
namespace Net {

struct LessonPosting
{
    QString plan;
    QString share;
};

// Puts the plan's events in date order (then time order) - the list itself,
// so a plan saved afterwards keeps that order - and renders both blocks.
// Events whose date cannot be read stay in the plan but are not posted.
// Rich field values become HTML through `rtfToHtml`; plain ones are escaped.
LessonPosting BuildLessonPosting(LessonPlan& plan, const std::vector<FieldData>& forms,
                                 const RtfToHtml& rtfToHtml);

} // namespace Net
