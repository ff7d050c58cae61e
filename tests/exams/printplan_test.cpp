/*
 * Tests that PlanPrintJob turns print options, a copy count, a form count and a list of classes
 * into an ordered list of print steps, and that PrintFormCount picks the form count. Each case
 * first asks PrintFormCount for the number of forms and then plans with that number. The steps are
 * flattened by Picture into short strings and compared as a whole list, so order matters as much
 * as content. Options sets only the form mode, answer keys and all-students flag, and leaves the
 * other fields at their defaults.
 */
#include "exams/printplan.h"

#include <gtest/gtest.h>

namespace {

// A compact picture of a plan: "S" shuffle, "F1" store form 1, "K:A" key
// coded A, "E:B" exam coded B, "E:B@Ann" with a student name, "!" message.
QStringList Picture(const std::vector<PrintStep>& steps)
{
    QStringList out;
    for (const PrintStep& s : steps) {
        switch (s.kind) {
        case PrintStep::Shuffle:
            out << QStringLiteral("S");
            break;
        case PrintStep::StoreForm:
            out << QStringLiteral("F%1").arg(s.form);
            break;
        case PrintStep::Key:
            out << QStringLiteral("K:") + s.examCode;
            break;
        case PrintStep::Exam:
            out << QStringLiteral("E:") + s.examCode +
                       (s.studentName.isEmpty() ? QString() : u'@' + s.studentName);
            break;
        case PrintStep::Message:
            out << u'!' + s.text;
            break;
        }
    }
    return out;
}

PrintOptions Options(PrintOptions::Forms forms, bool keys = false, bool allStudents = false)
{
    PrintOptions o;
    o.forms = forms;
    o.answerKeys = keys;
    o.allStudents = allStudents;
    return o;
}

} // namespace

TEST(PrintPlan, Cases)
{
    using F = PrintOptions::Forms;
    // Class fields in order: name, whether its file loaded, student names, and a form number per
    // student, which is empty when seating is not used.
    const PrintClass period2{
        QStringLiteral("P2"), true, {QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy")}, {}};
    const PrintClass seated{QStringLiteral("P3"), true, {QStringLiteral("Di"), QStringLiteral("Ed")}, {2, 1}};
    // A class that did not load yields only a message, in its place among the classes; an empty
    // class yields nothing.
    const PrintClass missing{QStringLiteral("Gone"), false, {}, {}};
    const PrintClass empty{QStringLiteral("Empty"), true, {}, {}};
    PrintOptions names = Options(F::Same, false, true);
    names.studentNames = true;
    PrintOptions seating = Options(F::SeatingCharts, true, true);
    seating.studentNames = true;
    struct Case
    {
        const char* name;
        PrintOptions options;
        int copies;
        std::vector<PrintClass> classes;
        QStringList expected;
    };
    // With keys, each key prints right after its form is stored, and all keys come before the
    // exams. In class modes the copy count is 0 because one exam prints per student. With seating,
    // Di's form 2 prints as B and Ed's form 1 as A, and the code also carries the class name.
    const Case cases[] = {
        {"same exam, 2 copies", Options(F::Same), 2, {}, {"E:", "E:"}},
        {"same exam with a key first", Options(F::Same, true), 1, {}, {"K:", "E:"}},
        {"3 copies of 2 forms: A, B, A",
         Options(F::Number),
         3,
         {},
         {"S", "F1", "S", "F2", "E:A", "E:B", "E:A"}},
        {"keys of the forms before the exams",
         Options(F::Number, true),
         2,
         {},
         {"S", "F1", "K:A", "S", "F2", "K:B", "E:A", "E:B"}},
        {"each test randomized, its key before it",
         Options(F::PerTest, true),
         2,
         {},
         {"S", "K:1", "E:1", "S", "K:2", "E:2"}},
        {"class mode with names",
         names,
         0,
         {period2, missing, empty},
         {"E:P2@Ann", "E:P2@Bo", "E:P2@Cy", "!Could not load class file Gone"}},
        {"each class shuffled with its key",
         Options(F::PerClass, true, true),
         0,
         {period2},
         {"S", "K:P2", "E:P2", "E:P2", "E:P2"}},
        {"seating forms",
         seating,
         0,
         {seated},
         {"S", "F1", "K:A", "S", "F2", "K:B", "E:B P3@Di", "E:A P3@Ed"}},
    };
    for (const Case& c : cases) {
        const int forms = PrintFormCount(c.options, c.classes);
        EXPECT_EQ(Picture(PlanPrintJob(c.options, c.copies, forms, c.classes)), c.expected) << c.name;
    }
}

TEST(PrintPlan, FormCounts)
{
    PrintOptions o;
    o.forms = PrintOptions::Forms::Number;
    // Choices outside 2 to 9 fall back to 2, so 1 and 10 both give 2.
    for (const auto& [chosen, used] : {std::pair{1, 2}, {2, 2}, {9, 9}, {10, 2}}) {
        o.formCount = chosen;
        EXPECT_EQ(PrintFormCount(o, {}), used) << chosen;
    }
    o.forms = PrintOptions::Forms::SeatingCharts;
    // Every class skipped: still one form.
    EXPECT_EQ(PrintFormCount(o, {}), 1);
    // The largest form number among the seats sets the count, here 30.
    const PrintClass wide{QStringLiteral("Lab"), true, {}, {1, 30, 4}};
    EXPECT_EQ(PrintFormCount(o, {wide}), 30);
    // Form 26 is coded Z, and form 27 is coded 1.
    EXPECT_EQ(FormCode(26), "Z");
    EXPECT_EQ(FormCode(27), "1");
}
