/*
 * Carries out the grading commands of the feature dispatcher: opening a test's handed-in exams in
 * the grading window, and adding the current test as an exam column to chosen gradebooks.
 * OpenGradedExams merges a fresh exam list, lets the teacher pick a test when none is named, loads
 * that test, and runs the grading window, which receives the list and test by move.
 * RegisterGrading binds both commands to dispatch requests and supplies the exam names for the
 * graded exams page. Each handler falls back to the owner widget when the request carries no
 * parent.
 */
#include "ui/grading/gradingcommands.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "exams/testpoints.h"
#include "exams/teststate.h"
#include "gradebook/classdocument.h"
#include "gradebook/classoperations.h"
#include "grading/examlist.h"
#include "ui/classwindows/selectclasses.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/grading/gradingsupport.h"
#include "ui/grading/gradingwindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// available is always true for these handlers; done carries whether the command did anything.
FeatureResult Done(bool done)
{
    FeatureResult result;
    result.available = true;
    result.done = done;
    return result;
}

} // namespace

TSelectGradedExam::TSelectGradedExam(const QStringList& names, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget)
{
    setWindowTitle(QStringLiteral("Select EXAM To Review Grades"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Select the exam you would like to open, and then press OK.")));
    m_list->addItems(names);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click accepts the dialog the same way OK does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// This returns empty when no item is current or the current item is not selected, and
// OpenGradedExams treats empty as a cancel.
QString TSelectGradedExam::Chosen() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

bool OpenGradedExams(AppContext& context, const QString& testName, QWidget* parent)
{
    Prompter& ask = context.GetPrompter();
    TestData list;
    // FreshExamList has already shown any merge message, so a failure simply returns.
    if (!FreshExamList(context, list))
        return false;
    QString name = testName;
    if (name.isEmpty()) {
        TSelectGradedExam select(ExamTestNames(list), parent);
        if (RunGradingDialog(context, select) != QDialog::Accepted)
            return false;
        name = select.Chosen();
        if (name.isEmpty())
            return false;
    }
    ExamTest test = LoadExamTest(context, name);
    // When the test cannot be loaded, the teacher may remove its exams from the list (the default
    // is No), and the list is saved to the exams path. Either way nothing opens.
    if (!test.status) {
        ask.Inform(test.status.Error());
        if (ask.AskYesNoDefaultNo(QStringLiteral("Would you like to delete the grades exams for ") + name +
                                  QStringLiteral("?"))) {
            DeleteTestExams(list, name);
            if (const Status saved = SaveExamList(list, context.Paths().exams); !saved)
                ask.Inform(saved.Error());
        }
        return false;
    }
    // list and test are moved into the window and must not be used after this line.
    TGradingWindow window(context, std::move(list), name, std::move(test), parent);
    RunGradingDialog(context, window);
    return true;
}

bool AddExamToGradebooks(AppContext& context, QWidget* parent)
{
    // The test's points are worked out once and used for every chosen class.
    const testtype& test = CurrentTestDocument(context).Test();
    TSelectClasses picker(context, parent);
    picker.Open(TSelectClasses::Mode::CheckList,
                QStringLiteral("Select Classes to Add Exam to Gradebook..."));
    if (RunGradingDialog(context, picker) != QDialog::Accepted)
        return false;
    const TSelectClasses::Selection chosen = picker.Current();
    if (chosen.classes.empty())
        return false;
    Prompter& ask = context.GetPrompter();
    const FileIoObj& books = context.Catalogue(Category::Gbooks);
    const double points = TestPoints(test);
    for (const int position : chosen.classes) {
        const CatalogueEntry entry = books.GetEntry(position);
        ClassDocument document(entry.fileName);
        // A class whose file is missing or fails to load is reported and skipped, and the
        // remaining classes are still processed.
        if (!FileExists(entry.fileName) || !document.Load(context)) {
            ask.Inform(QStringLiteral("Could not load class file ") + entry.name);
            continue;
        }
        classtype& doc = document.Class();
        // The test's category is used only if the class already has a category of that name;
        // otherwise the exam is added with an empty category.
        const QString category = doc.CategoryIndex(test.TestCategory) >= 0 ? test.TestCategory : QString();
        AddExam(doc, context, test.TestName, category, 0, points);
        if (const Status saved = document.Save(context); !saved)
            ask.Inform(saved.Error());
    }
    // This message appears even when some classes failed. The function returns false only when the
    // picker was cancelled or no class was ticked.
    ask.Inform(QStringLiteral("Done adding exam to gradebooks."));
    return true;
}

void RegisterGrading(AppContext& context, QWidget* owner)
{
    FeatureDispatch& dispatch = FeatureDispatch::Of(context);
    // Each request for names merges the exam list again, so any merge message is shown each time.
    dispatch.SetGradedExamNames([](AppContext& c) {
        TestData list;
        FreshExamList(c, list);
        return ExamTestNames(list);
    });
    dispatch.Handle<OpenGradedExamsRequest>(
        [owner](AppContext& c, const OpenGradedExamsRequest& request, QWidget* parent) {
            return Done(OpenGradedExams(c, request.testName, parent ? parent : owner));
        });
    dispatch.Handle<AddExamToGradebookRequest>(
        [owner](AppContext& c, const AddExamToGradebookRequest&, QWidget* parent) {
            return Done(AddExamToGradebooks(c, parent ? parent : owner));
        });
}
