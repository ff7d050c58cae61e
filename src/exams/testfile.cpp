/*
 * Reads and writes a test in an INI-like store: the header goes in "Main", section s in
 * "Section"+s and question q of section s in s+"Quest"+q. ReadTestDocument clears the test, reads
 * the header and then each section, and hands each question to ReadQuestion. All reads share one
 * ReadBudget, which caps choice entries and question counts over the whole test, so a damaged file
 * yields a partial test and a false result instead of exhausting memory. WriteTestDocument mirrors
 * the reader through KeyWriter and WriteQuestion, using the same key spellings. The current-test
 * functions act on the TestState: loading discards undo, reads the file, clears the selection and
 * takes a snapshot. Saving writes the file and, for a regular file only, records it in the TEST
 * catalogue through a transaction before taking the snapshot; AutoSaveTest points the current path
 * at the auto-save file for the length of one save.
 */
#include "exams/testfile.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/cataloguetransaction.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "core/textutil.h"
#include "exams/numbertext.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"

#include <QFileInfo>
#include <algorithm>

using namespace TestFileLimits;

namespace {

// The store section that holds the header keys, NumberSections and NF, and AUTOSAVEOF, which is
// written or removed on save.
const QString kMain = QStringLiteral("Main");

// The decimal spelling used for every number inside a key name, so that N(12) gives "12" in
// "Section12".
QString N(int i)
{
    return QString::number(i);
}

QString SectionName(int s)
{
    return QStringLiteral("Section") + N(s);
}

// The section number comes before "Quest": question 3 of section 2 is stored under "2Quest3".
QString QuestionName(int s, int q)
{
    return N(s) + QStringLiteral("Quest") + N(q);
}

// Only matching and crossword questions keep a second text per choice, so ANM keys are read and
// written only for these two kinds.
bool HasSecondTexts(int kind)
{
    return kind == kMatching || kind == kCrossword;
}

// Crossword and word find questions carry the CR_ keys and MWAC; no other kind reads or writes
// them.
bool IsPuzzle(int kind)
{
    return kind == kCrossword || kind == kWordFind;
}

// Reads the keys of one store section with the test file's conventions.
class KeyReader
{
public:
    // Bound to one store section; each getter returns `def` when the key is absent, after passing
    // it through the same conversion as a stored value.
    KeyReader(const TMemIniFile2& doc, QString section) : m_doc(doc), m_section(std::move(section)) {}

    QString Text(const QString& key, const QString& def = QString()) const
    {
        return ReadEscaped(m_doc, m_section, key, def);
    }
    // The default goes through the same lenient reader as a stored value.
    int Int(const QString& key, int def) const { return ToIntLoose(m_doc.ReadRaw(m_section, key, N(def))); }
    // The default is spelled with GeneralDecimalText and read back through ToFloatLoose, so an
    // absent key and a stored default give the same double.
    double Real(const QString& key, double def) const
    {
        return ToFloatLoose(m_doc.ReadRaw(m_section, key, GeneralDecimalText(def)));
    }
    bool Flag(const QString& key, bool def) const { return m_doc.ReadFlag(m_section, key, def); }

private:
    const TMemIniFile2& m_doc;
    QString m_section;
};

// Writes in the spellings KeyReader reads back: numbers in decimal, reals through
// GeneralDecimalText, texts through WriteEscaped.
class KeyWriter
{
public:
    KeyWriter(TMemIniFile2& doc, QString section) : m_doc(doc), m_section(std::move(section)) {}

    void Text(const QString& key, const QString& value) { WriteEscaped(m_doc, m_section, key, value); }
    void Int(const QString& key, int value) { m_doc.WriteRaw(m_section, key, N(value)); }
    void Real(const QString& key, double value) { m_doc.WriteRaw(m_section, key, GeneralDecimalText(value)); }
    void Flag(const QString& key, bool value) { m_doc.WriteFlag(m_section, key, value); }

private:
    TMemIniFile2& m_doc;
    QString m_section;
};

// For example, VersionKey(2, 5, "TA") gives "MRA2_QC5TA": version 2, choice 5.
QString VersionKey(int v, int c, const char* what)
{
    return QStringLiteral("MRA") + N(v) + QStringLiteral("_QC") + N(c) + QLatin1String(what);
}

// For example, ChoiceKey(3, "ANS") gives "QC3ANS".
QString ChoiceKey(int c, const char* what)
{
    return QStringLiteral("QC") + N(c) + QLatin1String(what);
}

// For example, PlacementKey(4, 2) gives "CR_4WS2". Fields 1 to 5 hold column, row, orientation,
// word number and across, in the order WriteQuestion and ReadQuestion use.
QString PlacementKey(int n, int field)
{
    return QStringLiteral("CR_") + N(n) + QStringLiteral("WS") + N(field);
}

// Made once per ReadTestDocument and shared by every question. Both counters only go down, and
// `exceeded` records that something was cut so that the caller can tell the user.
struct ReadBudget
{
    qint64 choiceEntries = kMaxChoiceEntries;
    int questions = kMaxQuestions;
    bool exceeded = false;
};

void ReadQuestion(AppContext& context, const TMemIniFile2& doc, int s, int qn, questiontype& q,
                  ReadBudget& budget)
{
    const QString name = QuestionName(s, qn);
    if (!doc.SectionExists(name)) {
        // Every key takes its default; a damaged count of thousands of
        // missing questions costs no lookups.
        q = questiontype{};
        q.QS = QStringLiteral("0");
        return;
    }
    const KeyReader r(doc, name);
    q.RANDQ = r.Flag(QStringLiteral("RANDQ"), false);
    q.UOEEE = r.Int(QStringLiteral("UOEEE"), 0);
    q.QT = r.Int(QStringLiteral("QT"), 0);
    q.QS = r.Text(QStringLiteral("QS"), QStringLiteral("0"));
    // Clamping QC to 0..kMaxChoices keeps every loop below, which indexes TA, ANS and ANM from 1
    // to QC, inside kMaxChoices.
    q.QC = std::clamp(r.Int(QStringLiteral("QC"), 0), 0, kMaxChoices);
    q.QSP = r.Int(QStringLiteral("QSP"), 0);
    q.QP = r.Real(QStringLiteral("QP"), 0.0);
    q.QAM = r.Text(QStringLiteral("QAM"));
    q.TAFN = r.Text(QStringLiteral("TAFN"), kDefaultFontName);
    q.TAFS = r.Int(QStringLiteral("TAFS"), kDefaultFontSize);
    // A font this machine does not have is replaced together with its size, so that a stored size
    // never goes with the default font.
    if (!context.IsFontInstalled(q.TAFN)) {
        q.TAFN = kDefaultFontName;
        q.TAFS = kDefaultFontSize;
    }
    q.NORA = r.Flag(QStringLiteral("NORA"), false);
    q.EOL = r.Flag(QStringLiteral("EOL"), false);
    q.EPL = r.Flag(QStringLiteral("EPL"), true);
    q.EOL2 = r.Flag(QStringLiteral("EOL2"), false);
    q.ESW = r.Int(QStringLiteral("ESW"), 0);
    q.EMW = r.Int(QStringLiteral("EMW"), 0);
    q.ENR = r.Int(QStringLiteral("ENR"), 6);
    q.PVIEW1 = r.Int(QStringLiteral("PVIEW1"), 1);
    q.PVIEW2 = r.Flag(QStringLiteral("PVIEW2"), true);
    q.PVIEW3 = r.Int(QStringLiteral("PVIEW3"), 0);
    q.FILLINA = r.Text(QStringLiteral("FILLINA"));
    q.MRO1 = r.Int(QStringLiteral("MRO1"), 0);
    // Any PVIEW1 outside 1..15 becomes 1, except -1, which is kept.
    if ((q.PVIEW1 < 1 || q.PVIEW1 > 15) && q.PVIEW1 != -1)
        q.PVIEW1 = 1;

    q.MRO2 = r.Text(QStringLiteral("MRO2"));
    q.MRO2a = r.Text(QStringLiteral("MRO2a"));
    int versions = std::clamp(r.Int(QStringLiteral("MRO3"), 0), 0, kMaxVersions);
    int variables = std::clamp(r.Int(QStringLiteral("MRO4"), 0), 0, kMaxVariables);
    // Caps variables so that variables x versions stays within kMaxGeneratedValues: 100 versions
    // allow at most 50 variables, and 5000 versions allow 1.
    if (versions > 0)
        variables = std::min(variables, kMaxGeneratedValues / versions);

    // Counts the entries this question would allocate: its choices once plus once per version, and
    // one generated value per variable per version (at least one per variable). With QC 4, 3
    // versions and 10 variables, that is 4*4 + 10*3 = 46; with no versions it is 4 + 10 = 14.
    const qint64 needed = qint64(q.QC) * (1 + versions) + qint64(variables) * std::max(1, versions);
    // Over budget, the question keeps its other keys but loses its choices, versions and
    // variables. Nothing is charged, so a smaller question later in the file can still fit.
    if (needed > budget.choiceEntries) {
        budget.exceeded = true;
        q.QC = 0;
        versions = 0;
        variables = 0;
    } else {
        budget.choiceEntries -= needed;
    }
    q.MRO3 = versions;
    q.SetVariableCount(variables);
    // The per-version vectors are sized to the count kept, not the count stored, so later code and
    // WriteQuestion see sizes that agree with MRO3.
    q.versions.assign(size_t(versions), DupeQuestionType{});
    q.QRANS_.assign(size_t(versions), QString());

    const bool second = HasSecondTexts(q.QT);
    for (int v = 1; v <= versions; ++v) {
        DupeQuestionType& version = q.versions[size_t(v - 1)];
        for (int c = 1; c <= q.QC; ++c) {
            version.TA[c] = r.Int(VersionKey(v, c, "TA"), 0);
            version.ANS[c] = r.Text(VersionKey(v, c, "ANS"), QStringLiteral("0"));
            if (second)
                version.ANM[c] = r.Text(VersionKey(v, c, "ANM"));
        }
        q.QRANS_[size_t(v - 1)] = r.Text(QStringLiteral("QRANS_") + N(v), QStringLiteral("0"));
    }
    // Key numbers start at 1 and the arrays at 0, so variable j lands at index j-1 after
    // SetVariableCount has set the count.
    for (int j = 1; j <= variables; ++j) {
        const size_t i = size_t(j - 1);
        q.MRO4A_[i] = r.Int(QStringLiteral("MRO4A_") + N(j), 0);
        q.MRO4B_[i] = r.Real(QStringLiteral("MRO4B_") + N(j), 0.0);
        q.MRO4C_[i] = r.Real(QStringLiteral("MRO4C_") + N(j), 0.0);
        q.MRO4D_[i] = r.Flag(QStringLiteral("MRO4D_") + N(j), true);
        q.MRO5D_[i] = r.Flag(QStringLiteral("MRO5D_") + N(j), true);
        q.MRO6F_[i] = r.Text(QStringLiteral("MRO6F_") + N(j));
        q.MRO6G_[i] = r.Text(QStringLiteral("MRO6G_") + N(j));
    }
    // The generated values are one per variable per version, stored flat as MRO4E_1 to
    // MRO4E_(variables*versions): 10 variables over 3 versions read 30 keys.
    const int values = variables * versions;
    q.MRO4E_.assign(size_t(values), 0.0);
    for (int m = 1; m <= values; ++m)
        q.MRO4E_[size_t(m - 1)] = r.Real(QStringLiteral("MRO4E_") + N(m), 0.0);

    // These are set for every question first, so a question that is not a puzzle gets them
    // whatever its section holds, and fillLettersReady always starts false.
    q.CR_CCW = false;
    q.fillLettersReady = false;
    q.MWAC = 25;
    q.placements.clear();
    if (IsPuzzle(q.QT)) {
        q.CR_CCW = r.Flag(QStringLiteral("CR_CCW"), false);
        q.CR_COLOR = r.Int(QStringLiteral("CR_COLOR"), 0);
        q.CR_CER = r.Flag(QStringLiteral("CR_CER"), false);
        // The word find is built on MWAC x MWAC cells.
        q.MWAC = std::clamp(r.Int(QStringLiteral("MWAC"), 25), 10, 25);
        // A stored layout counts only when CR_CL, CR_NR and CR_NC are all positive; otherwise the
        // question is read as having no layout.
        if (q.CR_CCW) {
            q.CR_CL = r.Int(QStringLiteral("CR_CL"), 0);
            q.CR_NR = r.Int(QStringLiteral("CR_NR"), 0);
            q.CR_NC = r.Int(QStringLiteral("CR_NC"), 0);
            if (q.CR_CL <= 0 || q.CR_NR <= 0 || q.CR_NC <= 0)
                q.CR_CCW = false;
        }
        if (q.CR_CCW) {
            q.placements.resize(size_t(q.QC));
            // One placement per choice. A single word number outside 1..QC drops the whole layout:
            // the loop still reads the remaining keys, and the placements are then cleared.
            for (int n = 1; n <= q.QC; ++n) {
                WordPlacement& p = q.placements[size_t(n - 1)];
                p.column = r.Int(PlacementKey(n, 1), 0);
                p.row = r.Int(PlacementKey(n, 2), 0);
                p.orientation = r.Int(PlacementKey(n, 3), 0);
                p.wordNumber = r.Int(PlacementKey(n, 4), 0);
                p.across = r.Flag(PlacementKey(n, 5), false);
                if (p.wordNumber < 1 || p.wordNumber > q.QC)
                    q.CR_CCW = false;
            }
            if (!q.CR_CCW)
                q.placements.clear();
        }
    }

    // The base choices are read last; for a question cut by the budget QC is 0 and none are read.
    for (int c = 1; c <= q.QC; ++c) {
        q.TA[c] = r.Int(ChoiceKey(c, "TA"), 0);
        q.ANS[c] = r.Text(ChoiceKey(c, "ANS"), QStringLiteral("0"));
        if (second)
            q.ANM[c] = r.Text(ChoiceKey(c, "ANM"));
    }
}

// Only writes keys, never removes them, so keys it skips (for example version keys while MRO1 is
// not 1) keep whatever the document already held.
void WriteQuestion(TMemIniFile2& doc, int s, int qn, const questiontype& q)
{
    KeyWriter w(doc, QuestionName(s, qn));
    // Uses the same bound as the reader, so the QC written always matches the number of choice
    // keys written.
    const int qc = std::clamp(q.QC, 0, kMaxChoices);
    const bool second = HasSecondTexts(q.QT);
    // "True" and "False" are the choices of a true/false question; its
    // choice texts are never stored.
    const bool noTexts = q.QT == kTrueFalse;
    w.Flag(QStringLiteral("RANDQ"), q.RANDQ);
    w.Int(QStringLiteral("UOEEE"), q.UOEEE);
    w.Int(QStringLiteral("QT"), q.QT);
    w.Text(QStringLiteral("QS"), q.QS);
    w.Int(QStringLiteral("QC"), qc);
    w.Int(QStringLiteral("QSP"), q.QSP);
    w.Real(QStringLiteral("QP"), q.QP);
    w.Text(QStringLiteral("QAM"), q.QAM);
    w.Text(QStringLiteral("TAFN"), q.TAFN);
    w.Int(QStringLiteral("TAFS"), q.TAFS);
    w.Flag(QStringLiteral("NORA"), q.NORA);
    w.Flag(QStringLiteral("EOL"), q.EOL);
    w.Flag(QStringLiteral("EOL2"), q.EOL2);
    w.Flag(QStringLiteral("EPL"), q.EPL);
    w.Int(QStringLiteral("ESW"), q.ESW);
    w.Int(QStringLiteral("EMW"), q.EMW);
    w.Int(QStringLiteral("ENR"), q.ENR);
    w.Int(QStringLiteral("PVIEW1"), q.PVIEW1);
    w.Flag(QStringLiteral("PVIEW2"), q.PVIEW2);
    w.Int(QStringLiteral("PVIEW3"), q.PVIEW3);
    w.Text(QStringLiteral("FILLINA"), q.FILLINA);
    w.Int(QStringLiteral("MRO1"), q.MRO1);
    w.Text(QStringLiteral("MRO2"), q.MRO2);
    w.Text(QStringLiteral("MRO2a"), q.MRO2a);
    w.Int(QStringLiteral("MRO3"), q.MRO3);

    // Versions, MRO4, variables and generated values are written only when MRO1 is 1.
    if (q.MRO1 == 1) {
        const DupeQuestionType none;
        for (int v = 1; v <= q.MRO3; ++v) {
            // A version missing from `versions` is written with a default-built DupeQuestionType,
            // so MRO3 sets of keys are always written.
            const DupeQuestionType& version = v <= int(q.versions.size()) ? q.versions[size_t(v - 1)] : none;
            for (int c = 1; c <= qc; ++c) {
                w.Int(VersionKey(v, c, "TA"), version.TA[c]);
                w.Text(VersionKey(v, c, "ANS"), noTexts ? QString() : version.ANS[c]);
                if (second)
                    w.Text(VersionKey(v, c, "ANM"), version.ANM[c]);
            }
            w.Text(QStringLiteral("QRANS_") + N(v),
                   v <= int(q.QRANS_.size()) ? q.QRANS_[size_t(v - 1)] : QString());
        }
        const int k = q.VariableCount();
        w.Int(QStringLiteral("MRO4"), k);
        for (int j = 1; j <= k; ++j) {
            const size_t i = size_t(j - 1);
            w.Int(QStringLiteral("MRO4A_") + N(j), q.MRO4A_[i]);
            w.Real(QStringLiteral("MRO4B_") + N(j), i < q.MRO4B_.size() ? q.MRO4B_[i] : 0.0);
            w.Real(QStringLiteral("MRO4C_") + N(j), i < q.MRO4C_.size() ? q.MRO4C_[i] : 0.0);
            w.Flag(QStringLiteral("MRO4D_") + N(j), i < q.MRO4D_.size() ? bool(q.MRO4D_[i]) : true);
            w.Flag(QStringLiteral("MRO5D_") + N(j), i < q.MRO5D_.size() ? bool(q.MRO5D_[i]) : true);
            w.Text(QStringLiteral("MRO6F_") + N(j), i < q.MRO6F_.size() ? q.MRO6F_[i] : QString());
            w.Text(QStringLiteral("MRO6G_") + N(j), i < q.MRO6G_.size() ? q.MRO6G_[i] : QString());
        }
        // Matches the reader's MRO4E_ count of variables x versions; a negative MRO3 counts as 0,
        // so no values are written.
        const int values = k * std::max(0, q.MRO3);
        for (int m = 1; m <= values; ++m)
            w.Real(QStringLiteral("MRO4E_") + N(m),
                   m <= int(q.MRO4E_.size()) ? q.MRO4E_[size_t(m - 1)] : 0.0);
    }

    if (IsPuzzle(q.QT)) {
        w.Int(QStringLiteral("CR_COLOR"), q.CR_COLOR);
        w.Flag(QStringLiteral("CR_CER"), q.CR_CER);
        w.Flag(QStringLiteral("CR_CCW"), q.CR_CCW);
        w.Int(QStringLiteral("MWAC"), q.MWAC);
        if (q.CR_CCW) {
            w.Int(QStringLiteral("CR_CL"), q.CR_CL);
            w.Int(QStringLiteral("CR_NR"), q.CR_NR);
            w.Int(QStringLiteral("CR_NC"), q.CR_NC);
            // A failed build can leave fewer placements than words; the
            // missing ones get word number 0, which makes the reader drop
            // the layout.
            const WordPlacement missing;
            for (int n = 1; n <= qc; ++n) {
                const WordPlacement& p =
                    n <= int(q.placements.size()) ? q.placements[size_t(n - 1)] : missing;
                w.Int(PlacementKey(n, 1), p.column);
                w.Int(PlacementKey(n, 2), p.row);
                w.Int(PlacementKey(n, 3), p.orientation);
                w.Int(PlacementKey(n, 4), p.wordNumber);
                w.Flag(PlacementKey(n, 5), p.across);
            }
        }
    }

    // Base choices go last, as in the reader; a true/false question writes its ANS keys empty.
    for (int c = 1; c <= qc; ++c) {
        w.Int(ChoiceKey(c, "TA"), q.TA[c]);
        w.Text(ChoiceKey(c, "ANS"), noTexts ? QString() : q.ANS[c]);
        if (second)
            w.Text(ChoiceKey(c, "ANM"), q.ANM[c]);
    }
}

} // namespace

// Shown once per load, after reading has finished, whatever limit was hit.
QString TestFileDamagedMessage(const QString& path)
{
    return QStringLiteral("The test file [") + path +
           QStringLiteral("] is damaged: it asks for more than a test can hold. Only part of it was read.");
}

// Every limit check only sets budget.exceeded and keeps reading, so the caller gets as much of the
// file as the limits allow, together with a false result.
bool ReadTestDocument(AppContext& context, const TMemIniFile2& doc, testtype& test)
{
    ClearTest(test, context);
    ReadBudget budget;
    const KeyReader main(doc, kMain);
    const int sectionCount = main.Int(QStringLiteral("NumberSections"), 0);
    test.TestName = main.Text(QStringLiteral("TestName"));
    test.TestCategory = main.Text(QStringLiteral("TestCategory"));
    test.TestHeader = main.Text(QStringLiteral("TestHeader"));
    test.TestDate = main.Text(QStringLiteral("TestDate"), TodayStamp(context));
    test.SHARE_GL = main.Text(QStringLiteral("SHARE_GL"));
    test.SHARE_SU = main.Text(QStringLiteral("SHARE_SU"));
    test.SHARE = main.Flag(QStringLiteral("SHARE"), false);
    test.PTOI = main.Flag(QStringLiteral("PTOI"), false);
    test.GIVA = main.Flag(QStringLiteral("GIVA"), false);
    test.MATA = main.Flag(QStringLiteral("MATA"), false);
    test.TM = main.Real(QStringLiteral("TM"), 0.75);
    test.BM = main.Real(QStringLiteral("BM"), 0.75);
    test.LM = main.Real(QStringLiteral("LM"), 0.75);
    test.RM = main.Real(QStringLiteral("RM"), 0.75);
    // Counts above their limits mark the file damaged, while negative counts are quietly read as 0
    // by the clamps below.
    const int requestCount = main.Int(QStringLiteral("NF"), 0);
    if (requestCount > kMaxInputRequests || sectionCount > kMaxSections)
        budget.exceeded = true;
    const int requests = std::clamp(requestCount, 0, kMaxInputRequests);
    for (int i = 1; i <= requests; ++i)
        test.inputRequests << main.Text(QStringLiteral("F") + N(i));

    const int sections = std::clamp(sectionCount, 0, kMaxSections);
    test.sections.reserve(size_t(sections));
    for (int s = 1; s <= sections; ++s) {
        auto section = std::make_unique<sectiontype>();
        const KeyReader r(doc, SectionName(s));
        section->N = r.Text(QStringLiteral("N"));
        section->D = r.Text(QStringLiteral("D"));
        section->UP = r.Flag(QStringLiteral("UP"), false);
        section->DB = r.Flag(QStringLiteral("DB"), false);
        section->P = r.Real(QStringLiteral("P"), 0.0);
        section->SSFN = r.Text(QStringLiteral("SSFN"), kDefaultFontName);
        section->SSFS = r.Int(QStringLiteral("SSFS"), kDefaultFontSize);
        // The question count is bounded three times: by NQ, by the per-section cap and by what is
        // left of the whole-test budget. With 300 left and NQ 500, 300 are read, `exceeded` is
        // set, and every later section gets 0.
        const int questionCount = r.Int(QStringLiteral("NQ"), 0);
        const int questions =
            std::clamp(std::min(questionCount, kMaxQuestionsPerSection), 0, budget.questions);
        if (questions < questionCount)
            budget.exceeded = true;
        budget.questions -= questions;
        section->questions.reserve(size_t(questions));
        for (int q = 1; q <= questions; ++q) {
            auto question = std::make_unique<questiontype>();
            ReadQuestion(context, doc, s, q, *question, budget);
            section->questions.push_back(std::move(question));
        }
        test.sections.push_back(std::move(section));
    }
    return !budget.exceeded;
}

// Counts are taken from the containers, not from stored fields, so NumberSections, NF and NQ
// always match the keys written after them.
void WriteTestDocument(TMemIniFile2& doc, const testtype& test)
{
    KeyWriter main(doc, kMain);
    main.Int(QStringLiteral("NumberSections"), test.SectionCount());
    main.Text(QStringLiteral("TestName"), test.TestName);
    main.Text(QStringLiteral("TestCategory"), test.TestCategory);
    main.Text(QStringLiteral("TestHeader"), test.TestHeader);
    main.Text(QStringLiteral("TestDate"), test.TestDate);
    main.Text(QStringLiteral("SHARE_GL"), test.SHARE_GL);
    main.Text(QStringLiteral("SHARE_SU"), test.SHARE_SU);
    main.Flag(QStringLiteral("SHARE"), test.SHARE);
    main.Flag(QStringLiteral("PTOI"), test.PTOI);
    main.Flag(QStringLiteral("GIVA"), test.GIVA);
    main.Flag(QStringLiteral("MATA"), test.MATA);
    main.Real(QStringLiteral("TM"), test.TM);
    main.Real(QStringLiteral("BM"), test.BM);
    main.Real(QStringLiteral("LM"), test.LM);
    main.Real(QStringLiteral("RM"), test.RM);
    for (int i = 1; i <= test.inputRequests.size(); ++i)
        main.Text(QStringLiteral("F") + N(i), test.inputRequests.at(i - 1));
    main.Int(QStringLiteral("NF"), int(test.inputRequests.size()));

    for (int s = 1; s <= test.SectionCount(); ++s) {
        const sectiontype& section = *test.sections[size_t(s - 1)];
        KeyWriter w(doc, SectionName(s));
        w.Text(QStringLiteral("N"), section.N);
        w.Text(QStringLiteral("D"), section.D);
        w.Flag(QStringLiteral("UP"), section.UP);
        w.Flag(QStringLiteral("DB"), section.DB);
        w.Real(QStringLiteral("P"), section.P);
        w.Text(QStringLiteral("SSFN"), section.SSFN);
        w.Int(QStringLiteral("SSFS"), section.SSFS);
        w.Int(QStringLiteral("NQ"), section.QuestionCount());
        for (int q = 1; q <= section.QuestionCount(); ++q)
            WriteQuestion(doc, s, q, *section.questions[size_t(q - 1)]);
    }
}

// Compared after NormalizeSeparators and without regard to case, so "C:/x/AUTO.TST" and
// "c:\x\auto.tst" both match the same configured path.
bool IsAutoSaveTestFile(AppContext& context, const QString& path)
{
    return NormalizeSeparators(path).compare(context.Paths().autoSaveTest, Qt::CaseInsensitive) == 0;
}

// Discards the undo copy first, so an undo can never restore a test over the new one. The
// placeholder path is set before MakeUniqueFileName, which receives the current path by reference
// together with the placeholder's bare name and the test extension.
void NewTest(AppContext& context)
{
    DiscardUndo(context);
    QString& current = CurrentTestFile(context);
    const QString placeholder = context.Paths().newTestPlaceholder;
    current = placeholder;
    ClearTest(CurrentTest(context), context);
    context.Catalogue(Category::Test)
        .MakeUniqueFileName(current, BareFileName(placeholder), placeholder,
                            CategoryExtension(Category::Test));
}

// Returns false only when the save question was asked and cancelled. With no askToSave callback
// set, no question is asked and the load goes ahead.
bool LoadTestFile(AppContext& context, bool askToSaveFirst)
{
    TestState& state = GetTestState(context);
    if (askToSaveFirst && state.askToSave && !state.askToSave(context))
        return false;
    DiscardUndo(context);
    context.Catalogue(Category::Test).Open();

    const QString path = CurrentTestFile(context);
    bool complete = true;
    {
        // Opened without creating: reading a test never writes its file.
        const TMemIniFile2 doc(path, TMemIniFile2::OpenOptions{context.DataFolder(), false});
        // A missing file is reported but still read: every key takes its default, which gives an
        // empty test dated today.
        if (!QFileInfo::exists(doc.FileName()))
            context.GetPrompter().Inform(CouldNotAccessMessage(doc.FileName()));
        complete = ReadTestDocument(context, doc, state.current);
    }
    // Reported after the document's scope has closed, so the message comes after the missing-file
    // notice, if any.
    if (!complete)
        context.GetPrompter().Inform(TestFileDamagedMessage(path));
    ClearSelection(state.current, false, false);
    // The snapshot is taken last, so that the test just loaded counts as unmodified.
    TakeSnapshot(context);
    return true;
}

bool SaveTestFile(AppContext& context)
{
    TestState& state = GetTestState(context);
    const QString path = CurrentTestFile(context);
    const bool autoSave = IsAutoSaveTestFile(context, path);
    const testtype& test = state.current;

    context.Catalogue(Category::Test).Open(); // the TEST folder
    // Opens the existing file, so keys the writer does not touch stay in it.
    TMemIniFile2 doc(context, path);
    if (autoSave)
        WriteEscaped(doc, kMain, QStringLiteral("AUTOSAVEOF"), state.autoSaveOf);
    else
        // A file restored from an auto-save copy still carries the key.
        doc.RemoveKey(kMain, QStringLiteral("AUTOSAVEOF"));
    WriteTestDocument(doc, test);
    // On a write failure the function returns before the catalogue and the snapshot are touched,
    // so the test still counts as modified.
    if (const Status written = doc.SaveAndFree(); !written) {
        context.GetPrompter().Inform(CouldNotWriteMessage(doc.FileName(), written));
        return false;
    }
    // The auto-save copy is never catalogued and never snapshotted: the test keeps its modified
    // state and its index.
    if (autoSave)
        return true;

    // Catalogued only once the file is whole on disk.
    FileIoObj& catalogue = context.Catalogue(Category::Test);
    CatalogueTransaction transaction(context, Category::Test);
    const CatalogueEntry entry{doc.FileName(), test.TestName, test.TestCategory};
    // An entry for the same file is overwritten in place; otherwise a new one is added. Either way
    // catalogueIndex takes the position.
    int index = catalogue.FindByFile(doc.FileName());
    if (index < 0)
        index = transaction.Add(entry);
    else
        transaction.Set(index, entry);
    state.catalogueIndex = index;
    // A failed catalogue commit is only reported: the file is saved, so the snapshot is still
    // taken and true is returned.
    if (const Status committed = transaction.Commit(); !committed)
        context.GetPrompter().Inform(CouldNotWriteMessage(context.Paths().master, committed));
    TakeSnapshot(context);
    return true;
}

// Sets autoSaveOf before the save, since SaveTestFile writes it into AUTOSAVEOF, and restores the
// regular path once SaveTestFile has returned.
bool AutoSaveTest(AppContext& context)
{
    TestState& state = GetTestState(context);
    QString& current = CurrentTestFile(context);
    const QString regular = current;
    state.autoSaveOf = regular;
    current = context.Paths().autoSaveTest;
    const bool ok = SaveTestFile(context);
    current = regular;
    return ok;
}

void DeleteAutoSaveTest(AppContext& context)
{
    DeleteFileIfExists(context.Paths().autoSaveTest);
}
