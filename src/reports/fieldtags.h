#pragma once

#include <QDate>
#include <QHash>
#include <QString>

class AppContext;
class classtype;
struct globalsetuptype;

// The rows a tag is evaluated for.
enum class TagMode { StudentRow = 1, ExamRow = 2, Text = 3, ScaleRow = 4 };

// What a field tag is evaluated against: one class and the positions the
// caller is at. Positions are 1-based.
struct TagContext
{
    TagMode mode = TagMode::Text;
    int student = 0;     // 0 = none
    int exam = 1;        // in mode ScaleRow: the grade-scale number
    int team = 0;        // <= 0 = none
    int term = -1;       // -1 = per exam, 0 = final (all terms), n = term n
    int categoryRow = 0; // c >= 1: category k of term t, c = (t - 1) x categories + k
    // Non-empty: the value an import stores through the tag.
    QString writeBack;
    // The report's pages loop over students: a term row of a Tests grid then
    // shows the page student's own possible points.
    bool studentPages = false;
    // The e-mail being produced is addressed to parents ("InstantURL").
    bool parentAddressed = false;
    // An attendance period is active (a grid's "Attnd Days:"); both included.
    QDate periodStart, periodEnd;
};

// The one evaluator of field tags: "<" PREFIX ":" NAME ">", "<TF:" ... for
// the final result and "<TT" n ":" ... for term n. Reports, e-mail texts and
// import/export drivers all go through it. The class must have been
// recomputed (LoadClass does it).
class TagEvaluator
{
public:
    TagEvaluator(classtype& doc, AppContext& context);

    // The value of one tag; an unknown tag comes back as written. With a
    // write-back value the same text is returned and, for the writable tags
    // (a student field, an exam's name or field, a raw score on an exam), the
    // value is stored in the class.
    QString Evaluate(const TagContext& context, const QString& tag);

    // Replaces every tag of a text. Values are never scanned again, so a
    // value that looks like a tag (a student named "<STUDF:Name>") stays as
    // it is and no text can expand without end. With a report term r that
    // the class has, final tags follow term r.
    QString Expand(const TagContext& context, const QString& text, int reportTerm = 0);

    classtype& Class() { return m_doc; }
    // Class statistics are kept once computed, for the evaluator's life (one
    // printing, one preview); after the class is recomputed, forget them.
    void ForgetComputedValues() { m_statistics.clear(); }

private:
    enum class TagKind : quint8 {
        Unknown,
        StudentResult,
        StudentField,
        ExamStatistic,
        ExamField,
        Attendance,
        Date,
        Misc,
        Scale
    };
    // A tag's text taken apart: the same few tags fill every page, so each
    // text is taken apart once per evaluator.
    struct ParsedTag
    {
        TagKind kind = TagKind::Unknown;
        bool setsTerm = false; // "<TF:" or "<TT" n ":"
        int term = 0;
        QString name;
    };
    static ParsedTag Parse(const QString& tag);
    const ParsedTag& Parsed(const QString& tag);

    QString StudentField(const TagContext& c, const QString& name);
    QString ExamField(const TagContext& c, const QString& name, bool& recognised);
    QString StudentResult(const TagContext& c, const QString& name);
    QString ClassResult(const TagContext& c, const QString& name);
    QString ComputeClassResult(const TagContext& c, const QString& name);
    QString Attendance(const TagContext& c, const QString& name, bool& recognised);
    QString Misc(const TagContext& c, const QString& name, bool& recognised);
    QString Scale(const TagContext& c, const QString& name);
    QString PossiblePoints(const TagContext& c, int term) const;

    classtype& m_doc;
    AppContext& m_context;
    struct StatisticKey
    {
        QString name;
        int categoryRow, exam, term;
        bool operator==(const StatisticKey&) const = default;
        friend size_t qHash(const StatisticKey& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.name, k.categoryRow, k.exam, k.term);
        }
    };
    QHash<StatisticKey, QString> m_statistics;
    QHash<QString, ParsedTag> m_parsed;
};

// The form handler's address that "<MISC:InstantURL>" leads to: the chosen
// server's host and port, always over https.
QString InstantAddressBase(const globalsetuptype& settings);

// Today's date in one of the six date forms (0..5); empty for another form.
QString DateInForm(const QDate& date, int form);

// The tag names every report dialog and the tag evaluator share.
const QStringList& StudentValueNames();  // "Raw Score", "Grades", "Rank", ...
const QStringList& ExamStatisticNames(); // "Mean", "Median", ...
