/*
 * Parses a posted test text into PostedTest, PostedSection and PostedQuestion records, so tests
 * can check each field the program sent. ReadPosting unmasks four form characters, splits the text
 * at carriage returns, then walks the lines with a cursor shared by three lambdas: next reads one
 * line, expect checks one line, and take reads a counted group. After a fixed header, a "1" block
 * adds a section and a "2" block adds a question to the latest section. Reading stops at the first
 * error, and error stays empty only when every line was read as expected.
 */
#pragma once

// Reads a test posting text the way the server's pages do: line by line at
// each carriage return, with the counts the lines announce. It knows nothing
// of how the program writes the text, so a line too many or too few shows
// as a wrong value or a reading error.

#include <QList>
#include <QString>
#include <QStringList>

// kind stays -1 and the counts stay 0 when the text ends before they are read; choices sets how
// many lines go to answers, and for kind 2 also to matches and matchMarks.
struct PostedQuestion
{
    QString text;
    QString points;
    int kind = -1;
    int choices = 0;
    int correct = 0;
    QStringList answers;
    QStringList matches;
    QStringList matchMarks;
    QStringList essay; // the three lines after "EV1:"
    int rows = 0, columns = 0;
    QList<QStringList> placements; // six lines each
    QStringList view;              // the three lines after "EV2:"
    QString exact;
    QString expected;
};

struct PostedSection
{
    QString name;
    QString directions;
    QString fixedPoints;
    QString points;
    QList<PostedQuestion> questions;
};

struct PostedTest
{
    QString error; // empty when the text read to its end
    QString name;
    QStringList requests;
    QString showAnswers;
    QString header;
    QList<PostedSection> sections;
};

inline PostedTest ReadPosting(QString text)
{
    // The server reads the value with the form characters unmasked.
    text.replace(QChar(2), QLatin1Char('%'));
    text.replace(QChar(3), QLatin1Char('+'));
    text.replace(QChar(4), QLatin1Char('&'));
    text.replace(QChar(5), QLatin1Char('='));
    PostedTest test;
    // Splitting "A\rB\r" gives A, B and an empty last item; without the final carriage return the
    // last item is not empty and the text is rejected; the empty item is removed below.
    QStringList lines = text.split(QLatin1Char('\r'));
    if (lines.isEmpty() || !lines.last().isEmpty()) {
        test.error = QStringLiteral("the text does not end with a carriage return");
        return test;
    }
    lines.removeLast();
    qsizetype at = 0;
    bool failed = false;
    // Past the end, next sets failed and returns an empty string, so the reads that follow get
    // empty values, and take and the block loop stop on failed.
    auto next = [&]() -> QString {
        if (at >= lines.size()) {
            failed = true;
            return QString();
        }
        return lines[at++];
    };
    // at has already moved past the line just read, so the reported number is that line's 1-based
    // position; a later mismatch never replaces the first one.
    auto expect = [&](const QString& wanted) {
        const QString line = next();
        if (line != wanted && test.error.isEmpty())
            test.error = QStringLiteral("line %1: \"%2\" where \"%3\" belongs").arg(at).arg(line, wanted);
    };
    auto take = [&](int count) {
        QStringList taken;
        for (int i = 0; i < count && !failed; ++i)
            taken << next();
        return taken;
    };

    expect(QStringLiteral("-------------"));
    expect(QStringLiteral("ISTEST:"));
    const int headerLines = next().toInt();
    test.name = next();
    const int requests = next().toInt();
    // The announced header count must equal requests plus four, so 2 requests need 6; this
    // assignment replaces any earlier error and keeps the block loop from starting.
    if (headerLines != requests + 4)
        test.error =
            QStringLiteral("the header announces %1 lines for %2 requests").arg(headerLines).arg(requests);
    test.requests = take(requests);
    test.showAnswers = next();
    test.header = next();
    while (!failed && test.error.isEmpty() && at < lines.size()) {
        const QString block = next();
        if (block == QLatin1String("1")) {
            PostedSection section;
            section.name = next();
            section.directions = next();
            section.fixedPoints = next();
            section.points = next();
            expect(QStringLiteral("0"));
            expect(QStringLiteral("0"));
            expect(QStringLiteral("0"));
            expect(QStringLiteral("EOD"));
            test.sections << section;
        } else if (block == QLatin1String("2") && !test.sections.isEmpty()) {
            PostedQuestion q;
            expect(QString());
            q.text = next();
            expect(QStringLiteral("F"));
            q.points = next();
            q.kind = next().toInt();
            q.choices = next().toInt();
            q.correct = next().toInt();
            q.answers = take(q.choices);
            if (q.kind == 2) {
                q.matches = take(q.choices);
                q.matchMarks = take(q.choices);
            }
            if (q.kind == 3) {
                expect(QStringLiteral("EV1:"));
                q.essay = take(3);
            }
            // For kinds 4 and 5 the grid part is read only when the next line is not "EV2:"; it
            // holds rows, columns and a placement count, and each placement takes six lines, so 2
            // placements take 12 lines.
            if ((q.kind == 4 || q.kind == 5) && at < lines.size() && lines[at] != QLatin1String("EV2:")) {
                q.rows = next().toInt();
                q.columns = next().toInt();
                const int count = next().toInt();
                for (int i = 0; i < count && !failed; ++i)
                    q.placements << take(6);
            }
            expect(QStringLiteral("EV2:"));
            q.view = take(3);
            q.exact = next();
            q.expected = next();
            expect(QStringLiteral("EOD"));
            test.sections.last().questions << q;
        } else {
            test.error = QStringLiteral("line %1: \"%2\" starts no block").arg(at).arg(block);
        }
    }
    // This message is used only when no mismatch was recorded earlier.
    if (failed && test.error.isEmpty())
        test.error = QStringLiteral("the text ends inside a block");
    return test;
}
