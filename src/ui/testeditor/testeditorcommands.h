#pragma once

#include <functional>

class AppContext;
class QWidget;
class TEditTest;

// Registers the test editor with the context's FeatureDispatch: a new test,
// opening a test (the main window) and switching tests ("Open Test"). The
// editor is created once, as a window of its own owned by `owner`; it also
// answers the test document's "save changes?" question. Returned for the
// window list and for tests. `showOpenTest` shows the "Open Test" dialog
// over a window.
TEditTest* RegisterTestEditor(AppContext& context, QWidget* owner,
                              std::function<void(QWidget* over)> showOpenTest = {});
