#pragma once

#include "exams/answerarray.h"

// The answers of one random version of a math question, in the roles of a
// question's TA, ANS and ANM.
struct DupeQuestionType
{
    markarray TA;
    answerarray ANS;
    answerarray ANM;
};
