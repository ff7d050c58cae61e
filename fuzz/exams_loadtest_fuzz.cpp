// Feeds arbitrary bytes to the test-file reader as a test file of a data
// folder. Reading must not crash, hang or take unbounded memory, whatever
// the counts in the file say; and what a save writes must read back the same
// (saving a test that was read and reading it again is a fixed point).

#include "core/appcontext.h"
#include "core/fileutil.h"
#include "core/scriptedprompter.h"
#include "exams/testcompare.h"
#include "exams/testfile.h"
#include "exams/testoperations.h"
#include "exams/teststate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Setup
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    AppContext context{dir.path(), prompter};

    Setup()
    {
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        context.SetFontCheck([](const QString& name) { return name == QLatin1String("Times New Roman"); });
        InstallTestDocument(context);
        QDir().mkpath(context.Catalogue(Category::Test).Folder());
    }
};

testtype LoadFrom(AppContext& context, const QString& path)
{
    CurrentTestFile(context) = path;
    LoadTestFile(context, false);
    return CurrentTest(context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    AppContext& context = setup.context;
    setup.prompter.Clear();

    const QString input = context.Catalogue(Category::Test).Folder() + QStringLiteral("/FUZZ.TST");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const testtype first = LoadFrom(context, input);
    // Saving thousands of questions a damaged count asked for is slow under
    // the sanitizers and shows nothing new.
    if (TotalQuestionCount(first) > 300 || first.SectionCount() > 100)
        return 0;

    const QString saved = context.Paths().autoSaveTest;
    DeleteFileIfExists(saved);
    CurrentTestFile(context) = saved;
    SaveTestFile(context);
    const testtype second = LoadFrom(context, saved);
    SaveTestFile(context);
    const testtype third = LoadFrom(context, saved);
    if (TestsDiffer(second, third)) {
        std::fprintf(stderr, "a saved test read back differently\n");
        std::abort();
    }
    return 0;
}
