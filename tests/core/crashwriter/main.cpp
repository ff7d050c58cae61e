// A child for the crash test: saves a large document over and over, each
// generation with different values, until it is killed.
//   core_crashwriter <file> plain|master

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool master = qstrcmp(argv[2], "master") == 0;
    ScriptedPrompter prompter;
    AppContext context(QFileInfo(path).absolutePath(), prompter);
    for (int generation = 1;; ++generation) {
        TMemIniFile2 doc(context, path);
        doc.Clear();
        const int sections = 400 + generation % 7;
        doc.WriteRaw("Head", "COUNT", QString::number(sections));
        doc.WriteRaw("Head", "GEN", QString::number(generation));
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 40; ++k)
                doc.WriteRaw(QStringLiteral("S%1").arg(s), QStringLiteral("K%1").arg(k),
                             QStringLiteral("%1-value-%2-%3").arg(generation).arg(s).arg(k));
        const bool ok = master ? doc.SaveAndFree() : doc.WriteToFile();
        std::printf("%s %d\n", ok ? "saved" : "failed", generation);
        std::fflush(stdout);
    }
}
