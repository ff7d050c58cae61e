#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One student of a class: what was entered (stored in the class file) and
// the values the grade computation derives from it (never stored).
// Accessors are 1-based like every position in the gradebook.
struct studenttype
{
    // Stored values.
    QStringList fields;             // NF1..: one per student field, class order
    QStringList scores;             // ES1..: one entered score text per exam
    std::vector<quint8> attendance; // PSDIN_*: 0-based code index per attendance day
    QString studentPassword;        // STWP
    QString parentPassword;         // PRWP
    int studentPasswordState = 0;   // STWPB: 2 = made
    int parentPasswordState = 0;    // PRWPB: 2 = made
    QString studentId;              // SQURL: class ID, "I", running number
    QStringList notes;              // NNOT1..: rich or plain text comments

    // Derived values, rebuilt by RecomputeClass. t = 0 is the whole year (the
    // final grade), t = 1..T the terms; category-term cells are numbered
    // (t - 1) * K + k and held 0-based here (cell - 1).
    QStringList workingScores;                      // per exam; "~SKIPSCORE" when not counted
    std::vector<double> examWeights;                // the student's own weights, per exam
    QStringList termGrades;                         // t = 0..T, whole percent as text
    QStringList pointsEarned;                       // t = 0..T
    QStringList pointsPossible;                     // t = 0..T
    std::vector<double> categoryEarned;             // per cell
    std::vector<double> categoryPossible;           // per cell
    std::vector<double> categoryPercent;            // per cell
    QStringList examRanks, examPercentiles;         // per exam
    std::vector<int> examGroups;                    // per exam
    QStringList termRanks, termPercentiles;         // t = 0..T
    std::vector<int> termGroups;                    // t = 0..T
    QStringList categoryRanks, categoryPercentiles; // per cell
    std::vector<std::vector<int>> attendanceCounts; // (T + 1) rows of one count per code; row 0 = the year
    QStringList shownAttendanceCounts;              // the counts of the term on show, per code
    std::vector<double> attendancePoints;           // t = 0..T; 0 = the sum of the terms

    int FieldCount() const { return int(fields.size()); }
    // Empty when the student has no such value.
    QString Field(int n) const;
    // Grows the values as needed.
    void SetField(int n, const QString& value);
    QString Score(int exam) const;
    void SetScore(int exam, const QString& value);
    // 0 when the student has no such day.
    int Day(int day) const;
    void SetDay(int day, int code);
    int NoteCount() const { return int(notes.size()); }
    QString Note(int k) const;
};
