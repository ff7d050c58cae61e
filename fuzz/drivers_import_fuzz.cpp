// RunDriver importing arbitrary files through a fixed set of drivers: no
// crash, no hang, bounded memory, and the class stays one that writes and
// reads back.

#include "core/appcontext.h"
#include "core/inidocument.h"
#include "core/prompter.h"
#include "drivers/driverrun.h"
#include "gradebook/classfile.h"
#include "gradebook/classoperations.h"
#include "gradebook/classtype.h"
#include "gradebook/gradescales.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// Declines everything: yes/no gets false, yes/no/cancel gets Cancel and text prompts get no text.
// An import therefore never waits on a user.
class SilentPrompter : public Prompter
{
public:
    bool AskYesNo(const QString&) override { return false; }
    Answer AskYesNoCancel(const QString&) override { return Answer::Cancel; }
    void Inform(const QString&) override {}
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return {}; }
    // With no names offered it returns an empty choice; otherwise it returns a Chosen choice
    // carrying names.size().
    FileChoice ChooseFile(const QString&, const QStringList& names, bool) override
    {
        return names.isEmpty() ? FileChoice{} : FileChoice{FileChoice::Kind::Chosen, int(names.size())};
    }
};

// The follow and enclose flags are set only for non-empty strings. For example, Item(name, key,
// ",", q) is followed by "," and enclosed in quotes, while an empty follow leaves useFollow false.
FieldR Item(const QString& item, const QString& key, const QString& follow,
            const QString& enclose = QString())
{
    FieldR f;
    f.item = item;
    f.key = key;
    f.useFollow = !follow.isEmpty();
    f.follow = follow;
    f.useEnclose = !enclose.isEmpty();
    f.enclose = enclose;
    return f;
}

// Misc items carry no key. Only "Skip Line" items here pass a count of lines to skip.
FieldR Misc(const QString& entry, int lines = 0)
{
    FieldR f = Item(QStringLiteral("Misc:") + entry, QString(), QString());
    f.linesToSkip = lines;
    return f;
}

// Items are appended in the given order onto a NewDriver, and that order is the sequence the
// driver runs.
Driver Make(std::vector<FieldR> items)
{
    Driver driver = NewDriver();
    for (FieldR& item : items)
        driver.items.push_back(std::move(item));
    return driver;
}

// The layouts teachers meet, and the forms a driver item can take.
std::vector<Driver> Drivers()
{
    const QString q = QStringLiteral("\"");
    // A fixed-width field of size 6 with the fill "#0", for the third driver.
    FieldR fixedName = Item(QStringLiteral("Student Fields:Name"), QStringLiteral("<STUDF:Name>"), QString());
    fixedName.fixedField = true;
    fixedName.size = 6;
    fixedName.fill = QStringLiteral("#0");
    FieldR shortId = Item(QStringLiteral("Student Fields:ID Number"), QStringLiteral("<STUDF:ID Number>"),
                          QStringLiteral(";"), q);
    // A quoted, ";"-followed field capped at a size of 4.
    shortId.useMaxSize = true;
    shortId.size = 4;
    // Three drivers follow. The first skips one line, then loops over students reading the name
    // twice, the ID and the email. The second reads a row of exam names, skips two lines, then
    // loops over students reading the name and all scores. The third selects an exam at run time,
    // then reads the fixed name, the short ID, an ignored field and the raw score.
    return {
        Make({Misc("Skip Line", 1), Misc("Loop"), Item("Student Fields:Name", "<STUDF:Name>", ",", q),
              Item("Student Fields:Name", "<STUDF:Name>", ",", q),
              Item("Student Fields:ID Number", "<STUDF:ID Number>", ",", q),
              Item("Student Fields:Student Email Address", "<STUDF:Student Email Address>", "#13#10", q),
              Misc("Next Student"), Misc("End Loop")}),
        Make({Misc("Loop"), Item("Test Fields:Name", "<EXAMF:Name>", ","), Misc("Next Exam"),
              Misc("End Loop"), Misc("Skip Line", 2), Misc("Loop"),
              Item("Student Fields:Name", "<STUDF:Name>", "#9"),
              Item(DriverItems::kAllScores, "<STUDF:All Scores>", "#9"), Misc("Next Student"),
              Misc("End Loop")}),
        Make({Misc("Select Exam at run"), Misc("Loop"), fixedName, shortId, Misc("Ignore Field"),
              Item("Current Stud/Current Test:Raw Score", "<STUDTF:Raw Score>", "#13#10"),
              Misc("Next Student"), Misc("End Loop")}),
    };
}

struct Harness
{
    QTemporaryDir dir;
    SilentPrompter prompter;
    AppContext context{dir.path(), prompter};
    std::vector<Driver> drivers = Drivers();
    classtype base;

    // The base class has two exams of 0 to 10 points and a named first student. It is built once
    // and copied for every driver run.
    Harness()
    {
        context.SetClock([] { return QDateTime(QDate(2026, 9, 1), QTime(9, 0)); });
        InstallGradeScales(context);
        GradeScales(context).SetStandardScales();
        NewClass(base, context);
        AddExam(base, context, QStringLiteral("Quiz"), QString(), 0, 10);
        AddExam(base, context, QStringLiteral("Lab"), QString(), 0, 10);
        base.students.front().SetField(1, QStringLiteral("Ann"));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only one Qt application may exist, so it is created on the first input and kept for the rest
    // of the process.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    static Harness harness;
    // The harness lives across inputs, so the master is cleared each time to stop one input's
    // state reaching the next.
    harness.context.Master().Clear();
    const QString path = harness.dir.filePath(QStringLiteral("input.txt"));
    {
        // The inner scope closes the file before the drivers read it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (const Driver& driver : harness.drivers) {
        // Each driver starts from its own copy of the same base class, so results from earlier
        // drivers never accumulate.
        classtype doc = harness.base;
        RunDriver(driver, doc, harness.context, DriverDirection::Import, path);
        // The imported class is written and loaded again. Nothing is compared: the round trip only
        // has to complete.
        TMemIniFile2 written;
        WriteClass(doc, written);
        classtype again;
        LoadClass(again, written, false, harness.context);
    }
    return 0;
}
