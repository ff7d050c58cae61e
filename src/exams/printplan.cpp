/*
 * Turns the print options and the chosen classes into the ordered steps the printer side carries
 * out. A Planner collects them: in random-form modes it first shuffles and stores every form, with
 * its key when keys are wanted. Then come either `copies` anonymous exams or one exam per student
 * of each loaded class, numbered on across all classes.
 */
#include "exams/printplan.h"

#include <algorithm>

// Form 27 gives "1" and form 28 gives "2", so numbers continue the count after Z.
QString FormCode(int form)
{
    if (form >= 1 && form <= 26)
        return QString(QChar(u'A' + (form - 1)));
    return QString::number(form - 26);
}

// A chosen count outside 2..9 gives 2, not the nearer bound (12 gives 2); with no seat forms the
// seating-chart count is 1.
int PrintFormCount(const PrintOptions& options, const std::vector<PrintClass>& classes)
{
    if (options.forms == PrintOptions::Forms::SeatingCharts) {
        int highest = 1;
        for (const PrintClass& c : classes)
            for (int f : c.seatForms)
                highest = std::max(highest, f);
        return highest;
    }
    return options.formCount >= 2 && options.formCount <= 9 ? options.formCount : 2;
}

namespace {

PrintStep Step(PrintStep::Kind kind)
{
    PrintStep step;
    step.kind = kind;
    return step;
}

class Planner
{
public:
    // A form count below 1 is raised to 1, so the modulo in Exam never divides by zero.
    Planner(const PrintOptions& options, int forms) : m_options(options), m_forms(std::max(1, forms)) {}

    std::vector<PrintStep> Take() { return std::move(m_steps); }

    void Forms()
    {
        // Each form gets its own shuffle before it is stored, so the stored forms differ from one
        // another.
        for (int f = 1; f <= m_forms; ++f) {
            Add(Step(PrintStep::Shuffle));
            PrintStep store = Step(PrintStep::StoreForm);
            store.form = f;
            Add(store);
            if (m_options.answerKeys) {
                PrintStep key = Step(PrintStep::Key);
                key.form = f;
                key.examNumber = f;
                key.examCode = FormCode(f);
                Add(key);
            }
        }
    }

    void SingleKeyWhenNothingVaries(bool perClassToo)
    {
        // With per-class shuffles each class gets its own key in PlanPrintJob, so the single key
        // is left out then.
        const bool varies = m_options.RandomForms() || m_options.Individual() ||
                            (perClassToo && m_options.forms == PrintOptions::Forms::PerClass);
        if (m_options.answerKeys && !varies)
            Add(Step(PrintStep::Key));
    }

    // One exam, with its key first when each exam is randomized on its own.
    void Exam(const QString& className, int seatForm, const QString& studentName)
    {
        ++m_examNumber;
        PrintStep exam = Step(PrintStep::Exam);
        exam.examNumber = m_examNumber;
        if (m_options.Individual()) {
            Add(Step(PrintStep::Shuffle));
            exam.examCode = QString::number(m_examNumber);
        } else if (m_options.RandomForms()) {
            // A seat's form wins; otherwise forms cycle with the exam number, so with 3 forms
            // exams 1, 2, 3, 4 get forms 1, 2, 3, 1.
            exam.form =
                seatForm > 0 ? seatForm : (m_examNumber % m_forms == 0 ? m_forms : m_examNumber % m_forms);
            exam.examCode = FormCode(exam.form);
        }
        if (!className.isEmpty())
            exam.examCode = exam.examCode.isEmpty() ? className : exam.examCode + u' ' + className;
        exam.studentName = studentName;
        if (m_options.Individual() && m_options.answerKeys) {
            // The key copies the exam's number and code but not the student name, and sits between
            // the exam's shuffle and the exam.
            PrintStep key = exam;
            key.kind = PrintStep::Key;
            key.studentName.clear();
            Add(key);
        }
        Add(exam);
    }

    void Add(PrintStep step) { m_steps.push_back(std::move(step)); }

private:
    const PrintOptions& m_options;
    int m_forms;
    int m_examNumber = 0;
    std::vector<PrintStep> m_steps;
};

} // namespace

std::vector<PrintStep> PlanPrintJob(const PrintOptions& options, int copies, int forms,
                                    const std::vector<PrintClass>& classes)
{
    Planner plan(options, forms);
    if (options.RandomForms())
        plan.Forms();
    if (!options.allStudents) {
        plan.SingleKeyWhenNothingVaries(false);
        for (int c = 0; c < copies; ++c)
            plan.Exam(QString(), 0, QString());
        return plan.Take();
    }
    plan.SingleKeyWhenNothingVaries(true);
    for (const PrintClass& cls : classes) {
        // An unreadable class adds only a message; exam numbers carry on unchanged into the next
        // class.
        if (!cls.loaded) {
            PrintStep message = Step(PrintStep::Message);
            message.text = QStringLiteral("Could not load class file ") + cls.name;
            plan.Add(message);
            continue;
        }
        const QString code = cls.studentNames.isEmpty() ? QString() : cls.name;
        if (options.forms == PrintOptions::Forms::PerClass) {
            plan.Add(Step(PrintStep::Shuffle));
            if (options.answerKeys) {
                PrintStep key = Step(PrintStep::Key);
                key.examCode = code;
                plan.Add(key);
            }
        }
        for (qsizetype s = 0; s < cls.studentNames.size(); ++s) {
            // Students past the end of seatForms get 0, which lets Exam cycle through the forms
            // instead.
            const int seatForm = size_t(s) < cls.seatForms.size() ? cls.seatForms[size_t(s)] : 0;
            plan.Exam(code, options.forms == PrintOptions::Forms::SeatingCharts ? seatForm : 0,
                      options.studentNames ? cls.studentNames[s] : QString());
        }
    }
    return plan.Take();
}
