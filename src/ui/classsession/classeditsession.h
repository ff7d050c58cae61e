#pragma once

#include <QObject>
#include <QString>
#include <memory>

class AppContext;
class ClassDocument;
class classtype;

// The class a gradebook editor has open, shared by all its pages: the
// document, where it is filed, which part of the grade sheet is on show,
// the current student, and the automatic save. Pages change the class
// through it:
//
//     session.BeginEdit();          // the automatic save check comes first
//     ... change session.Class() ...
//     session.Recompute();          // or RecomputeStudent(n) / MarkModified()
//
// and listen to `changed()` (emitted after every edit, once the grades are
// recomputed) to show the new values.
class ClassEditSession : public QObject
{
    Q_OBJECT
public:
    // What the grade sheet shows: every exam, one term's, one term's and
    // one category's, or the students' fields instead of scores.
    enum class ViewKind { AllExams, Term, TermCategory, StudentInfo };
    struct SheetView
    {
        ViewKind kind = ViewKind::AllExams;
        int term = 0;     // 1-based with Term and TermCategory
        int category = 0; // 1-based with TermCategory
        bool operator==(const SheetView&) const = default;
    };

    // The file name of a class that was never saved.
    static QString UnnamedFileName() { return QStringLiteral("UNNAMED_GBOOK"); }

    explicit ClassEditSession(AppContext& context, QObject* parent = nullptr);
    ~ClassEditSession() override;

    AppContext& Context() const { return m_context; }
    ClassDocument& Document() const { return *m_document; }
    classtype& Class() const;

    // The class file, or UnnamedFileName() for a class never saved.
    QString FileName() const;
    bool IsUnnamed() const { return FileName() == UnnamedFileName(); }
    // Position in the GBOOKS catalogue; -1 when not catalogued.
    int CatalogueIndex() const { return m_catalogueIndex; }
    void SetCatalogueIndex(int index) { m_catalogueIndex = index; }
    // Takes over another class (opened or made); resets the view, the
    // current student and the automatic save clock.
    void Replace(std::unique_ptr<ClassDocument> document, int catalogueIndex);
    // The class name when the class was opened (for renaming its planner).
    const QString& OriginalName() const { return m_originalName; }

    const SheetView& View() const { return m_view; }
    void SetView(const SheetView& view);
    // 1-based; 0 for none.
    int CurrentStudent() const { return m_currentStudent; }
    void SetCurrentStudent(int student);

    // The automatic save check that every edit makes first: after more than
    // 180 seconds a modified class is written to the automatic save file
    // (never to its own file), which stays modified.
    void BeginEdit();
    // The class changed without any grade depending on it.
    void MarkModified();
    // The whole class is recomputed (header rows, terms, categories, ...).
    void Recompute();
    // Only one student's grades (1-based), or with 0 every student's
    // results with the weights as they are.
    void RecomputeStudent(int student);
    // Tells the pages that something they show changed without an edit
    // (a save that named blank students, a new catalogue entry).
    void Refresh() { emit changed(); }
    // While `changed()` is being emitted: the one student (1-based) whose
    // grades alone changed, so a view may repaint that student only; 0 when
    // anything may have changed.
    int ChangedStudent() const { return m_changedStudent; }

    // Writes the class to the automatic save file now; a failure is told
    // once per class.
    void AutoSave();
    // Asks a page to show the Options page at the named option row.
    void ShowOption(const QString& option) { emit optionRequested(option); }

signals:
    void changed();
    void replaced();
    void viewChanged();
    void currentStudentChanged(int student);
    void optionRequested(const QString& option);

private:
    void ResetAutoSaveClock();
    int SecondsOfDay() const;

    AppContext& m_context;
    std::unique_ptr<ClassDocument> m_document;
    int m_catalogueIndex = -1;
    QString m_originalName;
    SheetView m_view;
    int m_currentStudent = 0;
    int m_autoSaveClock = 0;
    bool m_autoSaveFailureTold = false;
    int m_changedStudent = 0;
};
