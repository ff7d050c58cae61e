/*
 * Builds the page that shows one student at a time: a picker with previous and next arrows, a grid
 * of that student's fields, a read-only view of their comments, their row of grades, sorting
 * controls and e-mail buttons. Every control reads and writes the class through the shared
 * ClassEditSession, and the page keeps no student data of its own. The session's changed and
 * replaced signals run Refill, which rebuilds the picker and sort lists and then calls
 * ShowStudent; currentStudentChanged runs ShowStudent alone. Each command calls BeginEdit before
 * it touches the document and ends with MarkModified or Recompute.
 */
#include "ui/gradebook/studentpage.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "richtext/richtext.h"
#include "ui/classsession/classeditsession.h"
#include "ui/dispatch/featuredispatch.h"
#include "ui/gradebook/classcommands.h"
#include "ui/gradebook/classsaving.h"
#include "ui/gradebook/gradesheetmodel.h"
#include "ui/gradebook/studentfieldsmodel.h"
#include "ui/gradebook/studentgradesmodel.h"
#include "ui/grid/frozengrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Gives each button an object name so other code can look it up with findChild.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

StudentPage::StudentPage(ClassEditSession& session, QWidget* parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("studentPage"));
    m_fields = new StudentFieldsModel(session, this);
    m_sheet = new GradeSheetModel(session, this);
    // m_sheet must exist before this line because the grades model is handed a reference to it.
    m_grades = new StudentGradesModel(session, *m_sheet, this);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("studentPicker"));
    m_picker->setMinimumWidth(220);
    auto* previous = Button(this, QStringLiteral("<"), "previousStudent");
    auto* next = Button(this, QStringLiteral(">"), "nextStudent");
    m_position = new QLabel(this);
    m_position->setObjectName(QStringLiteral("studentPosition"));
    auto* add = Button(this, QStringLiteral("Add Student"), "addStudent");
    auto* remove = Button(this, QStringLiteral("Delete Student"), "deleteStudent");
    top->addWidget(m_picker);
    top->addWidget(previous);
    top->addWidget(next);
    top->addWidget(m_position);
    top->addStretch(1);
    top->addWidget(add);
    top->addWidget(remove);
    layout->addLayout(top);

    auto* middle = new QGridLayout;
    middle->addWidget(new QLabel(QStringLiteral("Student Information:"), this), 0, 0);
    m_fieldsGrid = new FrozenGrid(this);
    m_fieldsGrid->setObjectName(QStringLiteral("studentFieldsGrid"));
    m_fieldsGrid->SetModel(m_fields);
    m_fieldsGrid->SetFrozen(1, 1);
    m_fieldsGrid->FitColumns();
    // This runs after FitColumns so that column 1 keeps 260 instead of its fitted width.
    m_fieldsGrid->SetColumnWidth(1, 260);
    middle->addWidget(m_fieldsGrid, 1, 0);
    auto* fieldButtons = new QHBoxLayout;
    auto* addField = Button(this, QStringLiteral("Add Data Field"), "addDataField");
    auto* deleteField = Button(this, QStringLiteral("Delete Data Field"), "deleteDataField");
    fieldButtons->addWidget(addField);
    fieldButtons->addWidget(deleteField);
    fieldButtons->addStretch(1);
    middle->addLayout(fieldButtons, 2, 0);

    middle->addWidget(new QLabel(QStringLiteral("Student Custom Comments:"), this), 0, 1);
    m_comments = new QTextEdit(this);
    m_comments->setObjectName(QStringLiteral("studentComments"));
    m_comments->setReadOnly(true);
    middle->addWidget(m_comments, 1, 1);
    auto* notesRow = new QHBoxLayout;
    auto* notes = Button(this, QStringLiteral("Add/Del/Edit"), "editNotes");
    notesRow->addWidget(notes);
    notesRow->addStretch(1);
    auto* sortLabel = new QLabel(QStringLiteral("Sort Students:"), this);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("sortMethod"));
    auto* sortNow = Button(this, QStringLiteral("Sort Now!"), "sortNow");
    notesRow->addWidget(sortLabel);
    notesRow->addWidget(m_sort);
    notesRow->addWidget(sortNow);
    middle->addLayout(notesRow, 2, 1);
    middle->setColumnStretch(0, 1);
    middle->setColumnStretch(1, 1);
    layout->addLayout(middle, 2);

    layout->addWidget(new QLabel(QStringLiteral("Student Grades:"), this));
    m_gradesGrid = new FrozenGrid(this);
    m_gradesGrid->setObjectName(QStringLiteral("studentGradesGrid"));
    m_gradesGrid->SetModel(m_grades);
    // The provider is called again when needed, so the number of frozen columns follows the sheet
    // model's FixedColumns as the sheet changes.
    m_gradesGrid->SetFrozenProvider([this] { return std::pair<int, int>(1, m_sheet->FixedColumns()); });
    m_gradesGrid->SetEnterMove(FrozenGrid::EnterMove::Right);
    layout->addWidget(m_gradesGrid, 1);

    auto* mail = new QHBoxLayout;
    auto* all = Button(this, QStringLiteral("E-Mail All Students"), "emailAllStudents");
    auto* one = Button(this, QStringLiteral("This Student Only"), "emailThisStudent");
    mail->addWidget(all);
    mail->addWidget(one);
    mail->addStretch(1);
    layout->addLayout(mail);

    connect(previous, &QPushButton::clicked, this, &StudentPage::Previous);
    connect(next, &QPushButton::clicked, this, &StudentPage::Next);
    connect(add, &QPushButton::clicked, this, &StudentPage::AddStudent);
    connect(remove, &QPushButton::clicked, this, &StudentPage::DeleteStudent);
    connect(addField, &QPushButton::clicked, this, &StudentPage::AddDataField);
    connect(deleteField, &QPushButton::clicked, this, &StudentPage::DeleteDataField);
    connect(sortNow, &QPushButton::clicked, this, &StudentPage::SortNow);
    connect(all, &QPushButton::clicked, this, &StudentPage::EmailAllStudents);
    connect(one, &QPushButton::clicked, this, &StudentPage::EmailThisStudent);
    // Does nothing until SetNotesEditor has supplied an editor, or while no student is current
    // (0).
    connect(notes, &QPushButton::clicked, this, [this] {
        if (m_notesEditor && m_session.CurrentStudent() > 0)
            m_notesEditor(m_session.CurrentStudent());
    });
    // The picker is 0-based and students are 1-based. The m_filling guard stops Refill and
    // ShowStudent from writing their own changes back to the session. i is -1 after clear(), so
    // that case is skipped too.
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            m_session.SetCurrentStudent(i + 1);
    });
    connect(&session, &ClassEditSession::changed, this, &StudentPage::Refill);
    connect(&session, &ClassEditSession::replaced, this, &StudentPage::Refill);
    connect(&session, &ClassEditSession::currentStudentChanged, this, &StudentPage::ShowStudent);
    // Fills the lists once, because the session's signals only arrive on later changes.
    Refill();
}

// The picker lists each student's first field, with "?" for a blank one. Items are replaced only
// when the list really differs, so the selection survives unrelated edits. The sort list is four
// fixed entries followed by the field names, and SortNow depends on that order. m_filling covers
// clear() and addItems, which emit currentIndexChanged.
void StudentPage::Refill()
{
    const classtype& doc = m_session.Class();
    m_filling = true;
    QStringList names;
    for (int n = 1; n <= doc.StudentCount(); ++n) {
        const QString name = doc.students[size_t(n - 1)].Field(1);
        names << (name.trimmed().isEmpty() ? QStringLiteral("?") : name);
    }
    QStringList shown;
    for (int i = 0; i < m_picker->count(); ++i)
        shown << m_picker->itemText(i);
    if (shown != names) {
        m_picker->clear();
        m_picker->addItems(names);
    }
    QStringList methods{QStringLiteral("Select Sort Method"), QStringLiteral("First Name"),
                        QStringLiteral("Last Name"), QStringLiteral("Randomize")};
    methods += doc.fieldNames;
    QStringList offered;
    for (int i = 0; i < m_sort->count(); ++i)
        offered << m_sort->itemText(i);
    if (offered != methods) {
        m_sort->clear();
        m_sort->addItems(methods);
    }
    m_filling = false;
    ShowStudent();
}

// With no current student (0) the picker index becomes -1 and nothing is selected. StudentAt
// returns null in that case, which leaves the comments empty. Notes are turned from rich text into
// plain text, trimmed, and separated by a blank line.
void StudentPage::ShowStudent()
{
    const classtype& doc = m_session.Class();
    const int student = m_session.CurrentStudent();
    m_filling = true;
    m_picker->setCurrentIndex(student - 1);
    m_filling = false;
    // For example, the third of twelve reads "Student # 3 of 12 students".
    m_position->setText(QStringLiteral("Student # ") + QString::number(student) + QStringLiteral(" of ") +
                        QString::number(doc.StudentCount()) + QStringLiteral(" students"));
    QStringList notes;
    if (const studenttype* s = doc.StudentAt(student))
        for (const QString& note : s->notes)
            notes << RichText::ToPlainText(note).trimmed();
    m_comments->setPlainText(notes.join(QStringLiteral("\n\n")));
}

// Stops at the first student; Next stops at the last, so neither can step out of range.
void StudentPage::Previous()
{
    if (m_session.CurrentStudent() > 1)
        m_session.SetCurrentStudent(m_session.CurrentStudent() - 1);
}

void StudentPage::Next()
{
    if (m_session.CurrentStudent() < m_session.Class().StudentCount())
        m_session.SetCurrentStudent(m_session.CurrentStudent() + 1);
}

// Both student commands pass straight to ClassCommands with the session.
void StudentPage::AddStudent()
{
    ClassCommands::AddStudent(m_session);
}

void StudentPage::DeleteStudent()
{
    ClassCommands::DeleteStudent(m_session, m_session.CurrentStudent());
}

// AskText returns an empty optional when the user cancels. Trailing spaces are cut before the name
// is checked against the existing fields. The duplicate test is an exact string match.
void StudentPage::AddDataField()
{
    Prompter& ask = m_session.Context().GetPrompter();
    const std::optional<QString> typed =
        ask.AskText(QStringLiteral("New Student Field"),
                    QStringLiteral("Type the name of the new student field to add:"), QString());
    if (!typed)
        return;
    const QString name = TrimTrailingSpaces(*typed);
    classtype& doc = m_session.Class();
    // A blank or taken name would make two columns no one can tell apart.
    if (name.trimmed().isEmpty())
        return;
    if (doc.fieldNames.contains(name)) {
        ask.Inform(QStringLiteral("There is already a student field named ") + name + QLatin1Char('.'));
        return;
    }
    if (!ask.AskYesNo(QStringLiteral("Are you sure you want to add the student field ") + name +
                      QLatin1Char('?')))
        return;
    // The new field is added between BeginEdit and MarkModified, so the session records it as one
    // edit.
    m_session.BeginEdit();
    doc.AddStudentField(name);
    m_session.MarkModified();
}

// FieldOfRow maps the grid's current row to a 1-based field. Any value below 1, such as the header
// row, means no field is selected.
void StudentPage::DeleteDataField()
{
    Prompter& ask = m_session.Context().GetPrompter();
    const int field = m_fields->FieldOfRow(m_fieldsGrid->CurrentRow());
    if (field < 1) {
        ask.Inform(QStringLiteral("Please select a student data row first."));
        return;
    }
    const QString name = m_session.Class().fieldNames[field - 1];
    // The question defaults to No because the field's data is lost for every student.
    if (!ask.AskYesNoDefaultNo(QStringLiteral("Are you sure you want to delete ") + name +
                               QStringLiteral("?  All student information will be lost for this field. ")))
        return;
    m_session.BeginEdit();
    // The highest team and the session's derived data are recomputed only when the deletion
    // succeeds; if it fails, only BeginEdit has run.
    if (::DeleteStudentField(m_session.Class(), m_session.Context(), name)) {
        m_session.Class().RecomputeHighestTeam();
        m_session.Recompute();
    }
}

// BeginEdit runs before the choice is checked, so the "select a method" path can still reset a
// stored sortMethod to -1 and mark the class modified.
void StudentPage::SortNow()
{
    classtype& doc = m_session.Class();
    const int choice = m_sort->currentIndex();
    // k, the field count, is the base for the three named methods. With 3 fields, First Name
    // stores 3, Last Name 4 and Randomize 5, while the field entries at combo indices 4, 5 and 6
    // store 0, 1 and 2.
    const int k = doc.FieldCount();
    m_session.BeginEdit();
    if (choice <= 0) {
        m_session.Context().GetPrompter().Inform(QStringLiteral("Please select a sorting method first."));
        if (doc.sortMethod != -1) {
            doc.sortMethod = -1;
            m_session.MarkModified();
        }
        return;
    }
    // "First Name", "Last Name", "Randomize", then the fields by position.
    doc.sortMethod = choice == 1 ? k : choice == 2 ? k + 1 : choice == 3 ? k + 2 : choice - 4;
    ::SortStudents(doc, m_session.Context());
    // Recompute follows the sort so that the pages show the new student order.
    m_session.Recompute();
}

// The user is warned that the gradebook will close. The class is auto-saved and then saved, and
// nothing is sent if saving fails. The request passes student 0 where EmailThisStudent passes the
// current student. closeWanted is emitted only when the feature reports done.
void StudentPage::EmailAllStudents()
{
    AppContext& context = m_session.Context();
    if (!context.GetPrompter().AskYesNo(
            QStringLiteral("This option will create passwords for your students (if needed).  To run this "
                           "operation your data will be saved and the gradebook will close.  Do you want to "
                           "continue?")))
        return;
    m_session.AutoSave();
    if (!ClassSaving::Save(m_session))
        return;
    const FeatureResult result = FeatureDispatch::Of(context).Run(
        context, EmailGradesRequest{m_session.FileName(), 0, true}, window());
    if (result.done)
        emit closeWanted();
}

// Saves once before the passwords change and again after MakeWebPasswords, so the file named in
// the request holds that student's passwords. Unlike the all-students path, it ignores the result
// and does not ask to close.
void StudentPage::EmailThisStudent()
{
    AppContext& context = m_session.Context();
    const int student = m_session.CurrentStudent();
    if (!m_session.Class().StudentAt(student)) {
        context.GetPrompter().Inform(QStringLiteral("Need to add a student first."));
        return;
    }
    if (!ClassSaving::Save(m_session))
        return;
    m_session.BeginEdit();
    MakeWebPasswords(m_session.Class(), student);
    m_session.MarkModified();
    if (!ClassSaving::Save(m_session))
        return;
    FeatureDispatch::Of(context).Run(context, EmailGradesRequest{m_session.FileName(), student, true},
                                     window());
}
