/*
 * Turns a class into one text, with its keys followed by the program's grade scales, and turns
 * such a text back into an ini store. While the text is read, repeated section headers are merged
 * so each section's lines can be looked up under a single name. A store that has a GSH section can
 * then hand its grade scales over to the program's scale set.
 */
#include "core/appcontext.h"
#include "core/inidocument.h"
#include "gradebook/classfile.h"
#include "gradebook/classkeyio.h"
#include "gradebook/classkeys.h"
#include "gradebook/gradescales.h"

#include <QHash>
#include <QRegularExpression>

QString ClassToText(const classtype& doc, AppContext& context)
{
    TextSink sink;
    WriteClassKeys(doc, sink);
    return sink.Text() + GradeScales(context).ScalesToText();
}

TMemIniFile2 ClassTextToStore(const QString& text)
{
    // The text form repeats ClassH and ClassHeaderFields; a store looks up
    // only the first section of a name, so the repeats are merged into it.
    QStringList order;
    QHash<QString, QString> bodies; // folded section name -> its lines
    QString current;
    bool inSection = false;
    // Any of CRLF, CR or LF ends a line, so text that passed through any platform splits the same
    // way.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Blank lines and ';' comment lines are dropped, and so is every line before the first
        // section header.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.size() >= 2 && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            // Section names are compared case-folded, so "[classh]" joins "[ClassH]", and the
            // spelling seen first is the one written out.
            current = name.toCaseFolded();
            if (!bodies.contains(current)) {
                order << name;
                bodies.insert(current, QString());
            }
            inSection = true;
            continue;
        }
        if (inSection) {
            QString& body = bodies[current];
            body += line;
            body += QLatin1String("\r\n");
        }
    }
    QString out;
    // Sections are written in the order they first appeared, each header followed by all of its
    // merged lines, with CRLF line ends.
    for (const QString& name : order)
        out += QLatin1Char('[') + name + QLatin1String("]\r\n") + bodies.value(name.toCaseFolded());
    TMemIniFile2 store;
    store.LoadFromText(out);
    return store;
}

bool AdoptScalesFromClassStore(const TMemIniFile2& store, AppContext& context)
{
    // Without a GSH section the program's scales stay untouched and false is returned.
    if (!store.SectionExists(QStringLiteral("GSH")))
        return false;
    ScaleSet retrieved;
    // The retrieved set reads the time through the context's clock, just as the program does.
    retrieved.SetClock([&context] { return context.Now(); });
    retrieved.LoadScales(store);
    GradeScales(context).AdoptRetrieved(std::move(retrieved));
    return true;
}
