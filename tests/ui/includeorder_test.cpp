// The folders of the widget layer depend on each other one way only: the
// shared widgets and the command dispatch know no window, the import
// windows and the report designer reach the main window only through the
// dispatch, and only the main window's folder brings them all together.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Walks every .h and .cpp file below src/ui and checks each quoted include of the form
// "ui/<folder>/" against the folder that holds the including file. Each breach is collected, so
// one run reports all of them at once.
TEST(UiFolders, IncludesPointOneWay)
{
    // Maps each folder directly below src/ui to the ui folders its files may include, and every
    // entry lists itself. For example, "grid" allows only "grid", so a file in grid that includes
    // "ui/widgets/..." is recorded as a fault.
    const QMap<QString, QSet<QString>> allowed = {
        {QStringLiteral("widgets"), {QStringLiteral("widgets")}},
        {QStringLiteral("dispatch"), {QStringLiteral("dispatch")}},
        {QStringLiteral("richtext"), {QStringLiteral("richtext"), QStringLiteral("widgets")}},
        {QStringLiteral("io"), {QStringLiteral("io"), QStringLiteral("dispatch"), QStringLiteral("widgets")}},
        {QStringLiteral("online"),
         {QStringLiteral("online"), QStringLiteral("classwindows"), QStringLiteral("dispatch"),
          QStringLiteral("widgets")}},
        {QStringLiteral("questioneditor"),
         {QStringLiteral("questioneditor"), QStringLiteral("richtext"), QStringLiteral("widgets")}},
        {QStringLiteral("testeditor"),
         {QStringLiteral("testeditor"), QStringLiteral("dispatch"), QStringLiteral("questioneditor"),
          QStringLiteral("widgets")}},
        {QStringLiteral("reports"),
         {QStringLiteral("reports"), QStringLiteral("dispatch"), QStringLiteral("printing"),
          QStringLiteral("widgets")}},
        {QStringLiteral("backup"),
         {QStringLiteral("backup"), QStringLiteral("dispatch"), QStringLiteral("online"),
          QStringLiteral("widgets")}},
        {QStringLiteral("email"),
         {QStringLiteral("email"), QStringLiteral("dispatch"), QStringLiteral("online"),
          QStringLiteral("classwindows"), QStringLiteral("widgets")}},
        {QStringLiteral("grid"), {QStringLiteral("grid")}},
        {QStringLiteral("seating"), {QStringLiteral("seating"), QStringLiteral("dispatch")}},
        {QStringLiteral("classsession"), {QStringLiteral("classsession")}},
        {QStringLiteral("gradebookpages"),
         {QStringLiteral("gradebookpages"), QStringLiteral("classsession"), QStringLiteral("grid")}},
        {QStringLiteral("classwindows"),
         {QStringLiteral("classwindows"), QStringLiteral("dispatch"), QStringLiteral("gradebookpages"),
          QStringLiteral("grid"), QStringLiteral("richtext")}},
        {QStringLiteral("gradebook"),
         {QStringLiteral("gradebook"), QStringLiteral("classsession"), QStringLiteral("classwindows"),
          QStringLiteral("dispatch"), QStringLiteral("gradebookpages"), QStringLiteral("grid")}},
        {QStringLiteral("printing"),
         {QStringLiteral("printing"), QStringLiteral("classwindows"), QStringLiteral("dispatch"),
          QStringLiteral("seating"), QStringLiteral("widgets")}},
        {QStringLiteral("lessons"),
         {QStringLiteral("lessons"), QStringLiteral("classwindows"), QStringLiteral("dispatch"),
          QStringLiteral("online"), QStringLiteral("richtext"), QStringLiteral("widgets")}},
        {QStringLiteral("grading"),
         {QStringLiteral("grading"), QStringLiteral("classwindows"), QStringLiteral("dispatch"),
          QStringLiteral("online"), QStringLiteral("testeditor")}},
        {QStringLiteral("drivers"),
         {QStringLiteral("drivers"), QStringLiteral("classwindows"), QStringLiteral("dispatch"),
          QStringLiteral("widgets")}},
        {QStringLiteral("main"),
         {QStringLiteral("main"), QStringLiteral("dispatch"), QStringLiteral("widgets"), QStringLiteral("io"),
          QStringLiteral("lessons"), QStringLiteral("richtext"), QStringLiteral("reports"),
          QStringLiteral("gradebook"), QStringLiteral("testeditor"), QStringLiteral("seating"),
          QStringLiteral("online"), QStringLiteral("printing"), QStringLiteral("grading"),
          QStringLiteral("backup"), QStringLiteral("email"), QStringLiteral("drivers")}},
    };
    // MW_TEST_DATA_DIR is a string macro joined to the literal at compile time, so the root is two
    // levels above the test data folder, then src/ui.
    const QString root = QStringLiteral(MW_TEST_DATA_DIR "/../../src/ui");
    // Captures only a run of lowercase letters after "ui/". Folder names with digits, capitals or
    // underscores, and angle-bracket includes, are never checked.
    const QRegularExpression include(QStringLiteral("#include \"ui/([a-z]+)/"));
    QStringList faults;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Takes the second-to-last '/' section, which is the file's own parent folder:
        // ".../src/ui/grid/cell.cpp" gives "grid". A file lying directly in src/ui gives "ui",
        // which is not a key, so the assertion below stops the run.
        const QString folder = path.section(QLatin1Char('/'), -2, -2);
        // Every folder must be a key of the map. That lets the lookup below use operator[] without
        // inserting an empty set.
        ASSERT_TRUE(allowed.contains(folder)) << "a new folder under src/ui: " << folder.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ++files;
        // The whole text is searched, so an include inside a comment or a disabled block counts
        // too.
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (!allowed[folder].contains(target))
                faults << path.section(QLatin1Char('/'), -2) + QStringLiteral(" includes ui/") + target;
        }
    }
    // Guards against a wrong root. A path that finds no files would otherwise pass with an empty
    // fault list.
    EXPECT_GT(files, 10);
    // Comparing with an empty list makes a failure print every collected fault.
    EXPECT_EQ(faults, QStringList());
}

} // namespace
