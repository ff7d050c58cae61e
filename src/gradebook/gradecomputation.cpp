#include "gradebook/gradecomputation.h"

#include "core/appcontext.h"
#include "gradebook/classtype.h"

void RecomputeClass(classtype& doc, AppContext& context)
{
    // Filled by the grade computation: the pipeline of working scores,
    // weights, term results, ranks and attendance exams.
    (void)doc;
    (void)context;
}
