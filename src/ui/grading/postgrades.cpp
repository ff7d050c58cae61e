/*
 * Runs Post Grades for one test. PostExamGrades asks for the options, refuses while the gradebook
 * editor is open, takes a fresh exam list, clears each exam's last-post flags and saves them, then
 * loads the test. PostIntoClasses walks the gradebook catalogue and posts into each class,
 * gathering warnings and messages in texts. SendResults mails and posts results only when every
 * class was done and mailing was chosen. The result dialog reads the last-post flags, so it shows
 * this post alone.
 */
#include "ui/grading/postgrades.h"

#include "core/appcontext.h"
#include "core/fileioobj.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "core/settings.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "net/encoding.h"
#include "net/interpreters.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/grading/gradingsupport.h"
#include "ui/online/onlinesession.h"
#include "ui/online/statusdialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A failed save is reported and the caller carries on.
void Save(AppContext& context, const TestData& list)
{
    if (const Status saved = SaveExamList(list, context.Paths().exams); !saved)
        context.GetPrompter().Inform(saved.Error());
}

// The class files of the catalogue, each loaded, posted into and saved,
// under the "Processing Post..." box. Cancel stops before the next class:
// the classes done keep their grades. False when cancelled.
bool PostIntoClasses(AppContext& context, TestData& list, const testtype& test, const PostOptions& options,
                     PostServices services, PostTexts& texts, QWidget* parent)
{
    Prompter& ask = context.GetPrompter();
    const FileIoObj& books = context.Catalogue(Category::Gbooks);
    TStatusDialog box(parent);
    box.Start(QStringLiteral("Processing Post..."));
    box.show();
    // The box stays in front: it steps aside while a question is asked.
    const auto askOverwrite = services.askOverwrite;
    // The wrapper keeps the earlier askOverwrite by value. services is this call's own copy, so
    // the caller's hook stays unwrapped.
    services.askOverwrite = [&box, askOverwrite](const QString& question) {
        box.hide();
        const bool yes = askOverwrite(question);
        box.show();
        return yes;
    };
    // Catalogue entries are 1-based. Progress counts the classes finished before this one: with 3
    // classes it reads 0, then 1, then 2 of 3.
    for (int i = 1; i <= books.Count(); ++i) {
        const CatalogueEntry entry = books.GetEntry(i);
        box.SetStatus(QStringLiteral("Loading ") + entry.name);
        box.ProgressLabel()->setText(QStringLiteral("Class %1 of %2").arg(i).arg(books.Count()));
        box.SetProgress(i - 1, books.Count());
        if (const auto& shown = GradingHooksOf(context).progressShown)
            shown(box);
        // Lets a click on Cancel reach the box before the check below. That check is made between
        // classes, never inside one.
        QCoreApplication::processEvents();
        if (box.Cancelled())
            return false;
        // A class whose file is gone is reported, never replaced by a blank one.
        if (!FileExists(entry.fileName)) {
            ask.Inform(QStringLiteral("Could not load class file ") + entry.name);
            continue;
        }
        classtype doc;
        if (const Status loaded = LoadClass(doc, entry.fileName, false, context); !loaded) {
            ask.Inform(loaded.Error());
            continue;
        }
        PostExamResults(context, doc, list, test, options, services, texts);
        // Class files are written only when posting to the gradebook. The exam list is saved after
        // every class, so a later cancel keeps the flags already set.
        if (options.toGradebook)
            if (const Status saved = SaveClass(doc, entry.fileName, context); !saved)
                ask.Inform(saved.Error());
        Save(context, list);
    }
    return true;
}

// The messages and results go to the server; the posting flags are set
// only from its confirmed reply.
void SendResults(AppContext& context, TestData& list, const PostTexts& texts, QWidget* parent)
{
    Prompter& ask = context.GetPrompter();
    // With no messages nothing is sent at all, POSTRESULTS included.
    if (texts.messageCount == 0) {
        ask.Inform(QStringLiteral("No students to email to."));
        return;
    }
    Net::FormRequest request(QStringLiteral("SENDEMAILS"));
    request.AddCredentials(context.Settings());
    if (!texts.results.isEmpty())
        request.Add(QStringLiteral("POSTRESULTS"), texts.results);
    request.Add(QStringLiteral("SENDEMAILS"), texts.messages);
    OnlineSession& session = OnlineSession::Of(context);
    const QByteArray body =
        session.Exchange(request.Text(), Net::PostMode::File, QStringLiteral("Sending to Server"), parent);
    const Net::ReplyOutcome outcome = Net::InterpretAction(body);
    // On a failed reply the posted flags stay as they were.
    if (!outcome.success) {
        ask.Inform(QStringLiteral("The grades could not be sent to the server; the students were not told."));
        return;
    }
    if (!outcome.message.isEmpty())
        ask.Inform(outcome.message);
    // Posted flags only ever turn on. An exam keeps a flag from an earlier post even when this
    // post left it out.
    for (HandedInExam& exam : list.exams) {
        exam.postedToGradebook = exam.postedToGradebook || exam.gradebookInLastPost;
        exam.postedToWeb = exam.postedToWeb || exam.webInLastPost;
    }
    Save(context, list);
}

QTableWidgetItem* Item(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Enabled only, so the cell can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

TPostExams::TPostExams(QWidget* parent)
    : QDialog(parent), m_gradebook(new QCheckBox(QStringLiteral("Post the exam to the GradeBook."))),
      m_mail(new QCheckBox(
          QStringLiteral("Email students their scores and post results to their WWW account!"))),
      m_nameOnly(new QCheckBox(
          QStringLiteral("Only post based on a person's name (ignore password and other id verifications)"))),
      m_warning(
          new QLabel(QStringLiteral("Warning!  You should only use this option if you do not have more than "
                                    "one student with the SAME NAME.")))
{
    setWindowTitle(QStringLiteral("Post Exams"));
    // Both boxes start checked. The warning shows only while name-only is checked, following each
    // toggle.
    m_gradebook->setChecked(true);
    m_mail->setChecked(true);
    m_warning->setStyleSheet(QStringLiteral("color: #c00000"));
    m_warning->setWordWrap(true);
    m_warning->setVisible(false);
    connect(m_nameOnly, &QCheckBox::toggled, m_warning, &QLabel::setVisible);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_gradebook);
    layout->addWidget(m_mail);
    layout->addWidget(m_nameOnly);
    layout->addWidget(m_warning);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

PostOptions TPostExams::Options() const
{
    PostOptions options;
    options.toGradebook = m_gradebook->isChecked();
    options.mailStudents = m_mail->isChecked();
    options.nameOnly = m_nameOnly->isChecked();
    return options;
}

TPostResult::TPostResult(const TestData& list, const QString& testName, QWidget* parent)
    : QDialog(parent), m_table(new QTableWidget)
{
    setWindowTitle(QStringLiteral("Result of Posting Exam"));
    const QString tick = QStringLiteral("\u2714");
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Student Name"), QStringLiteral("Posted to GradeBook"),
                                        QStringLiteral("Posted to WWW")});
    for (const HandedInExam& exam : list.exams) {
        // Exams of other tests are skipped, comparing names without regard to case.
        if (exam.testName.compare(testName, Qt::CaseInsensitive) != 0)
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        m_table->setItem(row, 0, Item(exam.studentName));
        m_table->setItem(row, 1, Item(exam.gradebookInLastPost ? tick : QString()));
        m_table->setItem(row, 2, Item(exam.webInLastPost ? tick : QString()));
        for (int c = 1; c <= 2; ++c)
            m_table->item(row, c)->setTextAlignment(Qt::AlignCenter);
    }
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->resizeColumnsToContents();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The following is the result of your post selection:")));
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(520, 360);
}

bool PostExamGrades(AppContext& context, const QString& testName, QWidget* parent)
{
    // Returns false, with nothing posted, when the options are cancelled, the gradebook editor is
    // open, the list can't be used or the test fails to load. After that it returns true, even if
    // posting was cancelled.
    TPostExams options(parent);
    if (RunGradingDialog(context, options) != QDialog::Accepted)
        return false;
    const PostOptions chosen = options.Options();
    Prompter& ask = context.GetPrompter();
    // A class open in the gradebook would be saved over the posted grades.
    if (OnlineSession::Of(context).Editors().gradebookEditorOpen) {
        ask.Inform(QStringLiteral("Please close the gradebook before posting grades; the grades were not "
                                  "posted."));
        return false;
    }

    TestData list;
    if (!FreshExamList(context, list))
        return false;
    // The flags are cleared and saved before any class is touched, so the flags that SendResults
    // and the result dialog read come from this post only.
    for (HandedInExam& exam : list.exams) {
        exam.gradebookInLastPost = false;
        exam.webInLastPost = false;
    }
    Save(context, list);

    const ExamTest test = LoadExamTest(context, testName);
    if (!test.status) {
        ask.Inform(test.status.Error());
        return false;
    }
    PostServices services;
    // The plain question; PostIntoClasses wraps it so its progress box steps aside.
    services.askOverwrite = [&ask](const QString& question) { return ask.AskYesNo(question); };
    services.formHandler = OnlineSession::Of(context).Endpoint().FormHandlerUrl().toString();
    services.siteAddress = FeatureDispatch::Of(context).SiteAddress(context);
    PostTexts texts;
    const bool finished = PostIntoClasses(context, list, test.test, chosen, services, texts, parent);
    // Warnings are shown whether or not posting finished.
    if (!texts.warnings.isEmpty())
        ask.Inform(texts.warnings.join(u'\n'));
    // Mail goes out only after every class was processed.
    if (!finished)
        ask.Inform(QStringLiteral("Posting was cancelled: the classes posted so far keep the grades, and no "
                                  "e-mail was sent."));
    else if (chosen.mailStudents)
        SendResults(context, list, texts, parent);

    // Shown even after a cancel, with the flags of the classes that were done.
    TPostResult result(list, testName, parent);
    RunGradingDialog(context, result);
    return true;
}
