/*
 * Lists the stored enrollees and files the checked ones into their classes. Load reads the
 * enrollee file and the catalogued classes, and Run shows nothing when the file cannot be read or
 * is empty. FillList makes one checkable row per record in the same order as m_records, and
 * EnrollSelected relies on that order to pair rows with records. ShowRecord shows the current
 * record's values beside its class's field names. EnrollSelected files the checked records, keeps
 * the unchecked and the failed ones, rewrites the file, and asks FeatureDispatch to email
 * passwords to new students of each class file touched.
 */
#include "ui/classwindows/enroll.h"

#include "core/appcontext.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "ui/dispatch/featuredispatch.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

TEnroll::TEnroll(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TEnroll"));
    setWindowTitle(QStringLiteral("Select Students to Enroll"));
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    m_list = new QListWidget(splitter);
    m_grid = new QTableWidget(0, 2, splitter);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    auto* buttons = new QHBoxLayout;
    m_enroll = new QPushButton(QStringLiteral("Enroll Selected Students"), this);
    m_deleteList = new QPushButton(QStringLiteral("Delete Stored List"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(m_enroll);
    buttons->addWidget(m_deleteList);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, &TEnroll::ShowRecord);
    connect(m_enroll, &QPushButton::clicked, this, &TEnroll::EnrollSelected);
    connect(m_deleteList, &QPushButton::clicked, this, &TEnroll::DeleteStoredList);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(700, 420);
}

bool TEnroll::Load()
{
    Prompter& prompter = m_context.GetPrompter();
    const QString path = m_context.Paths().tempEnrollments;
    // A read failure and an empty list are both told to the teacher, and either one keeps Run from
    // opening the dialog.
    if (!ReadEnrolleeFile(path, m_records)) {
        prompter.Inform(CouldNotAccessMessage(path));
        return false;
    }
    if (m_records.empty()) {
        prompter.Inform(QStringLiteral("Sorry, there is no one to enroll."));
        return false;
    }
    // The classes are read once per Load and used by both ShowRecord and EnrollSelected.
    m_classes = CataloguedClasses(m_context);
    FillList();
    return true;
}

void TEnroll::Run()
{
    if (Load())
        exec();
}

void TEnroll::FillList()
{
    m_list->clear();
    for (const Enrollee& e : m_records) {
        auto* item = new QListWidgetItem(e.Caption(), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Setting row 0 emits currentRowChanged, which calls ShowRecord; with no rows the grid is
    // cleared directly instead.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    else
        ShowRecord(-1);
}

void TEnroll::ShowRecord(int row)
{
    // The grid is cleared first, so a row with no record leaves it empty.
    m_grid->setRowCount(0);
    if (row < 0 || size_t(row) >= m_records.size())
        return;
    const Enrollee& e = m_records[size_t(row)];
    const EnrollClass* target = ClassOfEnrollee(m_classes, e);
    // An enrollee whose class is not found shows "Class N/A" and its values with blank field
    // names.
    const QStringList fields = target ? target->fields : QStringList{};
    // One row for the class name plus the longer list: 3 field names and 5 values give 6 rows, the
    // last two with blank names because QStringList::value returns an empty string past the end.
    m_grid->setRowCount(1 + int(std::max(fields.size(), e.values.size())));
    auto put = [this](int r, const QString& left, const QString& right) {
        m_grid->setItem(r, 0, new QTableWidgetItem(left));
        m_grid->setItem(r, 1, new QTableWidgetItem(right));
    };
    put(0, QStringLiteral("Class Name"), target ? target->name : QStringLiteral("Class N/A"));
    for (int i = 0; i < m_grid->rowCount() - 1; ++i)
        put(i + 1, fields.value(i), e.values.value(i));
    m_grid->resizeColumnToContents(0);
}

void TEnroll::EnrollSelected()
{
    Prompter& prompter = m_context.GetPrompter();
    std::vector<Enrollee> left;
    QStringList touched;
    int enrolled = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Enrollee& e = m_records[i];
        // Row i of the list is record i, as built by FillList.
        if (m_list->item(int(i))->checkState() != Qt::Checked) {
            left.push_back(e);
            continue;
        }
        const EnrollOutcome outcome = EnrollStudent(m_context, m_classes, e);
        // Each failure is reported on its own, and the record stays in the list for another try.
        if (!outcome.enrolled) {
            prompter.Inform(outcome.message);
            left.push_back(e);
            continue;
        }
        ++enrolled;
        // Each class file is listed once: three students filed into one class give a single entry.
        if (!touched.contains(outcome.file))
            touched << outcome.file;
    }
    // When nothing was filed, the file is left untouched and the dialog stays open.
    if (enrolled == 0)
        return;
    // The list is rewritten at once: whoever opens it next must not find the
    // students just filed.
    const QString path = m_context.Paths().tempEnrollments;
    // A write failure is reported, but the list on show still drops the students who were filed.
    if (Status written = WriteEnrolleeFile(path, left); !written)
        prompter.Inform(CouldNotWriteMessage(path, written));
    m_records = std::move(left);
    FillList();
    prompter.Inform(QStringLiteral("Enrollees have been automatically added to your gradebook."));
    prompter.Inform(
        QStringLiteral("For enrollees to access your site, Markwright will now send ONLY THE NEW STUDENTS "
                       "their passwords.  It is suggested that you change the message if you like but "
                       "not the class settings."));
    EmailPasswordsRequest request;
    request.classFiles = touched;
    // Only students added by this enrollment are sent passwords, for every class file that
    // received one.
    request.newStudentsOnly = true;
    FeatureDispatch::Of(m_context).Run(m_context, request, this);
    // The dialog closes once every record is filed; otherwise it stays open with the records that
    // remain.
    if (m_records.empty())
        accept();
}

void TEnroll::DeleteStoredList()
{
    Prompter& prompter = m_context.GetPrompter();
    if (!prompter.AskYesNoDefaultNo(
            QStringLiteral("Are you sure you want to delete your stored enrollee file?  This "
                           "will delete all of the enrollees listed above.")))
        return;
    const QString path = m_context.Paths().tempEnrollments;
    QFile file(path);
    // A file that is already missing counts as deleted; only a failed removal stops the dialog
    // from closing.
    if (file.exists() && !file.remove()) {
        prompter.Inform(CouldNotWriteMessage(path, Status::Failure(file.errorString())));
        return;
    }
    prompter.Inform(QStringLiteral("Enrollees have been deleted."));
    accept();
}
