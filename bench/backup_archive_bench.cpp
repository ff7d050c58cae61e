// Backing up and restoring a data folder of 5,000 documents (about 200 MB of
// tests and classes) with AES-256, beside 7-Zip doing the same work:
// `7z a -p -mhe=off` of the same files, and 7-Zip extracting the program's
// own archive. The peak memory is reported after each run, to show it stays
// flat in the number of files.

#include "backup/backupbuild.h"
#include "backup/backupmanifest.h"
#include "backup/restore.h"
#include "common/besttime.h"
#include "core/appcontext.h"
#include "core/cataloguetransaction.h"
#include "core/inidocument.h"
#include "core/scriptedprompter.h"
#include "core/settings.h"
#include "gradebook/gradescales.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

// MW_BACKUP_DOCUMENTS chooses a smaller set for profiling.
int Documents()
{
    // A missing, zero, negative or non-numeric MW_BACKUP_DOCUMENTS reads as 0 and falls back to
    // 5,000 documents.
    const int n = qEnvironmentVariableIntValue("MW_BACKUP_DOCUMENTS");
    return n > 0 ? n : 5'000;
}
constexpr int kDocumentBytes = 40'000;
const QString kPassword = QStringLiteral("BENCHMARK");

// getrusage gives the process's largest resident set since it started, in kilobytes on Linux, so
// the value never falls and a later benchmark's figure includes earlier peaks.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A document's text: INI lines of names and scores, as tests and classes hold.
QByteArray DocumentText(int n)
{
    QByteArray text = "[Header]\r\nName=Document " + QByteArray::number(n) + "\r\n";
    // The seed depends only on n, so a document's text is the same on every run; each line then
    // advances it by one multiply-add.
    quint32 seed = quint32(n) * 2654435761u;
    // Stops at the first line that reaches kDocumentBytes, so each document overshoots by less
    // than one line; 5,000 of them make roughly 200 MB.
    for (int line = 0; text.size() < kDocumentBytes; ++line) {
        seed = seed * 1103515245u + 12345u;
        // For n = 0 the first step gives seed 12345, so line Q0 reads Question 2372, item 48,
        // worth 0 points.
        text += "Q" + QByteArray::number(line) + "=Question " + QByteArray::number(seed % 9973) +
                " asks about item " + QByteArray::number((seed >> 8) % 611) + ", worth " +
                QByteArray::number((seed >> 16) % 10) + " points\r\n";
    }
    return text;
}

// dir and prompter are declared before context, so they exist when context is built from them and
// outlive it on destruction.
struct Desk
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AppContext> context;

    Desk() : context(std::make_unique<AppContext>(dir.path(), prompter))
    {
        InstallGradeScales(*context);
        context->OpenMaster();
        ReadSettings(*context);
    }
};

// The data folder every run backs up, made once.
Desk& Source()
{
    // Built on first call and kept for the process. Each category gets Documents() / 2 files: even
    // numbers in Test, odd in Gbooks. So 5,000 gives DOC0…DOC4998 and DOC1…DOC4999, and an odd
    // count drops one.
    static Desk* desk = [] {
        auto* d = new Desk;
        for (Category category : {Category::Test, Category::Gbooks}) {
            QDir().mkpath(d->context->Catalogue(category).Folder());
            // A category's files are added under one transaction and committed once; the commit's
            // result is discarded.
            CatalogueTransaction transaction(*d->context, category);
            for (int i = 0; i < Documents() / 2; ++i) {
                const int n = i * 2 + (category == Category::Gbooks ? 1 : 0);
                const QString path = d->context->Catalogue(category).Folder() +
                                     QStringLiteral("/DOC%1%2").arg(n).arg(CategoryExtension(category));
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(DocumentText(n));
                transaction.Add({path, QStringLiteral("Document %1").arg(n), QString()});
            }
            static_cast<void>(transaction.Commit());
        }
        return d;
    }();
    return *desk;
}

QString BuildArchive()
{
    Desk& source = Source();
    // Queues a yes and then the password twice on the shared prompter before each build; an empty
    // returned path means a failed build.
    source.prompter.ThenYes().Then(std::optional<QString>(kPassword)).Then(std::optional<QString>(kPassword));
    const Backup::BuiltBackup built = Backup::BuildBackupArchive(*source.context, QStringLiteral("Bench"));
    return built.status ? built.archivePath : QString();
}

bool Run7z(const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("7z"), arguments);
    // Waits without a time limit; a 7z that cannot start makes waitForFinished return false, which
    // counts as failure just like a nonzero exit code.
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

void BM_BackupAes256(benchmark::State& state)
{
    // Makes the data folder before the timed loop, so the single iteration measures only the
    // backup.
    Source();
    for (auto _ : state)
        if (BuildArchive().isEmpty())
            state.SkipWithError("the backup failed");
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_RestoreAes256(benchmark::State& state)
{
    const QString archive = BuildArchive();
    for (auto _ : state) {
        // Each iteration restores into a fresh folder. Making it, emptying its transfer folder,
        // copying the archive in and queuing the password are all kept out of the time.
        state.PauseTiming();
        Desk target;
        static_cast<void>(Backup::EmptyTransferFolder(*target.context));
        QFile::copy(archive, Backup::TransferPath(*target.context, Backup::kArchiveName));
        target.prompter.Then(std::optional<QString>(kPassword));
        state.ResumeTiming();
        QString password;
        // ExtractManifest fills password, which the selection must carry into RestoreFromArchive.
        if (!Backup::ExtractManifest(*target.context, password)) {
            state.SkipWithError("the manifest could not be read");
            break;
        }
        const TMemIniFile2 manifest(Backup::TransferPath(*target.context, Backup::kManifestName),
                                    TMemIniFile2::OpenOptions{target.context->DataFolder(), false});
        Backup::RestoreSelection selection =
            Backup::FillRestoreSelection(*target.context, manifest, Backup::RestoreMode::Automatic);
        selection.password = password;
        const Backup::RestoreReport report =
            Backup::RestoreFromArchive(*target.context, selection, Backup::RestoreMode::Automatic);
        // Documents() / 2 * 2 is what Source actually wrote; e.g. asking for 5 documents leaves 4
        // files.
        if (report.files != Documents() / 2 * 2)
            state.SkipWithError("not every document was restored");
        state.PauseTiming();
        // The restored folder is deleted untimed so the next iteration starts without it.
        target.dir.remove();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_7zArchiveAes256(benchmark::State& state)
{
    Desk& source = Source();
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("peer.7z"));
    for (auto _ : state) {
        // Removes the previous archive so that `7z a` creates a new one instead of updating it.
        QFile::remove(archive);
        // Runs in the data folder so TEST and GBOOKS resolve as relative folders; -bd turns off
        // the progress indicator.
        if (!Run7z({QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-p") + kPassword,
                    QStringLiteral("-mhe=off"), archive, QStringLiteral("TEST"), QStringLiteral("GBOOKS")},
                   source.context->DataFolder()))
            state.SkipWithError("7z is not installed or failed (p7zip-full)");
    }
}

void BM_7zExtractOurArchive(benchmark::State& state)
{
    const QString archive = BuildArchive();
    for (auto _ : state) {
        QTemporaryDir out;
        // Extracts into a fresh temporary folder each iteration; -y answers yes to every 7z
        // question.
        if (!Run7z({QStringLiteral("x"), QStringLiteral("-bd"), QStringLiteral("-y"),
                    QStringLiteral("-p") + kPassword, QStringLiteral("-o") + out.path(), archive},
                   out.path()))
            state.SkipWithError("7z is not installed or failed (p7zip-full)");
    }
}

// Real time is needed because 7z works in a child process whose processor time this process's
// timer would not count. Benchmarks run in registration order, so each one sits beside its 7z
// counterpart.
BENCHMARK(BM_BackupAes256)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_7zArchiveAes256)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RestoreAes256)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_7zExtractOurArchive)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
