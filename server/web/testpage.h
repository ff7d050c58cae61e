#pragma once

#include "attempts.h"
#include "posting.h"

#include <QString>

// The page a student takes a posted test on. Every kind of question gets
// its form controls named by its response key, filled from what was saved;
// puzzles are grids that the test script makes work with a mouse, a finger
// or the keyboard. The crossword's words never reach the browser, only
// their lengths.
namespace Server::Web {

QString TestPage(const PostedTestRow& row, const PostedTest& test, const Attempt& attempt,
                 const Session& session);

// The letters of a word find: the posted words where the layout puts them,
// other cells filled with letters that stay the same for this test.
QList<QString> WordFindRows(const PostedQuestion& q, quint32 seed);

} // namespace Server::Web
