/*
 * Builds the Test Options dialog for the context's current test, fills it from that test or with
 * new-test defaults, and writes every field back on OK. The constructor lays out the widgets and
 * then calls Fill. accept checks the input requests, a blank name and a clash with the test
 * catalogue, then calls Store before closing. Store overwrites the test's fields, discards the
 * document's undo history and sets the document's path from a file name made unique for the test
 * name. reject closes only after the teacher confirms.
 */
#include "ui/testeditor/testoptionsdialog.h"

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"
#include "ui/testeditor/testcatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The first entry of each list stands for no choice, and ChosenOrEmpty stores it as an empty
// string.
const QString kNoGradeLevel = QStringLiteral("Select Grade Level");
const QString kNoSubject = QStringLiteral("Select Basic Subject");

QStringList GradeLevels()
{
    return {kNoGradeLevel,
            QStringLiteral("Pre-K to K"),
            QStringLiteral("1st to 3rd Grade"),
            QStringLiteral("4th to 6th Grade"),
            QStringLiteral("7th to 12th Grade"),
            QStringLiteral("Higher Education")};
}

QStringList Subjects()
{
    return {kNoSubject,
            QStringLiteral("Art/Music"),
            QStringLiteral("Business and Management"),
            QStringLiteral("Computers"),
            QStringLiteral("Education"),
            QStringLiteral("Engineering"),
            QStringLiteral("Hobbies"),
            QStringLiteral("Languages"),
            QStringLiteral("Literature"),
            QStringLiteral("Mathematics"),
            QStringLiteral("Physical Education"),
            QStringLiteral("Social Sciences"),
            QStringLiteral("Science"),
            QStringLiteral("Vocational"),
            QStringLiteral("Other")};
}

// Selects `value` in a list of choices; a value the list does not hold (a
// file written elsewhere) becomes an extra entry, so that it is kept unless
// the teacher changes it.
void Choose(QComboBox* box, const QString& value)
{
    // Example: a file whose grade level is "Adult" gets that entry appended and selected. Store
    // then keeps "Adult", because its index is above 0.
    int index = box->findText(value);
    if (index < 0) {
        box->addItem(value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// The chosen text, empty for the first entry ("Select ...").
QString ChosenOrEmpty(const QComboBox* box)
{
    // Index 0 is the prompt entry and -1 means an empty box; both give an empty string.
    return box->currentIndex() <= 0 ? QString() : box->currentText();
}

} // namespace

TestOptionsDialog::TestOptionsDialog(AppContext& context, bool newTest, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TestOptions"));
    setWindowTitle(QStringLiteral("Test Options"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(QStringLiteral("Name of Test:"), m_name);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    // The box is editable, so the teacher may type a type that is not listed. Store reads
    // currentText, which keeps that typed text.
    m_type->setEditable(true);
    m_type->addItems(TestTypes(context));
    form->addRow(QStringLiteral("Test Type:"), m_type);
    layout->addLayout(form);

    layout->addWidget(
        new QLabel(QStringLiteral("Test Header (to be printed at the start of the test):"), this));
    m_header = new QPlainTextEdit(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setTabChangesFocus(true);
    m_header->setFixedHeight(80);
    layout->addWidget(m_header);

    auto* columns = new QHBoxLayout;
    auto* requests = new QVBoxLayout;
    requests->addWidget(new QLabel(QStringLiteral("Select Input Requests:"), this));
    m_inputRequests = new QListWidget(this);
    m_inputRequests->setObjectName(QStringLiteral("inputRequests"));
    requests->addWidget(m_inputRequests);
    columns->addLayout(requests, 1);

    auto* online = new QVBoxLayout;
    m_giveAnswers = new QCheckBox(QStringLiteral("Give Answers and Grade Automatically"), this);
    m_giveAnswers->setObjectName(QStringLiteral("giveAnswers"));
    m_matchAll = new QCheckBox(QStringLiteral("Match All Inputs with Student's Record"), this);
    m_matchAll->setObjectName(QStringLiteral("matchAll"));
    online->addWidget(m_giveAnswers);
    online->addWidget(m_matchAll);
    auto* sharing = new QGroupBox(this);
    auto* shareLayout = new QVBoxLayout(sharing);
    m_share =
        new QCheckBox(QStringLiteral("Yes, allow this exam to be available publicly for others."), sharing);
    m_share->setObjectName(QStringLiteral("share"));
    m_gradeLevel = new QComboBox(sharing);
    m_gradeLevel->setObjectName(QStringLiteral("gradeLevel"));
    m_gradeLevel->addItems(GradeLevels());
    m_subject = new QComboBox(sharing);
    m_subject->setObjectName(QStringLiteral("subject"));
    m_subject->addItems(Subjects());
    shareLayout->addWidget(m_share);
    shareLayout->addWidget(m_gradeLevel);
    shareLayout->addWidget(m_subject);
    online->addWidget(sharing);

    auto* marginBox = new QGroupBox(QStringLiteral("Margins"), this);
    auto* marginGrid = new QGridLayout(marginBox);
    const char* marginLabels[4] = {"Top:", "Bottom:", "Left:", "Right:"};
    const char* marginNames[4] = {"top", "bottom", "left", "right"};
    for (int m = 0; m < 4; ++m) {
        m_margins[m] = new QComboBox(marginBox);
        m_margins[m]->setObjectName(QLatin1String(marginNames[m]));
        // Each box gets 80 entries, from 0.00" to 3.95" in steps of 0.05 inch. Choose appends any
        // other value that comes from a file.
        for (int step = 0; step <= 79; ++step)
            m_margins[m]->addItem(MarginText(step * 0.05));
        // Two margins per row: Top and Bottom on row 0, Left and Right on row 1. Each label sits
        // in column 0 or 2 with its box in the next column.
        marginGrid->addWidget(new QLabel(QLatin1String(marginLabels[m]), marginBox), m / 2, (m % 2) * 2);
        marginGrid->addWidget(m_margins[m], m / 2, (m % 2) * 2 + 1);
    }
    online->addWidget(marginBox);
    online->addStretch(1);
    columns->addLayout(online, 1);
    layout->addLayout(columns, 1);

    m_created = new QLabel(this);
    m_created->setObjectName(QStringLiteral("created"));
    layout->addWidget(m_created);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TestOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TestOptionsDialog::reject);
    layout->addWidget(buttons);

    // Fill must run after every widget exists, because it sets each of them.
    Fill(newTest);
    resize(640, 480);
}

QString TestOptionsDialog::MarginText(double inches)
{
    // Two decimals are always shown, so 0.75 gives 0.75" and Choose finds the listed entry by its
    // exact text.
    return QString::number(inches, 'f', 2) + QLatin1Char('"');
}

QStringList TestOptionsDialog::TestTypes(AppContext& context)
{
    // Both sides are compared after FoldedText, so a catalogue category that folds to the same
    // text as "Quiz" keeps "Quiz" from being added again. The usual names follow the catalogue's
    // categories, in the order written.
    QStringList types = TestCatalogueCategories(context);
    QStringList folded;
    for (const QString& type : types)
        folded << FoldedText(type);
    for (const char* usual : {"Final Exam", "Homework", "Lab", "Midterm Exam", "Papers", "Quiz", "Test"}) {
        const QString type = QLatin1String(usual);
        if (!folded.contains(FoldedText(type)))
            types << type;
    }
    return types;
}

void TestOptionsDialog::Fill(bool newTest)
{
    const testtype& test = CurrentTest(m_context);
    // Every offered student field is first listed unchecked. The checks then come from the
    // new-test default or from the test's own requests.
    const QStringList offered = m_context.Settings().studentFields;
    m_nameAtOpen = test.TestName;
    m_name->setText(test.TestName);
    // On an editable box this sets the text even when the category is not in the list.
    m_type->setCurrentText(test.TestCategory);
    m_header->setPlainText(test.TestHeader);
    for (const QString& request : offered) {
        auto* item = new QListWidgetItem(request, m_inputRequests);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (newTest) {
        // A new test checks only the first offered request; if the settings offer none, nothing is
        // checked. Grade level, subject and the two online boxes stay at their empty defaults.
        if (m_inputRequests->count() > 0)
            m_inputRequests->item(0)->setCheckState(Qt::Checked);
        m_share->setChecked(true);
        for (QComboBox* margin : m_margins)
            Choose(margin, MarginText(0.75));
    } else {
        // Requests the settings no longer offer stay with the test.
        for (const QString& request : test.inputRequests) {
            // The match is exact and case-sensitive, so a request that differs only in case is
            // added as a separate checked entry.
            QList<QListWidgetItem*> found = m_inputRequests->findItems(request, Qt::MatchExactly);
            QListWidgetItem* item =
                found.isEmpty() ? new QListWidgetItem(request, m_inputRequests) : found.first();
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        m_giveAnswers->setChecked(test.GIVA);
        m_matchAll->setChecked(test.MATA);
        m_share->setChecked(test.SHARE);
        // An empty stored value leaves the prompt entry selected.
        if (!test.SHARE_GL.isEmpty())
            Choose(m_gradeLevel, test.SHARE_GL);
        if (!test.SHARE_SU.isEmpty())
            Choose(m_subject, test.SHARE_SU);
        const double margins[4] = {test.TM, test.BM, test.LM, test.RM};
        for (int m = 0; m < 4; ++m)
            Choose(m_margins[m], MarginText(margins[m]));
    }
    m_created->setText(QStringLiteral("Test Created On ") + test.TestDate);
}

bool TestOptionsDialog::NameIsTaken(const QString& name) const
{
    // The name is compared after FoldedText against the name of every catalogue entry, including
    // the current test's own.
    const QString wanted = FoldedText(name);
    for (const CatalogueEntry& entry : TestCatalogueEntries(m_context))
        if (FoldedText(entry.name) == wanted)
            return true;
    return false;
}

QString TestOptionsDialog::FreeVersionName(const QString& name) const
{
    // The catalogue is finite, so a free number is always found.
    for (qint64 n = 1;; ++n) {
        // Example: for "Quiz", with "Quiz version 1" already taken, this returns "Quiz version 2".
        const QString candidate = name + QStringLiteral(" version ") + QString::number(n);
        if (!NameIsTaken(candidate))
            return candidate;
    }
}

void TestOptionsDialog::accept()
{
    Prompter& ask = m_context.GetPrompter();
    bool anyRequest = false;
    for (int i = 0; i < m_inputRequests->count(); ++i)
        anyRequest = anyRequest || m_inputRequests->item(i)->checkState() == Qt::Checked;
    // The warning applies only when the settings offer at least one request. No returns to editing
    // with the dialog still open.
    if (m_inputRequests->count() > 0 && !anyRequest &&
        !ask.AskYesNo(QStringLiteral("You did not select any input requests, which is used to identify a "
                                     "student taking an exam.  Do you want to continue? (No=Go back to "
                                     "editing)")))
        return;
    const QString name = m_name->text();
    // A name made only of spaces counts as blank. Yes stores the name exactly as typed.
    if (name.trimmed().isEmpty() &&
        !ask.AskYesNo(QStringLiteral("Warning the test name is blank.  This value is used to identify this "
                                     "test including grading exams, importing, and more. .  Do you want to "
                                     "continue? (No=Go back to editing)")))
        return;
    // Keeping a name that FoldedText makes equal to the name at opening is allowed, even though
    // the test's own catalogue entry holds it.
    if (FoldedText(name) != FoldedText(m_nameAtOpen) && NameIsTaken(name)) {
        ask.Inform(QStringLiteral("The Exam Name: ") + name +
                   QStringLiteral(" is already in use by another test. Please select a new Exam Name."));
        // The field gets a free variant that the teacher can accept or edit, and the dialog stays
        // open.
        m_name->setText(FreeVersionName(name));
        m_name->setFocus();
        return;
    }
    Store();
    QDialog::accept();
}

void TestOptionsDialog::reject()
{
    // No keeps the dialog open; Escape also comes here, since it triggers reject.
    if (m_context.GetPrompter().AskYesNo(QStringLiteral("Are you sure you want to cancel?")))
        QDialog::reject();
}

void TestOptionsDialog::Store()
{
    TestDocument& document = CurrentTestDocument(m_context);
    testtype& test = document.Test();
    test.TestName = m_name->text();
    test.TestCategory = m_type->currentText();
    test.TestHeader = m_header->toPlainText();
    // Requests are rebuilt from the checked items in list order, so any unchecked request is
    // dropped, including one only the test held.
    test.inputRequests.clear();
    for (int i = 0; i < m_inputRequests->count(); ++i)
        if (m_inputRequests->item(i)->checkState() == Qt::Checked)
            test.inputRequests << m_inputRequests->item(i)->text();
    test.GIVA = m_giveAnswers->isChecked();
    test.MATA = m_matchAll->isChecked();
    test.SHARE = m_share->isChecked();
    test.SHARE_GL = ChosenOrEmpty(m_gradeLevel);
    test.SHARE_SU = ChosenOrEmpty(m_subject);
    double* margins[4] = {&test.TM, &test.BM, &test.LM, &test.RM};
    for (int m = 0; m < 4; ++m)
        *margins[m] = ToFloatLoose(m_margins[m]->currentText());
    // Clears the document's undo history once the options have overwritten the fields.
    document.DiscardUndo();

    // A test that has no file yet is named after its name.
    const QString placeholder = m_context.Paths().newTestPlaceholder;
    QString path = document.Path();
    // A document whose path is not an existing file starts from the placeholder path.
    if (!FileExists(path))
        path = placeholder;
    // MakeUniqueFileName is given the path, the test name, the placeholder and the test extension.
    // The path it leaves in the local variable becomes the document's.
    m_context.Catalogue(Category::Test)
        .MakeUniqueFileName(path, test.TestName, placeholder, CategoryExtension(Category::Test));
    document.SetPath(path);
}
