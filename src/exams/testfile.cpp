#include "exams/testfile.h"

#include "core/appcontext.h"
#include "core/dateutil.h"
#include "core/fileutil.h"
#include "core/inidocument.h"
#include "core/messages.h"
#include "core/prompter.h"
#include "exams/numbertext.h"
#include "exams/testfilekeys.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"

#include <algorithm>

using namespace TestFileLimits;

namespace {

const QString kMain = QStringLiteral("Main");

QString SectionName(int s)
{
    return QStringLiteral("Section") + QString::number(s);
}

QString QuestionName(int s, int q)
{
    return QString::number(s) + QStringLiteral("Quest") + QString::number(q);
}

bool HasSecondTexts(int kind)
{
    return kind == kMatching || kind == kCrossword;
}

bool IsPuzzle(int kind)
{
    return kind == kCrossword || kind == kWordFind;
}

// The keys of the three kinds of sections, in the order the writer writes
// them. The reader recognises a key by the same table.
namespace M {
enum MainKey {
    AUTOSAVEOF,
    NumberSections,
    TestName,
    TestCategory,
    TestHeader,
    TestDate,
    SHARE_GL,
    SHARE_SU,
    SHARE,
    PTOI,
    GIVA,
    MATA,
    TM,
    BM,
    LM,
    RM,
    F,
    NF
};
} // namespace M
const KeyTable& MainKeys()
{
    static const KeyTable table({
        {M::AUTOSAVEOF, "AUTOSAVEOF"},
        {M::NumberSections, "NumberSections"},
        {M::TestName, "TestName"},
        {M::TestCategory, "TestCategory"},
        {M::TestHeader, "TestHeader"},
        {M::TestDate, "TestDate"},
        {M::SHARE_GL, "SHARE_GL"},
        {M::SHARE_SU, "SHARE_SU"},
        {M::SHARE, "SHARE"},
        {M::PTOI, "PTOI"},
        {M::GIVA, "GIVA"},
        {M::MATA, "MATA"},
        {M::TM, "TM"},
        {M::BM, "BM"},
        {M::LM, "LM"},
        {M::RM, "RM"},
        {M::F, "F", kMaxInputRequests},
        {M::NF, "NF"},
    });
    return table;
}

namespace S {
enum SectionKey { N, D, UP, DB, P, SSFN, SSFS, NQ };
} // namespace S
const KeyTable& SectionKeys()
{
    static const KeyTable table({
        {S::N, "N"},
        {S::D, "D"},
        {S::UP, "UP"},
        {S::DB, "DB"},
        {S::P, "P"},
        {S::SSFN, "SSFN"},
        {S::SSFS, "SSFS"},
        {S::NQ, "NQ"},
    });
    return table;
}

namespace Q {
enum QuestionKey {
    RANDQ,
    UOEEE,
    QT,
    QS,
    QC,
    QSP,
    QP,
    QAM,
    TAFN,
    TAFS,
    NORA,
    EOL,
    EOL2,
    EPL,
    ESW,
    EMW,
    ENR,
    PVIEW1,
    PVIEW2,
    PVIEW3,
    FILLINA,
    MRO1,
    MRO2,
    MRO2a,
    MRO3,
    // The math block: per version its choices and answer, then the variables.
    VersionTA,
    VersionANS,
    VersionANM,
    QRANS_,
    MRO4,
    MRO4A_,
    MRO4B_,
    MRO4C_,
    MRO4D_,
    MRO5D_,
    MRO6F_,
    MRO6G_,
    MRO4E_,
    // The puzzle block, the stored layout, and the choices last.
    CR_COLOR,
    CR_CER,
    CR_CCW,
    MWAC,
    CR_CL,
    CR_NR,
    CR_NC,
    Placement,
    ChoiceTA,
    ChoiceANS,
    ChoiceANM
};
} // namespace Q

const KeyTable& QuestionKeys()
{
    static const KeyTable table({
        {Q::RANDQ, "RANDQ"},
        {Q::UOEEE, "UOEEE"},
        {Q::QT, "QT"},
        {Q::QS, "QS"},
        {Q::QC, "QC"},
        {Q::QSP, "QSP"},
        {Q::QP, "QP"},
        {Q::QAM, "QAM"},
        {Q::TAFN, "TAFN"},
        {Q::TAFS, "TAFS"},
        {Q::NORA, "NORA"},
        {Q::EOL, "EOL"},
        {Q::EOL2, "EOL2"},
        {Q::EPL, "EPL"},
        {Q::ESW, "ESW"},
        {Q::EMW, "EMW"},
        {Q::ENR, "ENR"},
        {Q::PVIEW1, "PVIEW1"},
        {Q::PVIEW2, "PVIEW2"},
        {Q::PVIEW3, "PVIEW3"},
        {Q::FILLINA, "FILLINA"},
        {Q::MRO1, "MRO1"},
        {Q::MRO2, "MRO2"},
        {Q::MRO2a, "MRO2a"},
        {Q::MRO3, "MRO3"},
        {Q::VersionTA, "MRA", kMaxVersions, "_QC", kMaxChoices, "TA"},
        {Q::VersionANS, "MRA", kMaxVersions, "_QC", kMaxChoices, "ANS"},
        {Q::VersionANM, "MRA", kMaxVersions, "_QC", kMaxChoices, "ANM"},
        {Q::QRANS_, "QRANS_", kMaxVersions},
        {Q::MRO4, "MRO4"},
        {Q::MRO4A_, "MRO4A_", kMaxVariables},
        {Q::MRO4B_, "MRO4B_", kMaxVariables},
        {Q::MRO4C_, "MRO4C_", kMaxVariables},
        {Q::MRO4D_, "MRO4D_", kMaxVariables},
        {Q::MRO5D_, "MRO5D_", kMaxVariables},
        {Q::MRO6F_, "MRO6F_", kMaxVariables},
        {Q::MRO6G_, "MRO6G_", kMaxVariables},
        {Q::MRO4E_, "MRO4E_", kMaxGeneratedValues},
        {Q::CR_COLOR, "CR_COLOR"},
        {Q::CR_CER, "CR_CER"},
        {Q::CR_CCW, "CR_CCW"},
        {Q::MWAC, "MWAC"},
        {Q::CR_CL, "CR_CL"},
        {Q::CR_NR, "CR_NR"},
        {Q::CR_NC, "CR_NC"},
        {Q::Placement, "CR_", kMaxChoices, "WS", 5},
        {Q::ChoiceTA, "QC", kMaxChoices, "", 0, "TA"},
        {Q::ChoiceANS, "QC", kMaxChoices, "", 0, "ANS"},
        {Q::ChoiceANM, "QC", kMaxChoices, "", 0, "ANM"},
    });
    return table;
}

// Writes the keys of one store section, spelled by its table.
class KeyWriter
{
public:
    KeyWriter(TMemIniFile2& doc, const KeyTable& keys, QString section)
        : m_doc(doc), m_keys(keys), m_section(std::move(section))
    {
    }

    void Text(int id, const QString& value, int first = 0, int second = 0)
    {
        WriteEscaped(m_doc, m_section, m_keys.Name(id, first, second), value);
    }
    void Int(int id, int value, int first = 0, int second = 0)
    {
        m_doc.WriteRaw(m_section, m_keys.Name(id, first, second), QString::number(value));
    }
    void Real(int id, double value, int first = 0)
    {
        m_doc.WriteRaw(m_section, m_keys.Name(id, first), GeneralDecimalText(value));
    }
    void Flag(int id, bool value, int first = 0, int second = 0)
    {
        m_doc.WriteFlag(m_section, m_keys.Name(id, first, second), value);
    }

private:
    TMemIniFile2& m_doc;
    const KeyTable& m_keys;
    QString m_section;
};

void ReserveChoices(markarray& marks, answerarray& first, answerarray& second, int count, bool hasSecond)
{
    marks.Reserve(count);
    first.Reserve(count);
    if (hasSecond)
        second.Reserve(count);
}

struct ReadBudget
{
    qint64 choiceEntries = kMaxChoiceEntries;
    int questions = kMaxQuestions;
    bool exceeded = false;
};

void ReadQuestion(AppContext& context, const TMemIniFile2& doc, int s, int qn, questiontype& q,
                  ReadBudget& budget, SectionValues& r)
{
    using namespace Q;
    const QString name = QuestionName(s, qn);
    if (!doc.SectionExists(name)) {
        // Every key takes its default; a damaged count of thousands of
        // missing questions costs no reading.
        q = questiontype{};
        q.QS = QStringLiteral("0");
        return;
    }
    r.Gather(doc, name);
    q.RANDQ = r.Flag(RANDQ, false);
    q.UOEEE = r.Int(UOEEE, 0);
    q.QT = r.Int(QT, 0);
    q.QS = r.Text(QS, QStringLiteral("0"));
    q.QC = std::clamp(r.Int(QC, 0), 0, kMaxChoices);
    q.QSP = r.Int(QSP, 0);
    q.QP = r.Real(QP, 0.0);
    q.QAM = r.Text(QAM, QString());
    q.TAFN = r.Text(TAFN, kDefaultFontName);
    q.TAFS = r.Int(TAFS, kDefaultFontSize);
    if (!context.IsFontInstalled(q.TAFN)) {
        q.TAFN = kDefaultFontName;
        q.TAFS = kDefaultFontSize;
    }
    q.NORA = r.Flag(NORA, false);
    q.EOL = r.Flag(EOL, false);
    q.EPL = r.Flag(EPL, true);
    q.EOL2 = r.Flag(EOL2, false);
    q.ESW = r.Int(ESW, 0);
    q.EMW = r.Int(EMW, 0);
    q.ENR = r.Int(ENR, 6);
    q.PVIEW1 = r.Int(PVIEW1, 1);
    q.PVIEW2 = r.Flag(PVIEW2, true);
    q.PVIEW3 = r.Int(PVIEW3, 0);
    q.FILLINA = r.Text(FILLINA, QString());
    q.MRO1 = r.Int(MRO1, 0);
    if ((q.PVIEW1 < 1 || q.PVIEW1 > 15) && q.PVIEW1 != -1)
        q.PVIEW1 = 1;

    q.MRO2 = r.Text(MRO2, QString());
    q.MRO2a = r.Text(MRO2a, QString());
    int versions = std::clamp(r.Int(MRO3, 0), 0, kMaxVersions);
    int variables = std::clamp(r.Int(MRO4, 0), 0, kMaxVariables);
    if (versions > 0)
        variables = std::min(variables, kMaxGeneratedValues / versions);

    const qint64 needed = qint64(q.QC) * (1 + versions) + qint64(variables) * std::max(1, versions);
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
    q.versions.assign(size_t(versions), DupeQuestionType{});
    q.QRANS_.assign(size_t(versions), QString());

    const bool second = HasSecondTexts(q.QT);
    const QString zero = QStringLiteral("0");
    for (int v = 1; v <= versions; ++v) {
        DupeQuestionType& version = q.versions[size_t(v - 1)];
        ReserveChoices(version.TA, version.ANS, version.ANM, q.QC, second);
        for (int c = 1; c <= q.QC; ++c) {
            version.TA[c] = r.Int(VersionTA, 0, v, c);
            version.ANS[c] = r.Text(VersionANS, zero, v, c);
            if (second)
                version.ANM[c] = r.Text(VersionANM, QString(), v, c);
        }
        q.QRANS_[size_t(v - 1)] = r.Text(QRANS_, zero, v);
    }
    for (int j = 1; j <= variables; ++j) {
        const size_t i = size_t(j - 1);
        q.MRO4A_[i] = r.Int(MRO4A_, 0, j);
        q.MRO4B_[i] = r.Real(MRO4B_, 0.0, j);
        q.MRO4C_[i] = r.Real(MRO4C_, 0.0, j);
        q.MRO4D_[i] = r.Flag(MRO4D_, true, j);
        q.MRO5D_[i] = r.Flag(MRO5D_, true, j);
        q.MRO6F_[i] = r.Text(MRO6F_, QString(), j);
        q.MRO6G_[i] = r.Text(MRO6G_, QString(), j);
    }
    const int values = variables * versions;
    q.MRO4E_.assign(size_t(values), 0.0);
    for (int m = 1; m <= values; ++m)
        q.MRO4E_[size_t(m - 1)] = r.Real(MRO4E_, 0.0, m);

    q.CR_CCW = false;
    q.fillLettersReady = false;
    q.MWAC = 25;
    q.placements.clear();
    if (IsPuzzle(q.QT)) {
        q.CR_CCW = r.Flag(CR_CCW, false);
        q.CR_COLOR = r.Int(CR_COLOR, 0);
        q.CR_CER = r.Flag(CR_CER, false);
        // The word find is built on MWAC x MWAC cells.
        q.MWAC = std::clamp(r.Int(MWAC, 25), 10, 25);
        if (q.CR_CCW) {
            q.CR_CL = r.Int(CR_CL, 0);
            q.CR_NR = r.Int(CR_NR, 0);
            q.CR_NC = r.Int(CR_NC, 0);
            if (q.CR_CL <= 0 || q.CR_NR <= 0 || q.CR_NC <= 0)
                q.CR_CCW = false;
        }
        if (q.CR_CCW) {
            q.placements.resize(size_t(q.QC));
            for (int n = 1; n <= q.QC; ++n) {
                WordPlacement& p = q.placements[size_t(n - 1)];
                p.column = r.Int(Placement, 0, n, 1);
                p.row = r.Int(Placement, 0, n, 2);
                p.orientation = r.Int(Placement, 0, n, 3);
                p.wordNumber = r.Int(Placement, 0, n, 4);
                p.across = r.Flag(Placement, false, n, 5);
                if (p.wordNumber < 1 || p.wordNumber > q.QC)
                    q.CR_CCW = false;
            }
            if (!q.CR_CCW)
                q.placements.clear();
        }
    }

    ReserveChoices(q.TA, q.ANS, q.ANM, q.QC, second);
    for (int c = 1; c <= q.QC; ++c) {
        q.TA[c] = r.Int(ChoiceTA, 0, c);
        q.ANS[c] = r.Text(ChoiceANS, zero, c);
        if (second)
            q.ANM[c] = r.Text(ChoiceANM, QString(), c);
    }
}

void WriteQuestion(TMemIniFile2& doc, int s, int qn, const questiontype& q)
{
    using namespace Q;
    KeyWriter w(doc, QuestionKeys(), QuestionName(s, qn));
    const int qc = std::clamp(q.QC, 0, kMaxChoices);
    const bool second = HasSecondTexts(q.QT);
    // "True" and "False" are the choices of a true/false question; its
    // choice texts are never stored.
    const bool noTexts = q.QT == kTrueFalse;
    w.Flag(RANDQ, q.RANDQ);
    w.Int(UOEEE, q.UOEEE);
    w.Int(QT, q.QT);
    w.Text(QS, q.QS);
    w.Int(QC, qc);
    w.Int(QSP, q.QSP);
    w.Real(QP, q.QP);
    w.Text(QAM, q.QAM);
    w.Text(TAFN, q.TAFN);
    w.Int(TAFS, q.TAFS);
    w.Flag(NORA, q.NORA);
    w.Flag(EOL, q.EOL);
    w.Flag(EOL2, q.EOL2);
    w.Flag(EPL, q.EPL);
    w.Int(ESW, q.ESW);
    w.Int(EMW, q.EMW);
    w.Int(ENR, q.ENR);
    w.Int(PVIEW1, q.PVIEW1);
    w.Flag(PVIEW2, q.PVIEW2);
    w.Int(PVIEW3, q.PVIEW3);
    w.Text(FILLINA, q.FILLINA);
    w.Int(MRO1, q.MRO1);
    w.Text(MRO2, q.MRO2);
    w.Text(MRO2a, q.MRO2a);
    w.Int(MRO3, q.MRO3);

    if (q.MRO1 == 1) {
        const DupeQuestionType none;
        for (int v = 1; v <= q.MRO3; ++v) {
            const DupeQuestionType& version = v <= int(q.versions.size()) ? q.versions[size_t(v - 1)] : none;
            for (int c = 1; c <= qc; ++c) {
                w.Int(VersionTA, version.TA[c], v, c);
                w.Text(VersionANS, noTexts ? QString() : version.ANS[c], v, c);
                if (second)
                    w.Text(VersionANM, version.ANM[c], v, c);
            }
            w.Text(QRANS_, v <= int(q.QRANS_.size()) ? q.QRANS_[size_t(v - 1)] : QString(), v);
        }
        const int k = q.VariableCount();
        w.Int(MRO4, k);
        for (int j = 1; j <= k; ++j) {
            const size_t i = size_t(j - 1);
            w.Int(MRO4A_, q.MRO4A_[i], j);
            w.Real(MRO4B_, i < q.MRO4B_.size() ? q.MRO4B_[i] : 0.0, j);
            w.Real(MRO4C_, i < q.MRO4C_.size() ? q.MRO4C_[i] : 0.0, j);
            w.Flag(MRO4D_, i < q.MRO4D_.size() ? bool(q.MRO4D_[i]) : true, j);
            w.Flag(MRO5D_, i < q.MRO5D_.size() ? bool(q.MRO5D_[i]) : true, j);
            w.Text(MRO6F_, i < q.MRO6F_.size() ? q.MRO6F_[i] : QString(), j);
            w.Text(MRO6G_, i < q.MRO6G_.size() ? q.MRO6G_[i] : QString(), j);
        }
        const int values = k * std::max(0, q.MRO3);
        for (int m = 1; m <= values; ++m)
            w.Real(MRO4E_, m <= int(q.MRO4E_.size()) ? q.MRO4E_[size_t(m - 1)] : 0.0, m);
    }

    if (IsPuzzle(q.QT)) {
        w.Int(CR_COLOR, q.CR_COLOR);
        w.Flag(CR_CER, q.CR_CER);
        w.Flag(CR_CCW, q.CR_CCW);
        w.Int(MWAC, q.MWAC);
        if (q.CR_CCW) {
            w.Int(CR_CL, q.CR_CL);
            w.Int(CR_NR, q.CR_NR);
            w.Int(CR_NC, q.CR_NC);
            // A failed build can leave fewer placements than words; the
            // missing ones get word number 0, which makes the reader drop
            // the layout.
            const WordPlacement missing;
            for (int n = 1; n <= qc; ++n) {
                const WordPlacement& p =
                    n <= int(q.placements.size()) ? q.placements[size_t(n - 1)] : missing;
                w.Int(Placement, p.column, n, 1);
                w.Int(Placement, p.row, n, 2);
                w.Int(Placement, p.orientation, n, 3);
                w.Int(Placement, p.wordNumber, n, 4);
                w.Flag(Placement, p.across, n, 5);
            }
        }
    }

    for (int c = 1; c <= qc; ++c) {
        w.Int(ChoiceTA, q.TA[c], c);
        w.Text(ChoiceANS, noTexts ? QString() : q.ANS[c], c);
        if (second)
            w.Text(ChoiceANM, q.ANM[c], c);
    }
}

} // namespace

QString TestFileDamagedMessage(const QString& path)
{
    return QStringLiteral("The test file [") + path +
           QStringLiteral("] is damaged: it asks for more than a test can hold. Only part of it was read.");
}

bool ReadTestDocument(AppContext& context, const TMemIniFile2& doc, testtype& test)
{
    ClearTest(test, context);
    ReadBudget budget;
    {
        using namespace M;
        SectionValues main(MainKeys());
        main.Gather(doc, kMain);
        const int sectionCount = main.Int(NumberSections, 0);
        test.TestName = main.Text(TestName, QString());
        test.TestCategory = main.Text(TestCategory, QString());
        test.TestHeader = main.Text(TestHeader, QString());
        test.TestDate = main.Text(TestDate, TodayStamp(context));
        test.SHARE_GL = main.Text(SHARE_GL, QString());
        test.SHARE_SU = main.Text(SHARE_SU, QString());
        test.SHARE = main.Flag(SHARE, false);
        test.PTOI = main.Flag(PTOI, false);
        test.GIVA = main.Flag(GIVA, false);
        test.MATA = main.Flag(MATA, false);
        test.TM = main.Real(TM, 0.75);
        test.BM = main.Real(BM, 0.75);
        test.LM = main.Real(LM, 0.75);
        test.RM = main.Real(RM, 0.75);
        const int requestCount = main.Int(NF, 0);
        if (requestCount > kMaxInputRequests || sectionCount > kMaxSections)
            budget.exceeded = true;
        const int requests = std::clamp(requestCount, 0, kMaxInputRequests);
        for (int i = 1; i <= requests; ++i)
            test.inputRequests << main.Text(F, QString(), i);
        test.sections.resize(size_t(std::clamp(sectionCount, 0, kMaxSections)));
    }

    SectionValues r(SectionKeys());
    SectionValues questionValues(QuestionKeys());
    for (int s = 1; s <= test.SectionCount(); ++s) {
        using namespace S;
        auto section = std::make_unique<sectiontype>();
        r.Gather(doc, SectionName(s));
        section->N = r.Text(N, QString());
        section->D = r.Text(D, QString());
        section->UP = r.Flag(UP, false);
        section->DB = r.Flag(DB, false);
        section->P = r.Real(P, 0.0);
        section->SSFN = r.Text(SSFN, kDefaultFontName);
        section->SSFS = r.Int(SSFS, kDefaultFontSize);
        const int questionCount = r.Int(NQ, 0);
        const int questions =
            std::clamp(std::min(questionCount, kMaxQuestionsPerSection), 0, budget.questions);
        if (questions < questionCount)
            budget.exceeded = true;
        budget.questions -= questions;
        section->questions.reserve(size_t(questions));
        for (int q = 1; q <= questions; ++q) {
            auto question = std::make_unique<questiontype>();
            ReadQuestion(context, doc, s, q, *question, budget, questionValues);
            section->questions.push_back(std::move(question));
        }
        test.sections[size_t(s - 1)] = std::move(section);
    }
    return !budget.exceeded;
}

void WriteTestDocument(TMemIniFile2& doc, const testtype& test, const QString* autoSaveOf)
{
    {
        using namespace M;
        KeyWriter main(doc, MainKeys(), kMain);
        if (autoSaveOf)
            main.Text(AUTOSAVEOF, *autoSaveOf);
        else
            // A file restored from an auto-save copy still carries the key.
            doc.RemoveKey(kMain, MainKeys().Name(AUTOSAVEOF));
        main.Int(NumberSections, test.SectionCount());
        main.Text(TestName, test.TestName);
        main.Text(TestCategory, test.TestCategory);
        main.Text(TestHeader, test.TestHeader);
        main.Text(TestDate, test.TestDate);
        main.Text(SHARE_GL, test.SHARE_GL);
        main.Text(SHARE_SU, test.SHARE_SU);
        main.Flag(SHARE, test.SHARE);
        main.Flag(PTOI, test.PTOI);
        main.Flag(GIVA, test.GIVA);
        main.Flag(MATA, test.MATA);
        main.Real(TM, test.TM);
        main.Real(BM, test.BM);
        main.Real(LM, test.LM);
        main.Real(RM, test.RM);
        for (int i = 1; i <= test.inputRequests.size(); ++i)
            main.Text(F, test.inputRequests.at(i - 1), i);
        main.Int(NF, int(test.inputRequests.size()));
    }

    for (int s = 1; s <= test.SectionCount(); ++s) {
        using namespace S;
        const sectiontype& section = *test.sections[size_t(s - 1)];
        KeyWriter w(doc, SectionKeys(), SectionName(s));
        w.Text(N, section.N);
        w.Text(D, section.D);
        w.Flag(UP, section.UP);
        w.Flag(DB, section.DB);
        w.Real(P, section.P);
        w.Text(SSFN, section.SSFN);
        w.Int(SSFS, section.SSFS);
        w.Int(NQ, section.QuestionCount());
        for (int q = 1; q <= section.QuestionCount(); ++q)
            WriteQuestion(doc, s, q, *section.questions[size_t(q - 1)]);
    }
}

bool IsAutoSaveTestFile(const AppContext& context, const QString& path)
{
    return NormalizeSeparators(path).compare(context.Paths().autoSaveTest, Qt::CaseInsensitive) == 0;
}

void NewTest(AppContext& context)
{
    CurrentTestDocument(context).New(context);
}

bool LoadTestFile(AppContext& context, const QString& path, bool askToSaveFirst)
{
    const SaveQuestion& askToSave = context.State(kTestSaveQuestion);
    if (askToSaveFirst && askToSave && !askToSave(context))
        return false;
    CurrentTestDocument(context).Load(context, path);
    return true;
}

bool SaveTestFile(AppContext& context, const QString& path)
{
    Status catalogued;
    const Status written = CurrentTestDocument(context).Save(context, path, &catalogued);
    if (!written)
        context.GetPrompter().Inform(CouldNotWriteMessage(path, written));
    else if (!catalogued)
        context.GetPrompter().Inform(CouldNotWriteMessage(context.Paths().master, catalogued));
    return written.Ok();
}

bool SaveTestFile(AppContext& context)
{
    return SaveTestFile(context, CurrentTestDocument(context).Path());
}

bool AutoSaveTest(AppContext& context)
{
    return SaveTestFile(context, context.Paths().autoSaveTest);
}

void DeleteAutoSaveTest(AppContext& context)
{
    DeleteFileIfExists(context.Paths().autoSaveTest);
}
