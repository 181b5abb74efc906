/*
 * Runs a command as a child process and prints one tab-separated line: label, elapsed seconds,
 * processor seconds, peak memory and exit status.
 */
#include "Measure.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

} // namespace

int MeasureChild(const QString& label, const QStringList& command)
{
    std::vector<QByteArray> arguments;
    for (const QString& argument : command)
        arguments.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    // argv points into these byte arrays, so they must stay alive and unchanged until the child
    // has started.
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the parent's copied output buffers, which
        // would otherwise be printed twice.
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child, not a sum over earlier ones.
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by signal 9 is shown as 137, as shells do.
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Linux gives ru_maxrss in KiB, so the division prints MiB.
    std::printf("%s\t%.2f\t%.2f\t%.0f\t%d\n", qPrintable(label), wall,
                Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
                static_cast<double>(usage.ru_maxrss) / 1024.0, exitStatus);
    std::fflush(stdout);
    return 0;
}
