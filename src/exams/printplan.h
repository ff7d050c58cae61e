#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The choices of one print job.
struct PrintOptions
{
    enum class Forms {
        Same,          // "Print the same exam"
        PerClass,      // "Print a different randomized exam for EACH class"
        PerTest,       // "Randomize each individual test (every test may be different)"
        Number,        // "Create the following number of random exams:"
        SeatingCharts, // "Create random exams based on Seating Charts!"
    };
    bool allStudents = false; // "Print to all students for selected classes"
    Forms forms = Forms::Same;
    int formCount = 2;
    bool shuffleSections = false;
    bool shuffleQuestions = false;
    bool scrambleResponses = true;
    bool answerKeys = false;
    bool studentNames = false;

    bool RandomForms() const { return forms == Forms::Number || forms == Forms::SeatingCharts; }
    bool Individual() const { return forms == Forms::PerTest; }
};

// One chosen class as the job sees it.
struct PrintClass
{
    QString name;
    bool loaded = true;       // false: its file could not be read
    QStringList studentNames; // in class order
    // Per student, the form its seat gives (1-based), or 0 when the chart
    // gives none; empty without a seating chart.
    std::vector<int> seatForms;
};

// The job as a sequence of steps, carried out in order by the printer side.
struct PrintStep
{
    enum Kind {
        Shuffle,   // apply the chosen shuffles to the test
        StoreForm, // keep the test as form `form`
        Key,       // print an answer key
        Exam,      // print an exam
        Message,   // tell the teacher `text` and go on
    };
    Kind kind = Exam;
    int form = 0;       // the stored form to print (0: the test as it is)
    int examNumber = 0; // the running exam number of an exam or key
    QString examCode;   // "Exam Code: " line, empty for none
    QString studentName;
    QString text;
};

// Plans a job: `copies` is the printer's number of exams in copies mode,
// `forms` the number of random forms (the seating charts' highest code in
// that mode). The number of forms is at least 1, and there is no other limit.
std::vector<PrintStep> PlanPrintJob(const PrintOptions& options, int copies, int forms,
                                    const std::vector<PrintClass>& classes);

// The number of random forms a job makes: the chosen number held to 2..9,
// or in seating-chart mode the highest form any class needs (at least 1).
int PrintFormCount(const PrintOptions& options, const std::vector<PrintClass>& classes);

// A form's code: "A".."Z", then numbers as the seating chart names its codes.
QString FormCode(int form);
