/*
 * Lists the distinct test names of a graded-exam list file without keeping any exam data and
 * without writing to the file. It decodes the whole file, walks it record by record from each
 * separator line, and skips each record's fields by count and by the record's version. A record
 * with a damaged count is not trusted to end where it says: the outer scan skips any line that is
 * not a separator, so reading falls back into step at the next record.
 */
#include "grading/gradedexamnames.h"

#include "core/textcodec.h"
#include "core/textutil.h"

#include <QFile>
#include <QSet>

namespace {

const QString kSeparator = QStringLiteral("-------------");
// A damaged count never makes the reader walk past the file: every count is
// bounded by the lines that are left.
int BoundedCount(const QString& line, qsizetype left)
{
    const int n = ToIntLoose(line);
    return n < 0 ? 0 : int(std::min<qsizetype>(n, left));
}

} // namespace

QStringList ReadGradedExamTestNames(const QString& examsFile)
{
    QFile file(examsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = TextCodec::DecodeDocument(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    QStringList names;
    QSet<QString> seen;
    qsizetype i = 1; // the first line is the version of the list
    // Past the end, this yields empty strings instead of indexing out of range, so a record cut
    // short reads as blanks.
    auto next = [&]() -> QString { return i < lines.size() ? lines[i++] : QString(); };
    while (i < lines.size()) {
        if (lines[i] != kSeparator) {
            ++i;
            continue;
        }
        ++i;
        QString line = next();
        int version = 0;
        // Only a record whose first line starts with 'v' carries a version. In older records the
        // test name follows the separator directly.
        if (line.startsWith(QLatin1Char('v'))) {
            version = ToIntLoose(line);
            // The skips add up by version: version 4 passes 2 + 4 + 1 = 7 header lines before the
            // line holding the test name.
            if (version > 1) {
                next();
                next();
            }
            if (version > 2)
                for (int k = 0; k < 4; ++k)
                    next();
            if (version > 3)
                next();
            line = next();
        }
        const QString testName = line;
        // The set only checks for duplicates. The order in which names are first seen is kept by
        // the list.
        if (!seen.contains(testName)) {
            seen.insert(testName);
            names << testName;
        }
        next(); // date
        next(); // time
        next(); // auto-graded
        const int inputs = BoundedCount(next(), lines.size() - i);
        i += inputs;
        // Each response takes six lines, so the bound is the number of whole six-line groups left.
        // For example, 20 lines left allow at most 3 responses.
        const int responses = BoundedCount(next(), (lines.size() - i) / 6);
        i += qsizetype(responses) * 6;
        if (version >= 5)
            next(); // exam number
    }
    return names;
}
