#pragma once

class AppContext;
class classtype;

// Rebuilds every derived value of a class from what was entered: working
// scores, exam weights, term and final grades, points, category results,
// ranks, statistics and attendance counts. Runs after every load and after
// every change that adds or removes exams, students, categories, terms or
// attendance codes.
void RecomputeClass(classtype& doc, AppContext& context);
