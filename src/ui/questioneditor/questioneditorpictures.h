#pragma once

#include <QString>

class AppContext;

// Saves a picture of the question editor for each kind of question, filled
// with a sample question, as "question-editor-<kind>.png" in `folder` (the
// pictures of the user guide). The program's test is not touched. False
// when a picture could not be written.
bool SaveQuestionEditorPictures(AppContext& context, const QString& folder);
