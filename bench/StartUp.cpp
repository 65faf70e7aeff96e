/*
 * Times another program from process start to the first line its preloaded probe writes on
 * standard output. That line must read "shown" followed by the resident size in KiB. The program
 * runs with fresh settings and data folders, which are removed when the call returns.
 */
#include "bench/StartUp.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace bench {

StartUp startUpToLogIn(const QString& program, const QString& probeLibrary,
                       const QString& platform) {
    // With config and data under this directory, the program starts with no saved settings.
    const QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", probeLibrary);
    environment.insert("QT_QPA_PLATFORM", platform);
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    QByteArray output;
    // Each wait allows up to 20 s, so output that arrives in pieces can take longer in total.
    while (!output.contains('\n')) {
        if (!process.waitForReadyRead(20000)) {
            process.kill();
            process.waitForFinished();
            throw std::runtime_error(
                "The log-in window of " + program.toStdString() +
                " was not shown: " + process.readAllStandardError().left(400).toStdString());
        }
        output += process.readAllStandardOutput();
    }
    // The time is taken as soon as the line arrives, before the process exits.
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    process.waitForFinished(5000);
    const QList<QByteArray> words = output.trimmed().split(' ');
    if (words.size() != 2 || words[0] != "shown")
        throw std::runtime_error("The probe answered: " + output.toStdString());
    // The second word is in KiB: "shown 51200" gives 50 MiB.
    return {milliseconds, words[1].toDouble() / 1024.0};
}

} // namespace bench
