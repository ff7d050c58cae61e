// A child for the crash test: saves a large document over and over, each
// generation with different values, until it is killed.
//   core_crashwriter <file> plain|master
// With "once" it writes one large document and prints "saved" or "failed"
// with the reason (the full-disk test runs it on a tiny file system).

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool master = qstrcmp(argv[2], "master") == 0;
    ScriptedPrompter prompter;
    AppContext context(QFileInfo(path).absolutePath(), prompter);
    if (qstrcmp(argv[2], "once") == 0) {
        TMemIniFile2 doc(context, path);
        for (int s = 0; s < 2000; ++s)
            doc.WriteRaw(QStringLiteral("S%1").arg(s), QStringLiteral("K"), QString(200, QLatin1Char('x')));
        const Status status = doc.WriteToFile();
        std::printf("%s %s\n", status ? "saved" : "failed", qPrintable(status.Error()));
        return status ? 0 : 1;
    }
    for (int generation = 1;; ++generation) {
        // The master file goes through the program's own close, with its
        // backup rotation; any other document is written in place.
        std::unique_ptr<TMemIniFile2> plain;
        if (master)
            context.OpenMaster();
        else
            plain = std::make_unique<TMemIniFile2>(context, path);
        TMemIniFile2& doc = master ? context.Master() : *plain;
        doc.Clear();
        const int sections = 400 + generation % 7;
        doc.WriteRaw("Head", "COUNT", QString::number(sections));
        doc.WriteRaw("Head", "GEN", QString::number(generation));
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 40; ++k)
                doc.WriteRaw(QStringLiteral("S%1").arg(s), QStringLiteral("K%1").arg(k),
                             QStringLiteral("%1-value-%2-%3").arg(generation).arg(s).arg(k));
        const bool ok = master ? context.CloseMaster().Ok() : doc.WriteToFile().Ok();
        std::printf("%s %d\n", ok ? "saved" : "failed", generation);
        std::fflush(stdout);
    }
}
