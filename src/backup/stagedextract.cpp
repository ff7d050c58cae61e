/*
 * Extracts archive entries into staging paths, one at a time or as a batch. ExtractStagedBatch
 * shares one SharedWork among the calling thread and up to three helper threads, each with its own
 * ArchiveReader. Every reader claims the next unclaimed index, writes its outcome into that same
 * slot, and skips extraction once any cancel is seen. Helpers only count their bytes, and the
 * calling thread passes the totals to onBytes both while extracting and while waiting.
 */
#include "backup/stagedextract.h"

#include "gradebook/scaleset.h"

#include <QFile>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Backup {

namespace {

using Outcome = ArchiveReader::Outcome;

// The readers at once: one a processor, and a few at most, since each holds
// the archive's directory.
constexpr int kMaxReaders = 4;

struct SharedWork
{
    SharedWork(const std::vector<StagedEntry>& e, std::vector<ArchiveReader::Extracted>& r, qint64 max)
        : entries(e), results(r), maxBytes(max)
    {
    }

    const std::vector<StagedEntry>& entries;
    std::vector<ArchiveReader::Extracted>& results;
    qint64 maxBytes;
    // Each fetch-add hands one index to exactly one reader.
    std::atomic<size_t> next{0};
    // Bytes written by helpers that onBytes has not yet been told of.
    std::atomic<qint64> unreported{0};
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable finished;
    // Helpers still running, guarded by mutex and signalled through finished.
    int running = 0;
};

// Takes entries until none is left; `onBytes` decides how the bytes are told.
void Work(ArchiveReader& reader, SharedWork& work, const std::function<bool(qint64)>& onBytes)
{
    // Claims indices until one falls past the end; after a cancel, claimed entries are marked
    // Cancelled without reading, so every slot still gets an outcome.
    for (size_t i = work.next++; i < work.entries.size(); i = work.next++) {
        if (work.cancelled) {
            work.results[i] = {Outcome::Cancelled, QString()};
            continue;
        }
        work.results[i] = ExtractStaged(reader, work.entries[i], work.maxBytes, onBytes);
        if (work.results[i].outcome == Outcome::Cancelled)
            work.cancelled = true;
    }
}

} // namespace

ArchiveReader::Extracted ExtractStaged(ArchiveReader& reader, const StagedEntry& entry, qint64 maxBytes,
                                       const std::function<bool(qint64)>& onBytes)
{
    QFile out(entry.path);
    // Truncate overwrites any leftover file at that path.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return {Outcome::Failed, out.errorString()};
    ArchiveReader::Extracted result = reader.ExtractTo(entry.index, out, maxBytes, onBytes);
    if (result.outcome == Outcome::Done) {
        // A stamp of 0, or one that does not unpack to a valid time, leaves the file's time as
        // written.
        if (entry.stamp > 0)
            if (const QDateTime when = ScaleSet::UnpackChangeTime(entry.stamp); when.isValid())
                out.setFileTime(when, QFileDevice::FileModificationTime);
        out.close();
        // A close error turns Done into Failed, and the file is then removed below.
        if (out.error() != QFileDevice::NoError)
            result = {Outcome::Failed, out.errorString()};
    }
    // Any outcome other than Done removes the partial file.
    if (result.outcome != Outcome::Done)
        out.remove();
    return result;
}

std::vector<ArchiveReader::Extracted> ExtractStagedBatch(const QString& archivePath, const QString& password,
                                                         const std::vector<StagedEntry>& entries,
                                                         qint64 maxBytes,
                                                         const std::function<bool(qint64)>& onBytes)
{
    std::vector<ArchiveReader::Extracted> results(entries.size());
    SharedWork work{entries, results, maxBytes};
    // Example: 8 ideal threads clamp to 4, leaving 3 helpers, but 5 entries allow only 5 / 2 = 2;
    // a single entry gets none and is read here alone.
    const int helpers = int(
        std::min<size_t>(std::clamp(QThread::idealThreadCount(), 1, kMaxReaders) - 1, entries.size() / 2));

    std::vector<std::thread> threads;
    work.running = helpers;
    for (int h = 0; h < helpers; ++h)
        threads.emplace_back([&work, &archivePath, &password] {
            ArchiveReader reader(archivePath);
            // A helper that cannot open the archive claims no entries and only signals that it
            // finished.
            if (reader.OpenStatus()) {
                reader.SetPassword(password);
                Work(reader, work, [&work](qint64 bytes) {
                    work.unreported += bytes;
                    return !work.cancelled;
                });
            }
            const std::lock_guard lock(work.mutex);
            --work.running;
            work.finished.notify_all();
        });

    // This thread extracts too, and tells of every reader's bytes.
    auto report = [&](qint64 own) {
        if (work.cancelled)
            return false;
        if (onBytes && !onBytes(own + work.unreported.exchange(0)))
            work.cancelled = true;
        return !work.cancelled;
    };
    ArchiveReader reader(archivePath);
    if (reader.OpenStatus()) {
        reader.SetPassword(password);
        Work(reader, work, report);
    }
    // Waits in 50 ms steps so helpers' bytes keep reaching onBytes after this thread runs out of
    // entries; the lock is dropped while reporting.
    for (std::unique_lock lock(work.mutex); work.running > 0;) {
        work.finished.wait_for(lock, std::chrono::milliseconds(50));
        lock.unlock();
        report(0);
        lock.lock();
    }
    for (std::thread& thread : threads)
        thread.join();
    // Tells onBytes of bytes the helpers wrote after the last wait.
    report(0);
    // A reader that could not open the archive leaves its share undone.
    for (size_t i = work.next; i < entries.size(); ++i)
        results[i] = {Outcome::Failed, reader.OpenStatus().Error()};
    return results;
}

} // namespace Backup
