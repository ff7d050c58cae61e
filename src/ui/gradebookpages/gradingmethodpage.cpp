/*
 * Builds the page for editing grade scales. On the left is a list of the scales offered to the
 * class, and each row keeps its 1-based scale position in Qt::UserRole. On the right is a grid of
 * the chosen scale's grades, backed by ScaleGradesModel. Beside it sit an exam chooser for the
 * student-count column, an interpolation checkbox and a button that builds a per-exam custom
 * scale. Each button handler follows the same steps: it calls BeginEdit, changes the shared set
 * returned by GradeScales, marks the class modified and calls Recompute. Whenever the session
 * emits changed or replaced, the list and the exam chooser are refilled. While that happens,
 * m_filling silences the selection handlers.
 */
#include "ui/gradebookpages/gradingmethodpage.h"

#include "core/appcontext.h"
#include "core/prompter.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"
#include "gradebook/scaleediting.h"
#include "ui/classsession/classeditsession.h"
#include "ui/gradebookpages/gridheader.h"
#include "ui/gradebookpages/scalegradesmodel.h"
#include "ui/grid/frozengrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a button owned by `parent`. It sets the object name so the button can be found by name.
QPushButton* Button(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Builds the confirmation text used by both delete buttons, with `what` naming the thing deleted.
QString DeleteQuestion(const QString& what)
{
    return QStringLiteral("Are you sure you want to delete this ") + what +
           QStringLiteral("?  This may effect the grades of your current grade sheet.");
}

} // namespace

GradingMethodPage::GradingMethodPage(ClassEditSession& session, QWidget* parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("gradingMethodPage"));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Grading Methods:"), this));
    m_scales = new QListWidget(this);
    m_scales->setObjectName(QStringLiteral("scaleList"));
    left->addWidget(m_scales, 1);
    auto* addScale = Button(this, QStringLiteral("Add New Grading Method"), "addScale");
    auto* deleteScale = Button(this, QStringLiteral("Delete Grading Method"), "deleteScale");
    left->addWidget(addScale);
    left->addWidget(deleteScale);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* counter = new QHBoxLayout;
    counter->addWidget(new QLabel(QStringLiteral("For # Student Counter, Select Grade To View:"), this));
    m_exam = new QComboBox(this);
    m_exam->setMinimumContentsLength(20);
    counter->addWidget(m_exam, 1);
    right->addLayout(counter);
    // The model is created before the grid because the grid takes it in SetModel right below.
    m_model = new ScaleGradesModel(session, this);
    m_grid = new FrozenGrid(this);
    m_grid->setObjectName(QStringLiteral("gradesGrid"));
    m_grid->SetModel(m_model);
    // The provider always returns the pair (1, 0), so the grid's frozen layout does not depend on
    // the chosen scale.
    m_grid->SetFrozenProvider([] { return std::pair<int, int>(1, 0); });
    // After the grid's own fitting, which measures the header row only.
    auto widths = [this] {
        // There is one width per column in Column order. The array holds seven entries, which
        // matches ColumnCount (CountColumn through MultiplierColumn).
        const int widths[] = {90, 120, 150, 120, 60, 200, 190};
        for (int c = 0; c < ScaleGradesModel::ColumnCount; ++c)
            m_grid->SetColumnWidth(c, widths[c]);
    };
    // The model resets on every SetScale and SetCountedExam call. That means the widths are
    // applied again each time the scale or the counted exam changes.
    connect(m_model, &QAbstractItemModel::modelReset, this, widths);
    // Applies the widths once for the grid as first built, before any reset has happened.
    widths();
    // EditCell returns true for every colour-column cell below the header row and false for all
    // other cells.
    m_grid->SetEditInterceptor([this](int row, int column, const QEvent*) { return EditCell(row, column); });
    right->addWidget(m_grid, 1);
    auto* gradeButtons = new QHBoxLayout;
    auto* addGrade = Button(this, QStringLiteral("Add New Item"), "addGrade");
    auto* deleteGrade = Button(this, QStringLiteral("Delete Grade Item"), "deleteGrade");
    gradeButtons->addWidget(addGrade);
    gradeButtons->addWidget(deleteGrade);
    gradeButtons->addStretch(1);
    right->addLayout(gradeButtons);
    m_interpolate =
        new QCheckBox(QStringLiteral("Create grade descriptions between descriptions automatically (if "
                                     "you have a 4.0 pt. Scale, creates 3.98 etc)"),
                      this);
    right->addWidget(m_interpolate);
    auto* curve = new QHBoxLayout;
    curve->addWidget(new QLabel(QStringLiteral("Create Custom Grade System for:"), this));
    // The caption starts empty. UpdateCustomizeCaption fills it in once FillExams runs during the
    // first refresh.
    m_customize = Button(this, QString(), "customize");
    curve->addWidget(m_customize);
    curve->addStretch(1);
    right->addLayout(curve);
    for (const QString& note :
         {QStringLiteral("Scores should be based on a 100 point max exam."),
          QStringLiteral("Except for Curves: Grading Systems are not gradebook specific and "
                         "will effect other gradebooks.")}) {
        auto* label = new QLabel(note, this);
        label->setWordWrap(true);
        right->addWidget(label);
    }
    layout->addLayout(right, 1);

    connect(addScale, &QPushButton::clicked, this, &GradingMethodPage::AddGradingMethod);
    connect(deleteScale, &QPushButton::clicked, this, &GradingMethodPage::DeleteGradingMethod);
    connect(addGrade, &QPushButton::clicked, this, &GradingMethodPage::AddGrade);
    connect(deleteGrade, &QPushButton::clicked, this, &GradingMethodPage::DeleteGrade);
    connect(m_customize, &QPushButton::clicked, this, &GradingMethodPage::Customize);
    // QCheckBox::clicked fires only on user clicks. The setChecked call in ScaleChosen therefore
    // never writes the flag back to the scale.
    connect(m_interpolate, &QCheckBox::clicked, this, &GradingMethodPage::InterpolateTicked);
    // currentRowChanged also fires while FillScales clears and refills the list, and ScaleChosen
    // ignores those calls through m_filling.
    connect(m_scales, &QListWidget::currentRowChanged, this, &GradingMethodPage::ScaleChosen);
    connect(m_exam, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling)
            return;
        // The index is -1 while the combo box is empty. It is clamped to 0, which the model treats
        // as the final grade.
        m_model->SetCountedExam(std::max(0, index));
        UpdateCustomizeCaption();
    });
    // ChosenScale is read before FillScales clears the list, so the refill can select the same
    // scale position again.
    auto refresh = [this] {
        FillScales(ChosenScale());
        FillExams();
    };
    connect(&session, &ClassEditSession::changed, this, refresh);
    connect(&session, &ClassEditSession::replaced, this, refresh);
    // Fills both widgets once so the page is complete before the session emits anything.
    refresh();
}

int GradingMethodPage::ChosenScale() const
{
    const QListWidgetItem* item = m_scales->currentItem();
    // With no current item, for example on an empty list, the result is 0, meaning no scale.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void GradingMethodPage::ChooseScale(int scale)
{
    // Looks for the row whose stored position equals `scale`. If no row matches, the current
    // selection is left as it was.
    for (int row = 0; row < m_scales->count(); ++row)
        if (m_scales->item(row)->data(Qt::UserRole).toInt() == scale)
            m_scales->setCurrentRow(row);
}

// Rebuilds the list from ScalesOfferedToClass for the class id, so a row index and a scale
// position can differ. For example, if scales 1, 3 and 4 are offered and `chosen` is 3, chosenRow
// becomes 1. If `chosen` is not offered, row 0 is selected, and an empty list ends with no current
// row.
void GradingMethodPage::FillScales(int chosen)
{
    m_filling = true;
    const ScaleSet& scales = GradeScales(m_session.Context());
    m_scales->clear();
    int chosenRow = 0;
    for (int k : ScalesOfferedToClass(scales, m_session.Class().classId)) {
        auto* item = new QListWidgetItem(scales.Scale(k).name, m_scales);
        item->setData(Qt::UserRole, k);
        if (k == chosen)
            chosenRow = m_scales->count() - 1;
    }
    // m_filling is cleared before setCurrentRow so the resulting signal can reach ScaleChosen. The
    // explicit call afterwards covers the case where no signal fires, such as an empty list
    // staying at row -1.
    m_filling = false;
    m_scales->setCurrentRow(m_scales->count() > 0 ? chosenRow : -1);
    ScaleChosen();
}

// Entry 0 is always "Final Grade", followed by one entry per exam. The combo index is therefore
// the exam number the model expects, with 0 meaning the final grade.
void GradingMethodPage::FillExams()
{
    m_filling = true;
    const classtype& doc = m_session.Class();
    // Keeps the earlier choice. It is -1 on the first fill and becomes 0 here.
    const int current = std::max(0, m_exam->currentIndex());
    m_exam->clear();
    m_exam->addItem(QStringLiteral("Final Grade"));
    for (const ExamType& exam : doc.exams)
        m_exam->addItem(exam.name);
    // If exams were removed, the old index is clamped to the last entry. For example, index 5 with
    // three exams becomes 3.
    m_exam->setCurrentIndex(std::min(current, m_exam->count() - 1));
    m_filling = false;
    // The index-changed handler ignored the refill, so the final index is pushed to the model
    // here.
    m_model->SetCountedExam(m_exam->currentIndex());
    UpdateCustomizeCaption();
}

// Resets the model only when the scale really differs, which avoids a needless reset and width
// pass. The checkbox then mirrors the chosen scale's interpolate flag.
void GradingMethodPage::ScaleChosen()
{
    if (m_filling)
        return;
    const int scale = ChosenScale();
    const ScaleSet& scales = GradeScales(m_session.Context());
    if (scale != m_model->Scale())
        m_model->SetScale(scale);
    // Blocks the checkbox's signals while its state is copied from the scale.
    const QSignalBlocker blocker(m_interpolate);
    // With no scale chosen (0), the box is shown unchecked and the scale set is not read.
    m_interpolate->setChecked(scale >= 1 && scales.Scale(scale).interpolate);
}

void GradingMethodPage::UpdateCustomizeCaption()
{
    const QString chosen = m_exam->currentText();
    // Only the first 15 characters of the exam name are used, which keeps the button short.
    m_customize->setText(QStringLiteral("Customize Grades for ") + chosen.left(15));
}

void GradingMethodPage::AddGradingMethod()
{
    Prompter& prompter = m_session.Context().GetPrompter();
    const std::optional<QString> typed =
        prompter.AskText(QStringLiteral("New Grading Method"),
                         QStringLiteral("Please enter the name of the new grading method:"), QString());
    // A cancelled prompt returns no value, and then nothing is changed.
    if (!typed)
        return;
    QString message;
    m_session.BeginEdit();
    // The leading `::` calls the free function that adds to the shared scale set, not this member
    // of the same name.
    const int added = ::AddGradingMethod(GradeScales(m_session.Context()), *typed, message);
    // Any message from the add is shown, including when the add fails.
    if (!message.isEmpty())
        prompter.Inform(message);
    // A result below 1 means nothing was added, so the session is not marked modified and no scale
    // is selected.
    if (added < 1)
        return;
    m_session.MarkModified();
    // Selects the new scale only if the list already holds a row for it.
    ChooseScale(added);
}

void GradingMethodPage::DeleteGradingMethod()
{
    Prompter& prompter = m_session.Context().GetPrompter();
    const int scale = ChosenScale();
    if (scale < 1)
        return;
    // At least one scale must remain, so deleting the only listed scale is refused.
    if (m_scales->count() <= 1) {
        prompter.Inform(
            QStringLiteral("You may not delete this last grading system, as you need to have at least one."));
        return;
    }
    if (!prompter.AskYesNoDefaultNo(DeleteQuestion(QStringLiteral("Grading System"))))
        return;
    m_session.BeginEdit();
    GradeScales(m_session.Context()).DeleteScale(scale);
    // Points the model at no scale before recomputing, so its rows no longer read from the deleted
    // position.
    m_model->SetScale(0);
    m_session.Class().MarkModified();
    m_session.Recompute();
}

// Adds a default-constructed grade to the chosen scale. With no scale chosen nothing happens.
void GradingMethodPage::AddGrade()
{
    const int scale = ChosenScale();
    if (scale < 1)
        return;
    m_session.BeginEdit();
    GradeScales(m_session.Context()).AddGrade(scale, GradeType{});
    m_session.Class().MarkModified();
    m_session.Recompute();
}

void GradingMethodPage::DeleteGrade()
{
    Prompter& prompter = m_session.Context().GetPrompter();
    const int scale = ChosenScale();
    // Grid rows map straight to grade numbers because row 0 is the header. For example, with five
    // grades rowCount is 6 and only rows 1 to 5 pass the check.
    const int grade = m_grid->CurrentRow();
    if (scale < 1 || grade < 1 || grade >= m_model->rowCount()) {
        prompter.Inform(QStringLiteral("Please select one row to delete first."));
        return;
    }
    if (!prompter.AskYesNoDefaultNo(DeleteQuestion(QStringLiteral("Grade Item"))))
        return;
    m_session.BeginEdit();
    GradeScales(m_session.Context()).DeleteGrade(scale, grade);
    m_session.Class().MarkModified();
    m_session.Recompute();
}

// The flag is stored on the shared scale, so the change reaches every class that uses it. Touch
// records the change on that scale.
void GradingMethodPage::InterpolateTicked(bool on)
{
    const int scale = ChosenScale();
    if (scale < 1)
        return;
    m_session.BeginEdit();
    ScaleSet& scales = GradeScales(m_session.Context());
    scales.Scale(scale).interpolate = on;
    scales.Touch(scale);
    // The information message appears only when interpolation is turned on.
    if (on)
        m_session.Context().GetPrompter().Inform(QStringLiteral(
            "Markwright will now automatically create grade descriptions as needed.  Make sure your "
            "grade descriptions are numeric (such as 1.0 or 4.0)."));
    m_session.Class().MarkModified();
    m_session.Recompute();
}

void GradingMethodPage::Customize()
{
    // Index 0 is the final grade, which cannot be customized here. An empty chooser gives -1 and
    // is refused the same way.
    const int exam = m_exam->currentIndex();
    if (exam <= 0) {
        m_session.Context().GetPrompter().Inform(QStringLiteral(
            "Sorry, you can only use the curve option to curve an exam.  Curving the final grade will "
            "be available soon."));
        return;
    }
    const int scale = ChosenScale();
    if (scale < 1)
        return;
    m_session.BeginEdit();
    // CustomizeExamScale returns the position of the new copy, or a value below 1 when none was
    // made.
    const int copy = CustomizeExamScale(GradeScales(m_session.Context()), m_session.Class(),
                                        m_session.Context(), exam, scale);
    if (copy < 1)
        return;
    m_session.Recompute();
    // Selects the copy so the grid shows it right away.
    ChooseScale(copy);
}

bool GradingMethodPage::EditCell(int row, int column)
{
    // Header cells and non-colour columns are left to the grid by returning false.
    if (column != ScaleGradesModel::ColorColumn || row < 1)
        return false;
    const ScaleSet& scales = GradeScales(m_session.Context());
    // Uses the model's scale, which is the one the grid is showing.
    const int scale = m_model->Scale();
    // A colour cell with no valid scale or grade behind it is claimed anyway (true) but left
    // unchanged.
    if (scale < 1 || row > scales.Scale(scale).GradeCount())
        return true;
    const int stored = scales.Scale(scale).Grade(row).colour;
    // m_chooseColour, when set through SetColourChooser, replaces the dialog. A cancel or an
    // unchanged colour makes no edit, so no recompute happens.
    if (const std::optional<int> chosen = ChooseStoredColour(stored, m_chooseColour, this);
        chosen && *chosen != stored)
        m_model->SetColour(row, *chosen);
    return true;
}
