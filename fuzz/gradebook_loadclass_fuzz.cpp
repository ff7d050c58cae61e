// LoadClass on arbitrary class files: no crash, no hang, bounded memory.
// The loaded class is written back and read again, so the writer and the
// text form see whatever the reader let through.

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "gradebook/classfile.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// Discards every message: a fuzz run shows millions of them.
class SilentPrompter : public Prompter
{
public:
    bool AskYesNo(const QString&) override { return false; }
    Answer AskYesNoCancel(const QString&) override { return Answer::Cancel; }
    void Inform(const QString&) override {}
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return {}; }
    FileChoice ChooseFile(const QString&, const QStringList&, bool) override { return {}; }
};

struct Harness
{
    QTemporaryDir dir;
    SilentPrompter prompter;
    AppContext context{dir.path(), prompter};

    Harness()
    {
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        InstallGradeScales(context);
        GradeScales(context).SetStandardScales();
        GradeScales(context).EnsureGradePointScale();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    static Harness harness;
    // Keep the master document small: every load without a class ID saves it.
    harness.context.Master().Clear();

    TMemIniFile2 store;
    store.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    classtype doc;
    LoadClass(doc, store, size % 2 == 0, harness.context);
    if (size % 2 != 0) {
        TMemIniFile2 written;
        WriteClass(doc, written);
        classtype again;
        LoadClass(again, written, false, harness.context);
        LoadClass(again, ClassTextToStore(ClassToText(doc, harness.context)), false, harness.context);
    }
    return 0;
}
