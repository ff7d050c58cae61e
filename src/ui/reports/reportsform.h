#pragma once

#include "gradebook/classtype.h"
#include "reports/lessonextract.h"
#include "reports/reportdocument.h"
#include "ui/printing/printtest.h"

#include <QMainWindow>
#include <memory>

class AppContext;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ReportPreview;
class ReportRenderer;

// The report designer: the object list, the page preview, a panel with the
// selected object's settings, the class and page shown, and the commands
// that open, save, print and export the report.
class TReportsForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TReportsForm(AppContext& context, QWidget* parent = nullptr);
    ~TReportsForm() override;

    ReportDocument& Document() { return m_document; }
    // Starts a new report (after the save question); false when cancelled.
    bool NewReport();
    // Opens the catalogued report at a 1-based position.
    bool OpenReport(int catalogueIndex);
    bool SaveReport();
    // Shows the class from this file; false when it cannot be read.
    bool ShowClass(const QString& path);
    void ShowPage(int page);
    int Page() const { return m_page; }

    // The commands a teacher uses to hand the report on. Printing asks
    // through these dialogs; a test answers them.
    void SetPrintAsks(PrintAsks asks) { m_asks = std::move(asks); }
    // Prints the page shown.
    bool PrintThis();
    // Prints every page for each class checked in the class picker, all in
    // one print document; classes that cannot be loaded are reported.
    int PrintClasses();
    bool ExportToPdf(const QString& path);
    bool SaveAsHtml(const QString& path);

    // The object list and the settings panel, for tests and the menus.
    // Text, Grid and Attendance objects are set up in their dialog first;
    // cancelling it adds nothing.
    void AddObject(ReportKind kind, bool gradebook = false);
    // Selects an object; a click on the object already selected opens its
    // dialog.
    void SelectObject(int position);
    void ClickObject(int position);
    // Opens the selected object's dialog; false when it has none or it was
    // cancelled.
    bool EditSelected();
    int SelectedObject() const { return m_selected; }
    QListWidget* ObjectList() const { return m_objects; }
    ReportPreview* Preview() const { return m_preview; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void Refresh();
    void FillObjectList();
    void FillClasses();
    void FillPages();
    void LoadSettings();
    void StoreSettings();
    bool AskToSave();
    bool EditObject(ReportObject& object);
    void Inform(const QString& text);

    AppContext& m_context;
    PrintAsks m_asks;
    ReportDocument m_document;
    classtype m_class;
    QString m_classPath;
    LessonPlanCache m_lessons;
    std::unique_ptr<ReportRenderer> m_renderer;
    int m_page = 1;
    int m_selected = 0;
    bool m_filling = false;

    QListWidget* m_objects = nullptr;
    ReportPreview* m_preview = nullptr;
    QComboBox* m_classes = nullptr;
    QComboBox* m_pages = nullptr;
    QComboBox* m_addKind = nullptr;
    QComboBox* m_pageLoop = nullptr;
    QComboBox* m_term = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_edit = nullptr;
    QComboBox* m_horizontal = nullptr;
    QComboBox* m_vertical = nullptr;
    QCheckBox* m_box = nullptr;
    QCheckBox* m_center = nullptr;
    QLineEdit* m_caption = nullptr;
};

class QWidget;
// Registers the designer for "New Report" and "Open Report".
void RegisterReports(AppContext& context, QWidget* owner);
