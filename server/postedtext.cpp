/*
 * The program's posted byte texts are read here: the byte-8-separated class list, the test name
 * from a posting's opening lines, and the section-and-key class text form. Text is decoded from
 * Windows-1252 through TextCodec. MergeSections and TextFormClassNumber both split lines with
 * DocumentLines and spot "[name]" headers with IsSectionLine, comparing section names and keys
 * case-insensitively.
 */
#include "postedtext.h"

#include "core/textcodec.h"
#include "reply.h"

#include <QHash>

namespace Server {

namespace {

QString Cp1252(const QByteArray& bytes)
{
    return TextCodec::DecodeCp1252(bytes.constData(), bytes.size());
}

// Even "[]" qualifies, as a section with an empty name.
bool IsSectionLine(const QByteArray& line)
{
    return line.size() >= 2 && line.startsWith('[') && line.endsWith(']');
}

} // namespace

QList<QPair<QString, QString>> ParseClassList(const QByteArray& bytes)
{
    QList<QPair<QString, QString>> classes;
    // The text before the first byte 8 is skipped. "\b7A\b101\b7B\b102" splits into "", "7A",
    // "101", "7B", "102", giving (7A, 101) and (7B, 102). A name with no number after it is
    // dropped.
    const QList<QByteArray> parts = bytes.split(char(8));
    for (qsizetype i = 1; i + 1 < parts.size(); i += 2)
        classes.append({Cp1252(parts[i]), Cp1252(parts[i + 1]).trimmed()});
    return classes;
}

std::optional<QString> PostedTestName(const QByteArray& posting)
{
    // Only the first five lines matter; the rest of a posting is large.
    QList<QByteArray> lines;
    qsizetype start = 0;
    // At most five lines are cut out. CR LF counts as one line end, and a lone CR or LF as one
    // each.
    while (lines.size() < 5 && start < posting.size()) {
        qsizetype end = start;
        while (end < posting.size() && posting[end] != '\r' && posting[end] != '\n')
            ++end;
        lines.append(posting.mid(start, end - start));
        if (end + 1 < posting.size() && posting[end] == '\r' && posting[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    // Fewer than five lines, or a wrong first or second line, means the text is not a test
    // posting.
    if (lines.size() < 5 || lines[0] != "-------------" || lines[1] != "ISTEST:")
        return std::nullopt;
    const QString name = Cp1252(lines[3]).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QList<QByteArray> MergeSections(const QByteArray& textForm)
{
    struct Section
    {
        QByteArray header;
        QList<QByteArray> lines;
        QHash<QByteArray, qsizetype> keys; // upper-case key -> line index
    };
    QList<Section> sections;
    QHash<QByteArray, qsizetype> byName;
    qsizetype current = -1;
    for (const QByteArray& line : DocumentLines(textForm)) {
        if (IsSectionLine(line)) {
            const QByteArray name = line.mid(1, line.size() - 2).toUpper();
            if (!byName.contains(name)) {
                byName.insert(name, sections.size());
                sections.append(Section{line, {}, {}});
            }
            current = byName.value(name);
            continue;
        }
        // Lines before the first header and empty lines are dropped.
        if (current < 0 || line.isEmpty())
            continue;
        Section& section = sections[current];
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = eq < 0 ? QByteArray() : line.left(eq).toUpper();
        // Keys compare upper-cased, so "Name=" and "NAME=" clash. The later line replaces the
        // earlier one in place, keeping the first position. Lines without '=' are always appended,
        // even when repeated.
        if (!key.isEmpty() && section.keys.contains(key)) {
            section.lines[section.keys.value(key)] = line;
            continue;
        }
        if (!key.isEmpty())
            section.keys.insert(key, section.lines.size());
        section.lines.append(line);
    }
    QList<QByteArray> out;
    for (const Section& section : sections) {
        out.append(section.header);
        out.append(section.lines);
    }
    return out;
}

QString TextFormClassNumber(const QByteArray& textForm)
{
    bool inClassH = false;
    for (const QByteArray& line : DocumentLines(textForm)) {
        if (IsSectionLine(line)) {
            // Each header resets the flag, so only lines inside a ClassH section are looked at.
            // The first IDNOC there wins: "idnoc= 7B " gives "7B". With none, the result is empty.
            inClassH = line.mid(1, line.size() - 2).toUpper() == "CLASSH";
            continue;
        }
        if (inClassH && line.toUpper().startsWith("IDNOC="))
            return Cp1252(line.mid(6)).trimmed();
    }
    return QString();
}

} // namespace Server
