/*
 * Writes timestamped log lines to one file opened for appending or, when none is open, to standard
 * error. One mutex guards the file pointer and every write, so lines from different threads never
 * interleave.
 */
#include "log.h"

#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <mutex>

namespace Server {

namespace {

std::mutex g_mutex;
QFile* g_file = nullptr;

} // namespace

void SetLogFile(const QString& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    delete g_file;
    g_file = nullptr;
    // An empty path, or a file that fails to open, leaves logging on standard error.
    if (path.isEmpty())
        return;
    auto* file = new QFile(path);
    if (file->open(QIODevice::Append | QIODevice::Text))
        g_file = file;
    else
        delete file;
}

void LogLine(const QString& text)
{
    const QByteArray line =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n'))
            .toUtf8();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_file) {
        g_file->write(line);
        g_file->flush();
    } else {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }
}

} // namespace Server
