// Reading and writing a 5 MB RTF document with pictures, next to
// `unrtf --text` on the same file in the same run. Prints both times and
// their ratio; the goal is to read faster than unrtf converts to text.

#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// A word-processor-like document: formatted paragraphs, list labels, a
// table every so often and a picture every 40 paragraphs, up to 5 MB.
const QByteArray& Document()
{
    // Built once on first call by an immediately invoked lambda, so every later call, including
    // those inside timed loops, returns the same bytes without rebuilding them.
    static const QByteArray rtf = [] {
        // A small 64x48 gradient whose size matches the \picw64\pich48 below. It is PNG-encoded
        // and embedded as hex, the way RTF stores a picture.
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QByteArray picture =
            "{\\pict\\pngblip\\picw64\\pich48\\picwgoal960\\pichgoal720 " + png.toHex() + "}";
        QByteArray out =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss "
            "Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\uc1 ";
        // Keeps adding paragraphs until the size reaches 5 MiB, so the final document is slightly
        // over that size.
        for (int i = 0; out.size() < 5 * 1024 * 1024; ++i) {
            // List labels cycle through 1 to 50.
            out += "\\pard\\li360\\fi-360\\sa120{\\listtext " + QByteArray::number(i % 50 + 1) + ".\\tab}";
            out += "Question text with {\\b bold}, {\\i italic} and {\\f1\\fs28\\cf1 coloured Arial} words, "
                   "caf\\'e9 "
                   "and \\u945? alpha; the quick brown fox jumps over the lazy dog.\\par ";
            // i starts at 0, so the picture appears in the first paragraph and then every 40th; a
            // one-row table follows every 25th.
            if (i % 40 == 0)
                out += "\\pard\\qc " + picture + "\\par ";
            if (i % 25 == 0)
                out += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl A\\cell B\\cell\\row\\pard ";
        }
        return out + '}';
    }();
    return rtf;
}

void BM_ReadRtf(benchmark::State& state)
{
    for (auto _ : state) {
        QTextDocument document;
        RtfReader::Read(Document(), document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    // Lets the library report throughput in bytes per second for the whole document.
    state.SetBytesProcessed(int64_t(state.iterations()) * Document().size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State& state)
{
    QTextDocument document;
    // Parsed once before the loop, so only RtfWriter::Write is timed.
    RtfReader::Read(Document(), document);
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::Write(document).size());
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

// Best of three runs, in milliseconds.
template <typename F> double BestOfThree(F run)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A single failed run makes the whole result -1, which ComparePeer treats as "peer
        // skipped".
        if (!run())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

void ComparePeer()
{
    const double read = BestOfThree([] {
        QTextDocument document;
        RtfReader::Read(Document(), document);
        return true;
    });
    std::printf("\nDocument: %.1f MB\nRtfReader::Read: %.1f ms\n", Document().size() / 1048576.0, read);
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        std::printf("unrtf is not installed (apt-get install unrtf): peer skipped\n");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rtf"));
    QFile file(path);
    // Writes the document to disk for unrtf. A short write quietly ends the comparison.
    if (!file.open(QIODevice::WriteOnly) || file.write(Document()) != Document().size())
        return;
    file.close();
    const double peer = BestOfThree([&] {
        QProcess process;
        // Output is discarded so a full stdout pipe cannot stall unrtf, and the time covers
        // conversion only.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(unrtf, {QStringLiteral("--text"), path});
        // Waits up to 600000 ms, ten minutes. A timeout or a nonzero exit code counts as failure.
        return process.waitForFinished(600000) && process.exitCode() == 0;
    });
    if (peer < 0) {
        std::printf("unrtf --text failed: peer skipped\n");
        return;
    }
    // A ratio above 1 means RtfReader read the file faster than unrtf converted it.
    std::printf("unrtf --text: %.1f ms\nratio (unrtf / RtfReader): %.2f\n", peer, peer / read);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after Shutdown, outside the benchmark library, and prints its own lines.
    ComparePeer();
    return 0;
}
