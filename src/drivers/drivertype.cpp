/*
 * Builds and describes driver items. A new driver starts with only the default item, and NewItem
 * copies that item as the template for every later item. DriverOffered filters drivers by their
 * stored type. CodedChar turns a character setting into the character read, and CodedText turns it
 * into the text written. DataCategories and TagFor give the setup dialog its choices and the tag
 * each choice stores; both use the same category names, so a category TagFor does not match, such
 * as Misc, gets an empty tag.
 */
#include "drivers/drivertype.h"

#include "reports/fieldtags.h"

namespace {

const QString kStudentFields = QStringLiteral("Student Fields");
const QString kMisc = QStringLiteral("Misc");
const QString kCurrent = QStringLiteral("Current Stud/Current Test");
const QString kFinal = QStringLiteral("Final Results");
const QString kTestFields = QStringLiteral("Test Fields");

} // namespace

Driver NewDriver()
{
    Driver driver;
    driver.type = QStringLiteral("IMPORTEXPORT");
    FieldR first;
    first.item = DriverItems::kDefault;
    driver.items.push_back(first);
    return driver;
}

FieldR NewItem(const Driver& driver, const QString& itemText, const QString& tag)
{
    // With no items, a plain FieldR with its member defaults is used, so front() is never read on
    // an empty vector.
    FieldR item = driver.items.empty() ? FieldR{} : driver.items.front();
    item.item = itemText;
    item.key = tag;
    return item;
}

bool DriverOffered(const QString& type, DriverDirection direction)
{
    if (type == QLatin1String("IMPORT"))
        return direction == DriverDirection::Import;
    if (type == QLatin1String("EXPORT"))
        return direction == DriverDirection::Export;
    return true;
}

QChar CodedChar(const QString& coded)
{
    if (coded.isEmpty())
        return QLatin1Char(' ');
    // A single character, or text not starting with "#", is the setting itself, so "#" alone stays
    // "#".
    if (coded.size() < 2 || coded.front() != QLatin1Char('#'))
        return coded.front();
    // The code runs to the next "#": "#13#10" reads as CR, the start of the
    // line end that lines are read without.
    qint64 code = 0;
    bool digits = false;
    // Non-digits before the next "#" are skipped. For example, "#9" gives code 9, a tab.
    for (qsizetype i = 1; i < coded.size() && coded[i] != QLatin1Char('#'); ++i) {
        if (!coded[i].isDigit())
            continue;
        digits = true;
        code = code * 10 + coded[i].digitValue();
        // The check after each digit keeps the code within one UTF-16 unit; "#70000" passes 0xFFFF
        // at its fifth digit and reads as a blank.
        if (code > 0xFFFF)
            return QLatin1Char(' ');
    }
    // A setting such as "#x", with no digits, is taken as a literal "#".
    return digits ? QChar(char16_t(code)) : QLatin1Char('#');
}

QString CodedText(const QString& coded)
{
    // The pair is matched whole before CodedChar, which would keep only its first code, 13.
    if (coded == QLatin1String("#13#10"))
        return QStringLiteral("\r\n");
    if (coded.size() >= 2 && coded.front() == QLatin1Char('#'))
        return QString(CodedChar(coded));
    return coded;
}

std::vector<DataCategory> DataCategories(const QStringList& studentFields, const QStringList& examFields)
{
    std::vector<DataCategory> categories;
    QStringList students = studentFields;
    students << QStringLiteral("All Scores");
    categories.push_back({kStudentFields, students});
    categories.push_back({kMisc,
                          {QStringLiteral("Skip Line"), QStringLiteral("Ignore Field"),
                           QStringLiteral("Loop"), QStringLiteral("End Loop"), QStringLiteral("Next Student"),
                           QStringLiteral("Next Exam"), QStringLiteral("Select Exam at run")}});
    // Current and Final Results list the same entries; only the tags TagFor makes for them tell
    // them apart.
    categories.push_back({kCurrent, StudentValueNames()});
    categories.push_back({kFinal, StudentValueNames()});
    QStringList tests{QStringLiteral("Name")};
    tests << examFields << ExamStatisticNames();
    categories.push_back({kTestFields, tests});
    return categories;
}

QString TagFor(const QString& category, const QString& entry)
{
    if (category == kStudentFields)
        return QStringLiteral("<STUDF:") + entry + QLatin1Char('>');
    if (category == kCurrent)
        return QStringLiteral("<STUDTF:") + entry + QLatin1Char('>');
    if (category == kFinal)
        return QStringLiteral("<TF:STUDTF:") + entry + QLatin1Char('>');
    if (category == kTestFields) {
        // An entry is a statistic only if ExamStatisticNames lists it; every other test entry gets
        // the EXAMF tag.
        const bool statistic = ExamStatisticNames().contains(entry);
        return (statistic ? QStringLiteral("<EXAMSF:") : QStringLiteral("<EXAMF:")) + entry +
               QLatin1Char('>');
    }
    return QString();
}
