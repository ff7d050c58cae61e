/*
 * Builds the pick lists that turn class fields, test statistics, student values, attendance codes,
 * registration values and dates into report field tags. Tag composes each tag as "<FAMILY:name>",
 * so "MISC" and "REG_NAME" give "<MISC:REG_NAME>". FinalTag and AttendanceTag then rewrite the
 * opening bracket to mark a total over every test or a single term. The text dialog shows
 * TagChoice entries and inserts their tag; the grid dialog takes GridFieldChoice rows, which add a
 * type column and list final variants as rows of their own. Every call rebuilds its list from the
 * class or settings passed in.
 */
#include "ui/reports/reporttagchoices.h"

#include "core/settings.h"
#include "gradebook/classtype.h"
#include "reports/fieldtags.h"

namespace {

QString Tag(const QString& family, const QString& name)
{
    return QLatin1Char('<') + family + QLatin1Char(':') + name + QLatin1Char('>');
}

// Keeps the order of names, so entries appear as the class lists them; a repeated name gives a
// repeated entry.
void Append(TagChoices& list, const QStringList& names, const QString& family)
{
    for (const QString& name : names)
        list.push_back({name, Tag(family, name)});
}

} // namespace

// Only the first character is replaced, so "<MISC:REG_NAME>" becomes "<TF:MISC:REG_NAME>"; a
// string that does not start with '<' comes back unchanged.
QString FinalTag(const QString& tag)
{
    QString final = tag;
    if (final.startsWith(QLatin1Char('<')))
        final.replace(0, 1, QStringLiteral("<TF:"));
    return final;
}

TagChoices StudentFieldChoices(const classtype& doc)
{
    TagChoices list;
    Append(list, doc.fieldNames, QStringLiteral("STUDF"));
    // The two password entries are appended after the class's own fields, so they are offered even
    // when the class defines no fields.
    Append(list, {QStringLiteral("Student Password"), QStringLiteral("Parent Password")},
           QStringLiteral("STUDF"));
    return list;
}

TagChoices CurrentTestChoices(const classtype& doc)
{
    TagChoices list;
    // "Name" is put ahead of the exam fields, as in GridFieldChoices, so both dialogs list it
    // first.
    Append(list, QStringList{QStringLiteral("Name")} + doc.examFieldNames, QStringLiteral("EXAMF"));
    Append(list, ExamStatisticNames(), QStringLiteral("EXAMSF"));
    return list;
}

TagChoices StudentTestChoices()
{
    TagChoices list;
    Append(list, StudentValueNames(), QStringLiteral("STUDTF"));
    return list;
}

TagChoices TotalChoices(const classtype& doc)
{
    // The current-test choices come first, then the student-test ones, and every tag in the joined
    // list is rewritten as final, e.g. "<STUDTF:x>" becomes "<TF:STUDTF:x>".
    TagChoices list = CurrentTestChoices(doc);
    const TagChoices values = StudentTestChoices();
    list.insert(list.end(), values.begin(), values.end());
    for (TagChoice& c : list)
        c.tag = FinalTag(c.tag);
    return list;
}

TagChoices MiscChoices(const globalsetuptype& settings, const QDate& today)
{
    TagChoices list;
    // Six entries, forms 0 to 5, each showing today's date in that form, with tags "<DATE:0>" to
    // "<DATE:5>".
    for (int form = 0; form <= 5; ++form)
        list.push_back({DateInForm(today, form), QStringLiteral("<DATE:%1>").arg(form)});
    const QString misc = QStringLiteral("MISC");
    list.push_back({settings.fullName, Tag(misc, QStringLiteral("REG_NAME"))});
    list.push_back({settings.email, Tag(misc, QStringLiteral("REG_EMAILADDR"))});
    // settings.address counts from 0 while the tags count from 1, so a runs 0 to 3 and gives
    // REG_ADDR1 to REG_ADDR4.
    for (int a = 0; a < 4; ++a)
        list.push_back({settings.address[a], Tag(misc, QStringLiteral("REG_ADDR%1").arg(a + 1))});
    list.push_back({settings.schoolName, Tag(misc, QStringLiteral("REG_SCHOOLNAME"))});
    list.push_back({settings.schoolLocation, Tag(misc, QStringLiteral("REG_SCHOOLLOC"))});
    // Each pair is the entry shown in the list and the key placed after "MISC:"; several keys are
    // shown unchanged as their own entry.
    const std::pair<const char*, const char*> classValues[] = {{"Class Name", "CLASS_NAME"},
                                                               {"Class ID", "CLASS_ID"},
                                                               {"Class Description", "CLASS_DESCR"},
                                                               {"TeamName", "TeamName"},
                                                               {"NumTeams", "NumTeams"},
                                                               {"NumStudents", "NumStudents"},
                                                               {"MaxNumStudentsTeam", "MaxNumStudentsTeam"},
                                                               {"MainURL", "MainURL"},
                                                               {"Class Login Number", "Class Login Number"}};
    for (const auto& [entry, key] : classValues)
        list.push_back({QString::fromLatin1(entry), Tag(misc, QString::fromLatin1(key))});
    return list;
}

QStringList AttendanceTermChoices(const classtype& doc)
{
    // Positions match AttendanceTag's termChoice: index 0 is "Total" and index n is the n-th entry
    // of doc.terms.
    QStringList choices{QStringLiteral("Total")};
    for (const TermType& t : doc.terms)
        choices << QStringLiteral("Term: ") + t.start;
    return choices;
}

// For code "A", choice 0 (or any negative value) gives "<TF:ATND:A>"; choice 2 keeps "ATND:A>"
// after dropping the '<' and prefixes "<TT2:", giving "<TT2:ATND:A>".
QString AttendanceTag(const QString& code, int termChoice)
{
    const QString tag = Tag(QStringLiteral("ATND"), code);
    if (termChoice <= 0)
        return FinalTag(tag);
    return QStringLiteral("<TT%1:").arg(termChoice) + tag.mid(1);
}

std::vector<GridFieldChoice> GridFieldChoices(const classtype& doc)
{
    std::vector<GridFieldChoice> list;
    // With final set, the row's stored field is the FinalTag form of the tag; otherwise it is the
    // plain "<FAMILY:name>" tag.
    const auto add = [&list](const QString& type, const QStringList& names, const QString& family,
                             bool final) {
        for (const QString& name : names) {
            const QString tag = Tag(family, name);
            list.push_back({type, name, final ? FinalTag(tag) : tag});
        }
    };
    add(QStringLiteral("Student Field"), doc.fieldNames, QStringLiteral("STUDF"), false);
    add(QStringLiteral("Test Field"), QStringList{QStringLiteral("Name")} + doc.examFieldNames,
        QStringLiteral("EXAMF"), false);
    add(QStringLiteral("Test Stat"), ExamStatisticNames(), QStringLiteral("EXAMSF"), false);
    // The FINAL rows reuse the same names as the rows above them, so each statistic and student
    // value appears twice, once plain and once final.
    add(QStringLiteral("FINAL Test Stat"), ExamStatisticNames(), QStringLiteral("EXAMSF"), true);
    add(QStringLiteral("Student Test"), StudentValueNames(), QStringLiteral("STUDTF"), false);
    add(QStringLiteral("FINAL Student Test"), StudentValueNames(), QStringLiteral("STUDTF"), true);
    QStringList codes;
    for (const AttendanceCode& code : doc.codes)
        codes << code.name;
    // Grid attendance fields get the plain "<ATND:code>" tag, with neither a total nor a term
    // prefix.
    add(QStringLiteral("Attendance"), codes, QStringLiteral("ATND"), false);
    add(QStringLiteral("Misc Field"), {QStringLiteral("Row#")}, QStringLiteral("MISC"), false);
    return list;
}
