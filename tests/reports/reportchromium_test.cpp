// A report card saved as HTML, opened in headless Chromium: its screenshot
// matches the stored picture within a tolerance (fonts may be drawn a pixel
// apart), its text reads as the class holds it, a student name that looks
// like markup shows as typed, and the chart's picture beside the page is
// loaded. Skipped, saying why, where Chromium is not installed.
#include "reports/reportobject.h"
#include "reports/reportoutput.h"
#include "reportsfixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kReference = QStringLiteral(MW_TEST_DATA_DIR "/reports/reportcard_chromium.png");
constexpr int kWidth = 800, kHeight = 700;

class ChromiumTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        chromium = QStandardPaths::findExecutable("chromium");
        if (chromium.isEmpty())
            GTEST_SKIP()
                << "Chromium is not installed (Debian's chromium package; scripts/setup installs it)";
    }

    // Runs Chromium headless on a file with its own profile; the standard
    // output it printed.
    QByteArray Chromium(const QStringList& arguments)
    {
        QTemporaryDir profile;
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(chromium,
                      QStringList{"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                  "--no-first-run", "--user-data-dir=" + profile.path()} +
                          arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "Chromium did not finish";
        return process.readAllStandardOutput();
    }

    // The share of pixels whose colour differs by more than a small step in
    // any channel.
    static double DifferingShare(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return 1;
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
                    std::abs(qBlue(p) - qBlue(q)) > 48)
                    ++differing;
            }
        return double(differing) / double(a.width() * a.height());
    }

    QString chromium;
};

TEST_F(ChromiumTest, ReportCardPageLooksAsStoredAndReadsAsTheClass)
{
    doc.students[1].fields[0] = QStringLiteral("Ben <i>Ray</i>");
    ReportType report;
    ReportObject title = NewReportObject(ReportKind::Text, {}, {});
    title.text = QStringLiteral("Report card of <STUDF:Name>\r\n<MISC:CLASS_NAME> (<MISC:CLASS_ID>)");
    title.font.size = 14;
    title.font.bold = true;
    title.center = true;
    ReportObject grid = NewGridObject(false);
    grid.rowSource = int(RowSource::Tests);
    grid.categoryTotals = false;
    grid.finalTotals = true;
    grid.headings = {"Test", "Score", "Percent", "Grade"};
    grid.fields = {"<EXAMF:Name>", "<STUDTF:Raw Score>", "<STUDTF:Percent Correct>", "<STUDTF:Grades>"};
    grid.columnWidths.assign(4, -1);
    ReportObject attendance = NewReportObject(ReportKind::Attendance, {}, {});
    attendance.attendanceCodes = {"Absent", "Tardy"};
    attendance.box = true;
    attendance.boxCaption = QStringLiteral("Attendance");
    ReportObject chart = NewReportObject(ReportKind::Chart, {}, {});
    chart.text = QStringLiteral("Percent per test");
    chart.horizontalData = QStringLiteral("Stud Exam");
    chart.verticalData = QStringLiteral("Percent Correct");
    chart.names = true;
    report.objects = {title, grid, attendance, chart};

    const QString html = folder.Path("cards/biology.html");
    QDir().mkpath(folder.Path("cards"));
    ASSERT_TRUE(SaveReportAsHtml(Ctx(), report, doc, "Report cards", html).Ok());
    const QString url = QUrl::fromLocalFile(html).toString();

    const QString shot = folder.Path("shot.png");
    Chromium({"--screenshot=" + shot, QStringLiteral("--window-size=%1,%2").arg(kWidth).arg(kHeight), url});
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull()) << "Chromium wrote no screenshot";
    if (qEnvironmentVariable("MW_UPDATE_REFERENCES") == QLatin1String("1"))
        picture.save(kReference);
    const QImage reference(kReference);
    ASSERT_FALSE(reference.isNull()) << qPrintable(kReference);
    const QImage ours = picture.convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(DifferingShare(ours, reference.convertToFormat(QImage::Format_RGB32)), 0.02)
        << "the page looks different from " << qPrintable(kReference)
        << "; this run's picture: " << qPrintable(shot);
    // The chart's picture was loaded: the page holds more than text colours.
    int coloured = 0;
    for (int y = 0; y < ours.height(); y += 2)
        for (int x = 0; x < ours.width(); x += 2)
            if (QColor(ours.pixel(x, y)).saturation() > 80)
                ++coloured;
    EXPECT_GT(coloured, 100);

    const QString dom = QString::fromUtf8(Chromium({"--dump-dom", url}));
    for (const char* text :
         {"Report card of Ann Lee", "Biology 1 (BIO-1)", "Report card of Ben &lt;i&gt;Ray&lt;/i&gt;",
          "<td>HW 1</td>", "<td>Quiz</td>", "<b>Absent:</b></td><td>9/2/2026</td><td>9/3/2026",
          "<b>Tardy:</b></td><td>9/2/2026", "biology_1_chart1.png", "biology_2_chart1.png"})
        EXPECT_TRUE(dom.contains(QString::fromUtf8(text))) << text << "\n" << qPrintable(dom.left(3000));
    EXPECT_FALSE(dom.contains("<i>Ray</i>"));
}

} // namespace
