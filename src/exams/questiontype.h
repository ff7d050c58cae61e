#pragma once

#include "exams/answerarray.h"
#include "exams/dupequestiontype.h"
#include "exams/wordplacement.h"

#include <QString>
#include <vector>

// Question kind codes (QT).
enum QuestionKind {
    kMultipleChoice = 0,
    kTrueFalse = 1,
    kMatching = 2,
    kEssay = 3,
    kCrossword = 4,
    kWordFind = 5,
    kFillInBlank = 6,
};
constexpr int kQuestionKindCount = 7;

// The font a question or section falls back to.
inline const QString kDefaultFontName = QStringLiteral("Times New Roman");
constexpr int kDefaultFontSize = 10;

// One question of a test. The field names are the keys of the test file.
// A fresh question holds what a file without the question's keys reads as,
// except that its texts are empty.
struct questiontype
{
    int UOEEE = 0; // carried unchanged; 0 for new questions
    int QT = kMultipleChoice;
    QString QS;    // question text: RTF, or plain text in older files
    int QC = 0;    // choices in use, 0..100
    int QSP = 0;   // 1: points are the automatic share of the section total
    double QP = 0; // own points (QSP 0), or the last computed share (QSP 1)
    QString QAM;   // information shown with the answer
    markarray TA;
    answerarray ANS;
    answerarray ANM;
    bool RANDQ = false; // the choices were shuffled by randomizing
    bool NORA = false;  // never reorder the choices
    QString TAFN = kDefaultFontName;
    int TAFS = kDefaultFontSize;
    bool EOL = false;  // essay: one-line response
    bool EPL = true;   // essay: print lines
    bool EOL2 = false; // essay: correct with the answer expression
    int ESW = 0;       // essay: suggested words
    int EMW = 0;       // essay: maximum words
    int ENR = 6;       // essay: rows of space
    bool marked = false;
    bool selected = false;
    QString FILLINA; // fill-in blank: the expected answer

    // Puzzles (crossword and word find).
    int CR_COLOR = 0;
    bool CR_CER = false; // the last build failed
    bool CR_CCW = false; // a complete layout is stored
    int CR_CL = 0;
    int CR_NR = 0;
    int CR_NC = 0;
    std::vector<WordPlacement> placements;
    bool fillLettersReady = false;                 // not stored
    QString fillLetters;                           // not stored: rows x columns letters
    std::vector<WordPlacement> numberedPlacements; // not stored
    int MWAC = 25;                                 // word find letters across and down

    // Random numbers (math questions).
    int MRO1 = 0;  // 1: the question uses random numbers
    QString MRO2;  // answer expression
    QString MRO2a; // answer format
    int MRO3 = 0;  // number of random versions
    std::vector<DupeQuestionType> versions;
    std::vector<int> MRO4A_;     // variable number n of "<RNUMn>"
    std::vector<double> MRO4B_;  // minimum
    std::vector<double> MRO4C_;  // maximum
    std::vector<bool> MRO4D_;    // whole numbers only
    std::vector<QString> MRO6F_; // display format
    std::vector<QString> MRO6G_; // defining expression, empty = random
    std::vector<bool> MRO5D_;    // distinct
    std::vector<double> MRO4E_;  // generated values, version by version
    std::vector<QString> QRANS_; // computed answer per version

    int PVIEW1 = 1;     // print columns of the versions: 1..15, -1 automatic
    bool PVIEW2 = true; // show the question's points
    int PVIEW3 = 0;     // alignment: 0 left, 1 centre, 2 right

    int VariableCount() const { return int(MRO4A_.size()); }
    // Sizes the seven variable lists to k entries (new ones: whole numbers,
    // distinct, as the file's defaults).
    void SetVariableCount(int k);
};
