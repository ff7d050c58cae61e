/*
 * Builds the in-memory data the exam tests start from. MakeQuestion fills the fields of one
 * question with values away from their defaults. MakeMath then overwrites a question's math fields
 * and the answers of each version. MakeSampleTest puts one question of each kind in a first
 * section and two math questions in a second. Each kind, choice and version gets its own text and
 * marks, so a comparison after copying or saving can show which field changed.
 */
#include "sampletest.h"

questiontype MakeQuestion(int kind, int choices, const QString& tag)
{
    questiontype q;
    q.UOEEE = 7;
    q.QT = kind;
    q.QS = QStringLiteral("{\\rtf1\\ansi %1 question text}").arg(tag);
    q.QC = choices;
    q.QSP = 0;
    q.QP = 2.5;
    q.QAM = tag + QStringLiteral(" because\r\nof this");
    q.TAFN = QStringLiteral("Arial");
    q.TAFS = 12;
    q.NORA = true;
    q.EOL = true;
    q.EPL = false;
    q.EOL2 = true;
    q.ESW = 300;
    q.EMW = 900;
    q.ENR = 12;
    q.PVIEW1 = -1;
    q.PVIEW2 = false;
    q.PVIEW3 = 2;
    q.FILLINA = tag + QStringLiteral(" fill");
    for (int c = 1; c <= choices; ++c) {
        // Matching and crossword questions keep an order in TA, reversed here: with 3 choices,
        // TA[1..3] is 3, 2, 1. The other kinds mark choice 1 only.
        q.TA[c] = kind == kMatching || kind == kCrossword ? choices + 1 - c : (c == 1 ? 1 : 0);
        // The accented letter and the euro sign make the texts non-ASCII, so a save or load that
        // loses the encoding shows up in the comparison.
        q.ANS[c] = QStringLiteral("%1 choice %2 é€").arg(tag).arg(c);
        if (kind == kMatching || kind == kCrossword)
            q.ANM[c] = QStringLiteral("%1 second %2").arg(tag).arg(c);
    }
    // True/false texts are left empty, which matches the empty texts a save writes for that kind.
    if (kind == kTrueFalse)
        q.ANS = answerarray{};
    if (kind == kCrossword || kind == kWordFind) {
        q.CR_COLOR = 0x336699;
        q.CR_CER = true;
        q.CR_CCW = true;
        q.CR_CL = 18;
        q.CR_NR = 12;
        q.CR_NC = 14;
        q.MWAC = 17;
        // Each placement's values come from n, so the placements of one question differ from each
        // other.
        for (int n = 1; n <= choices; ++n)
            q.placements.push_back(WordPlacement{n + 1, n + 2, n % 6, choices + 1 - n, n % 2 == 0});
    }
    return q;
}

void MakeMath(questiontype& q, int versions)
{
    q.MRO1 = 1;
    q.MRO2 = QStringLiteral("<RNUM1>+<RNUM2>");
    q.MRO2a = QStringLiteral("######.##");
    q.MRO3 = versions;
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 2};
    q.MRO4B_ = {1, 0.5};
    q.MRO4C_ = {9, 7.25};
    q.MRO4D_ = {true, false};
    q.MRO5D_ = {false, true};
    q.MRO6F_ = {QString(), QStringLiteral("$###,###.##")};
    q.MRO6G_ = {QString(), QString()};
    q.versions.assign(size_t(versions), DupeQuestionType{});
    q.MRO4E_.clear();
    q.QRANS_.clear();
    for (int v = 1; v <= versions; ++v) {
        DupeQuestionType& d = q.versions[size_t(v - 1)];
        for (int c = 1; c <= q.QC; ++c) {
            // Each version marks a different choice. With QC 3, version 1 marks choice 2, version
            // 2 marks choice 3 and version 3 marks choice 1.
            d.TA[c] = (c == v % q.QC + 1) ? 1 : 0;
            d.ANS[c] = QStringLiteral("v%1 c%2 <RNUM1>").arg(v).arg(c);
            if (q.QT == kMatching)
                d.ANM[c] = QStringLiteral("v%1 m%2").arg(v).arg(c);
        }
        q.MRO4E_.push_back(v);
        q.MRO4E_.push_back(v + 0.25);
        // The stored answer is the sum of the version's two values, v + (v + 0.25), as the formula
        // <RNUM1>+<RNUM2> gives. For version 1 that is "2.25".
        q.QRANS_.push_back(QString::number(2 * v + 0.25));
    }
}

testtype MakeSampleTest()
{
    testtype t;
    t.TestName = QStringLiteral("Unit 3: Fractions");
    t.TestCategory = QStringLiteral("Quiz");
    t.TestHeader = QStringLiteral("Name: ______\r\nDate: ______");
    t.TestDate = QStringLiteral("03-14-2026");
    t.inputRequests = {QStringLiteral("Name"), QStringLiteral("ID Number"), QStringLiteral("Period")};
    t.SHARE = true;
    t.SHARE_GL = QStringLiteral("4th to 6th Grade");
    t.SHARE_SU = QStringLiteral("Mathematics");
    t.TM = 0.5;
    t.BM = 1.25;
    t.LM = 0.6;
    t.RM = 2.05;
    t.GIVA = true;
    t.MATA = true;
    t.PTOI = true;

    auto first = std::make_unique<sectiontype>();
    first->N = QStringLiteral("Part A");
    first->D = QStringLiteral("{\\rtf1 Answer all.}");
    first->UP = true;
    first->P = 40;
    first->DB = true;
    first->SSFN = QStringLiteral("Courier New");
    first->SSFS = 14;
    // Both arrays are indexed by kind number, so entry k holds the tag and the choice count used
    // for kind k.
    const QString tags[kQuestionKindCount] = {"mc", "tf", "match", "essay", "cross", "find", "fill"};
    const int choices[kQuestionKindCount] = {4, 2, 3, 0, 3, 4, 0};
    for (int kind = 0; kind < kQuestionKindCount; ++kind) {
        auto q = std::make_unique<questiontype>(MakeQuestion(kind, choices[kind], tags[kind]));
        // Only the true/false question gets QSP 1. The change-detection test edits this question's
        // QP and expects the edit not to count.
        if (kind == kTrueFalse)
            q->QSP = 1;
        first->questions.push_back(std::move(q));
    }
    t.sections.push_back(std::move(first));

    auto second = std::make_unique<sectiontype>();
    second->N = QStringLiteral("Part B");
    second->P = 12.75;
    auto mathChoice = std::make_unique<questiontype>(MakeQuestion(kMultipleChoice, 3, "mathmc"));
    MakeMath(*mathChoice, 3);
    second->questions.push_back(std::move(mathChoice));
    auto mathMatch = std::make_unique<questiontype>(MakeQuestion(kMatching, 2, "mathmatch"));
    MakeMath(*mathMatch, 2);
    // The change-detection test expects a change to this flag not to count.
    mathMatch->RANDQ = true;
    second->questions.push_back(std::move(mathMatch));
    t.sections.push_back(std::move(second));
    return t;
}
