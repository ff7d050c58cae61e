#pragma once

#include "core/status.h"

#include <QString>
#include <QStringList>
#include <vector>

class AppContext;

inline const QString kExamListFile = QStringLiteral("EXAMS.DFF");
inline const QString kHandInFile = QStringLiteral("TempAns.ANS");
// Records of the inbox that could not be read are kept here for the teacher.
inline const QString kBadHandInFile = QStringLiteral("TempAns.bad");

// One handed-in exam and its grading.
struct HandedInExam
{
    int examNumber = -1; // the server's number; -1 when unknown
    double maximum = 0;  // test points when the summary last showed it
    double score = 0;
    QString testName;
    QString date; // "mm-dd-yyyy"
    QString time; // "hh:mm:ss"
    QString studentName;
    QString studentPassword;
    bool postedToGradebook = false;
    bool gradebookInLastPost = false;
    bool postedToWeb = false;
    bool webInLastPost = false;
    QStringList inputs; // the first is the exam's label
    std::vector<int> items;
    std::vector<int> subs;
    QStringList responses;
    bool autoGraded = false;
    std::vector<double> points;
    QStringList comments;
    std::vector<bool> graded;

    int ResponseCount() const { return int(responses.size()); }
    // Sizes every per-response list to the responses.
    void AlignResponses();
};

// Answer statistics of one question part: counts[v] exams answered v.
struct RExamStats
{
    int item = 0;
    int sub = 0;
    std::vector<int> counts;
};

struct TestData
{
    QString loadedTestName;
    std::vector<HandedInExam> exams;
    std::vector<RExamStats> stats;
};

// Reading a list: `complete` is false when the file was damaged part-way;
// such a list is never saved over the file it came from.
struct ExamListRead
{
    Status status;
    bool complete = true;
    int added = 0;
};

// Appends the exams of an "EXAMS.DFF" file (every older layout) to `list`,
// skipping duplicates. A missing file is an empty list.
ExamListRead LoadExamList(TestData& list, const QString& path);
// Writes the list whole, atomically.
Status SaveExamList(const TestData& list, const QString& path);
QByteArray ExamListText(const TestData& list);

// The records of the inbox "TempAns.ANS". A record that cannot be read (an
// exam number that is not a number, a count running past the file) is kept
// as text in `bad` and the reading goes on at the next separator.
struct HandInRead
{
    std::vector<HandedInExam> exams;
    QStringList bad;
};
HandInRead ReadHandIns(const QByteArray& bytes);

// True when `list` holds an exam that `exam` duplicates.
bool IsDuplicateExam(const TestData& list, const HandedInExam& exam);

// Builds the fresh exam list: "EXAMS.DFF", then the inbox merged into it,
// written back, and the inbox deleted only once the list is safely written.
// `message` is set (once) for the teacher when something was set aside or
// could not be written; `status` fails when the list could not be used.
struct MergeResult
{
    Status status;
    QString message;
    int merged = 0;
};
MergeResult MergeHandedInExams(AppContext& context, TestData& list);

// The distinct test names in list order.
QStringList ExamTestNames(const TestData& list);
// The exams of one test, by index into the list, in list order.
std::vector<int> ExamsOfTest(const TestData& list, const QString& testName);
void DeleteTestExams(TestData& list, const QString& testName);
// Removes the k-th (0-based) exam of the test.
void DeleteExamOfTest(TestData& list, const QString& testName, int k);
