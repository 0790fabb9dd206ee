#pragma once
// Runs a built program as a script or a user starts it: in a folder, with
// standard input closed and no display, so the window program runs on its
// offscreen platform and says on standard error what its windows would show.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace kova::test {

struct ProgramOutcome
{
    // kSignalled when a signal ended the program, kHung when it was still
    // running at the time limit (then killed).
    int exitCode;
    std::string out;
    std::string error;
};

inline constexpr int kSignalled = -1;
inline constexpr int kHung = -2;

inline ProgramOutcome runProgram(const QString &program, const QStringList &arguments, const std::string &folder,
                                 int timeLimitMs = 60000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeLimitMs)) {
        process.kill();
        process.waitForFinished();
        return {kHung, {}, {}};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : kSignalled,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

} // namespace kova::test
