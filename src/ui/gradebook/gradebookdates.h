#pragma once

#include <QString>

// Every date the gradebook shows carries four year digits: a class spans
// years, and "01-02-03" on a grade sheet is a guess. Stored dates are
// "mm-dd-yyyy"; an unreadable one shows as it is stored.
QString GradebookDateText(const QString& stored);
