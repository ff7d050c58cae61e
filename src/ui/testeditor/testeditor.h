#pragma once

#include "ui/testeditor/testitems.h"

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

class AppContext;
class QAction;
class QLabel;
class QToolButton;
class TestPageView;
class TestLayout;

enum class TestEditorMode {
    Editing,
    // Picking questions from the data bank: only OK and Cancel, and a
    // click toggles an item's mark.
    Import,
};

// The test editor ("Edit Test - " + name): the current test laid out as it
// will print, the item selected by clicking it (or with the arrow keys), and
// the commands that add, edit, delete, move, randomize, save, print and post.
// Every editing command writes the auto-save file while the test has
// unsaved changes; closing asks whether to save them.
class TEditTest : public QMainWindow
{
    Q_OBJECT
public:
    // The commands, by the object name of their action.
    enum class Command {
        AddSection,
        AddQuestion,
        CreateCrossword,
        Edit,
        Delete,
        UndoDelete,
        MoveUp,
        MoveDown,
        TestOptions,
        Randomize,
        Post,
        Print,
        ImportFromDatabank,
        AddToGradebook,
        Ok,
        Cancel,
        New,
        Open,
        Save,
        SaveAs,
        PreviousItem,
        NextItem,
        OpenItem,
        ZoomIn,
        ZoomOut,
    };
    // The save dialog of "Save As": the chosen path, empty when cancelled.
    using SaveAsChooser = std::function<QString(QWidget* parent, const QString& startPath)>;

    TEditTest(AppContext& context, TestEditorMode mode, QWidget* parent = nullptr);
    ~TEditTest() override;

    TestEditorMode Mode() const { return m_mode; }
    QAction* Action(Command command) const { return m_actions.at(command); }
    TestPageView* View() const { return m_view; }
    QLabel* PointsLabel() const { return m_points; }
    void SetSaveAsChooser(SaveAsChooser chooser) { m_chooseSaveAs = std::move(chooser); }
    // "Open Test" over the given window: the program's one dialog.
    void SetOpenTestDialog(std::function<void(QWidget* over)> show) { m_showOpenTest = std::move(show); }

    // Entry points of the main window and "Open Test". Each shows the editor
    // and is false when the teacher cancelled or refused.
    bool StartNewTest();
    bool OpenTestFile(const QString& path);
    // From "Open Test": offers to save the current test first; a refused
    // posted test puts the previous one back.
    bool SwitchToTest(const QString& path);

    // "Do you want to save the changes ...?": false when the command that
    // asked must stop (Cancel, a refused posted-test warning, a failed save).
    bool AskToSaveChanges();
    bool Save();
    bool SaveAs();
    // Writes the auto-save file when the test has unsaved changes.
    void AutoSave();

    // What a click does: selects the item, or opens its editor when it was
    // already selected; in import mode toggles its mark.
    void ClickItem(const TestItem& item);
    // Selects one item (none clears the selection).
    void SelectItem(const TestItem& item);
    // Lays the test out again and shows it with the buttons that apply, the
    // points and the caption.
    void Refresh();
    const TestLayout* Layout() const { return m_layout.get(); }

    // Import mode: shows the window and waits for it to close; true when it
    // closed with OK.
    bool RunImport();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildWindow();
    QAction* AddAction(Command command, const QString& text, const QString& objectName,
                       const QKeySequence& key, void (TEditTest::*slot)());

    // The commands.
    void AddSection();
    void AddQuestion();
    void AddNewQuestion(int kind);
    void CreateCrossword();
    void EditSelected();
    void DeleteSelected();
    void UndoDelete();
    void MoveUp();
    void MoveDown();
    void ShowTestOptions();
    void RandomizeTest();
    void PostTest();
    void PrintTest();
    // Before the same exam is printed for everyone: randomizing unshuffled
    // matching questions is offered, then saving; false when the teacher
    // cancelled the save.
    bool OfferRandomizing();
    void ImportFromDatabank();
    void AddToGradebook();
    void CloseWithOk();
    void CloseWithCancel();
    void NewCommand();
    void OpenCommand();
    void SaveCommand();
    void SaveAsCommand();
    void PreviousItem();
    void NextItem();
    void OpenSelectedItem();

    bool ShowEditor();
    bool ShowOptionsDialog(bool newTest);
    void OpenItemEditor(const TestItem& item);
    void MoveSelection(int step);
    // After an editing command: refresh, then the auto-save.
    void Edited();
    void DeleteAutoSaveFile();
    void PagePressed(int page, const QPointF& point);
    TestItem HitTest(int page, const QPointF& point) const;
    void PaintPage(QPainter& painter, int page);
    // Lays out the crosswords and word finds that have no stored layout yet,
    // for pages of this width (pixels at 96 dpi) as printing does; a failure
    // is told once, since the question records it.
    void BuildMissingPuzzles(double pageWidth);
    // The selection (and import marks) changed, the test did not: shown
    // without laying out again.
    void ShowSelection();
    void UpdateCommands();

    AppContext& m_context;
    TestEditorMode m_mode;
    std::map<Command, QAction*> m_actions;
    TestPageView* m_view = nullptr;
    std::unique_ptr<TestLayout> m_layout;
    QLabel* m_points = nullptr;
    std::function<void(QWidget*)> m_showOpenTest;
    SaveAsChooser m_chooseSaveAs;
    // One-shot flags of the OK and Cancel buttons.
    bool m_saveWithoutAsking = false;
    bool m_abort = false;
    bool m_importAccepted = false;
    // A failed auto-save is told once while the editor is open.
    bool m_autoSaveFailureTold = false;
};
