// Reading and writing a 20 MB class-like document (2,000 sections of 500
// keys) through the document store, next to Python's configparser on the
// same file and a plain read of its lines as the floor.
// Goal: at least 10x faster than configparser, within 3x of the plain read.

#include "core/inidocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "common/besttime.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Set in main before any benchmark runs; every read and write below uses it.
QString g_path;

// Builds 2,000 sections of 500 keys, a million values, in memory and writes once. Key k of section
// s holds k*7%101, then .5~, then s; e.g. k = 3, s = 1 gives 21.5~1.
QString Generate(const QString& folder)
{
    TMemIniFile2 doc;
    for (int s = 1; s <= 2000; ++s) {
        const QString section = QStringLiteral("STUDENT%1").arg(s);
        for (int k = 1; k <= 500; ++k)
            doc.WriteRaw(section, QStringLiteral("E%1").arg(k), QStringLiteral("%1.5~%2").arg(k * 7 % 101).arg(s));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("CLASS.CSF"));
    doc.SetFileName(path);
    doc.WriteToFile();
    return path;
}

void ReadDocument()
{
    // Each call opens and parses the whole file again; SectionCount goes through DoNotOptimize so
    // the parse cannot be dropped.
    TMemIniFile2 doc(g_path, {});
    benchmark::DoNotOptimize(doc.SectionCount());
}

void WriteDocument(TMemIniFile2& doc)
{
    doc.WriteToFile();
}

void PlainRead()
{
    std::ifstream in(g_path.toStdString(), std::ios::binary);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line))
        ++lines;
    benchmark::DoNotOptimize(lines);
}

void BM_Read(benchmark::State& state)
{
    for (auto _ : state)
        ReadDocument();
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state)
{
    // Loaded once, untimed, and pointed at a .out file so that writes never overwrite the input
    // the reads use.
    TMemIniFile2 doc(g_path, {});
    doc.SetFileName(g_path + QStringLiteral(".out"));
    for (auto _ : state)
        WriteDocument(doc);
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state)
{
    for (auto _ : state)
        PlainRead();
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_path = Generate(dir.path());
    std::printf("document: %s, %lld bytes\n", qPrintable(g_path), QFile(g_path).size());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // The summary times the same work again as the best of three, independent of the benchmark
    // library's own output.
    const int rounds = 3;
    const double read = BestOf(rounds, ReadDocument);
    TMemIniFile2 doc(g_path, {});
    doc.SetFileName(g_path + QStringLiteral(".out"));
    const double write = BestOf(rounds, [&] { WriteDocument(doc); });
    const double plain = BestOf(rounds, PlainRead);

    QProcess peer;
    peer.start(QStringLiteral("python3"), {QStringLiteral(MW_BENCH_DIR "/peers/configparser_peer.py"), g_path,
                                           dir.filePath(QStringLiteral("peer.out")), QString::number(rounds)});
    double peerRead = 0, peerWrite = 0;
    // Waits up to ten minutes. The peer must print exactly two numbers, read and write seconds;
    // otherwise both stay 0 and the table reports that it did not run.
    if (peer.waitForFinished(600000) && peer.exitCode() == 0) {
        const QList<QByteArray> parts = peer.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 2) {
            peerRead = parts[0].toDouble();
            peerWrite = parts[1].toDouble();
        }
    }

    std::printf("\n%-28s %10s %10s\n", "", "read s", "write s");
    std::printf("%-28s %10.3f %10.3f\n", "document store", read, write);
    std::printf("%-28s %10.3f %10.3f\n", "python configparser", peerRead, peerWrite);
    std::printf("%-28s %10.3f %10s\n", "plain read of the lines", plain, "-");
    // A ratio above 1 means configparser is slower; e.g. 4.0 s against 0.2 s prints 20.0x, meeting
    // the goal.
    if (peerRead > 0)
        std::printf("configparser / store:  read %.1fx  write %.1fx  (goal >= 10x)\n", peerRead / read,
                    peerWrite / write);
    else
        std::printf("configparser peer did not run (python3 missing?)\n");
    // e.g. 0.3 s for the store against 0.1 s for the plain read prints 3.00x, right at the goal's
    // limit.
    std::printf("store / plain read:    %.2fx  (goal <= 3x)\n", read / plain);
    return 0;
}
