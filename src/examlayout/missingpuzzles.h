#pragma once

#include <QStringList>
#include <functional>

class AppContext;
struct questiontype;
struct testtype;

// Builds the layouts that the test's crosswords and word finds lack, for
// pages `pageWidth` pixels wide at 96 dpi, so that the page view, the
// preview and the paper all draw the same stored grid. `beforeBuild` hears
// of each question just before it is built (a status box). A failed build
// is recorded in its question, which is therefore not built again at the
// next layout; the failures' messages come back, one per failed question.
QStringList BuildMissingPuzzles(AppContext& context, testtype& test, double pageWidth,
                                const std::function<void(const questiontype&)>& beforeBuild = {});
