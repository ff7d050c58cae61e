#pragma once

#include <functional>

// The best wall time of a few runs of the work, in seconds: the number the
// side-by-side summaries compare, least disturbed by other work.
double BestOf(int rounds, const std::function<void()>& work);
