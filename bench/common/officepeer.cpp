/*
 * Looks soffice up on the PATH and runs it through one lambda that waits without a time limit.
 * Both runs pass the same -env:UserInstallation file URL, so they share one profile folder. The
 * warm-up RTF is written and converted into its own folder before the QElapsedTimer starts.
 */
#include "common/officepeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

double LibreOfficeToPdf(const QString& workDir, const QStringList& files, const QString& outDir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return -1;
    const QDir work(workDir);
    const QString profile = QStringLiteral("-env:UserInstallation=") +
                            QUrl::fromLocalFile(work.filePath(QStringLiteral("lo-profile"))).toString();
    const auto convert = [&](const QStringList& inputs, const QString& into) {
        QProcess process;
        process.start(soffice,
                      QStringList{profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                  QStringLiteral("pdf"), QStringLiteral("--outdir"), into} +
                          inputs);
        process.waitForFinished(-1);
    };
    const QString warmUp = work.filePath(QStringLiteral("warmup.rtf"));
    QFile small(warmUp);
    small.open(QIODevice::WriteOnly);
    small.write("{\\rtf1\\ansi warm up}");
    small.close();
    convert({warmUp}, work.filePath(QStringLiteral("lo-warmup")));
    QElapsedTimer timer;
    timer.start();
    convert(files, outDir);
    // QElapsedTimer counts milliseconds, so dividing by 1e3 gives seconds.
    return double(timer.elapsed()) / 1e3;
}
