#pragma once

#include <QString>

class AppContext;
class QWidget;

// Pictures of the gradebook editor for the user guide: each page on the
// first catalogued class, the grade sheet of a 35-student class at twice
// the screen scale, and the seating chart window. False when a picture
// could not be saved.
bool TakeClassScreenshots(AppContext& context, QWidget& mainWindow, const QString& folder);

// The test editor's page view on a crossword and on a word find, added to a
// copy of the first catalogued test.
bool TakePuzzleScreenshots(AppContext& context, QWidget& mainWindow, const QString& folder);
