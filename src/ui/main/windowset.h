#pragma once

#include <memory>

class AppContext;
class MessageBoxPrompter;
class TSelectReport;
class TSelectTest;
class TTheMainForm;

// The windows of the program, each created once for the whole run, the
// main window first (it owns the others, so they close with it).
class WindowSet
{
public:
    // The prompter, when given, gets the main window and the "Select File"
    // dialog it shows boxes and lists over.
    explicit WindowSet(AppContext& context, MessageBoxPrompter* prompter = nullptr);
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    TTheMainForm& MainForm() const { return *m_mainForm; }
    TSelectTest& SelectTest() const { return *m_selectTest; }
    TSelectReport& SelectFile() const { return *m_selectFile; }

private:
    void CreateAll(AppContext& context);

    std::unique_ptr<TTheMainForm> m_mainForm;
    // Owned by the main window.
    TSelectTest* m_selectTest = nullptr;
    TSelectReport* m_selectFile = nullptr;
};
