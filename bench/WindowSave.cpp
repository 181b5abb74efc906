/*
 * Measures the window's save with and without the memory of JPEGs already read cleanly. One window
 * takes the drop, the identities remembered after it are collected, and each turn then either puts
 * them back or clears the memory just before saving. Forgetting carries over to later saves, so
 * the state has to be set anew each time.
 */
#include "WindowSave.h"

#include "CleanJpegReads.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "SaveInWindow.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

#include <sys/resource.h>

namespace {

double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

void PrintWindowSaveTimes(const QByteArray& target, const QList<QByteArray>& photos, int rounds)
{
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    window.WMDropFiles(photos);
    QCoreApplication::processEvents();
    // What the drop's tiles vouched for, to be given back after each forgetting.
    QList<FileIdentity> vouched;
    for (const QByteArray& photo : photos)
        if (const std::optional<FileIdentity> identity = IdentityOfFile(photo);
            identity && ReadCleanlyBefore(*identity))
            vouched.append(*identity);
    std::printf("tiles-vouched\t%lld\n", static_cast<long long>(vouched.size()));
    const auto save = [&](const char* name) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuMs();
        SaveInWindow(&window, window.Pages().Sources(), target);
        std::printf(
            "%s\t%.1f\t%.1f\n", name,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            CpuMs() - cpu);
        std::fflush(stdout);
    };
    for (int round = 0; round < rounds; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 saves vouched then checked, round 1 checked then vouched, so that neither
            // kind always gains from coming second.
            if ((round + turn) % 2 == 0) {
                for (const FileIdentity& identity : vouched)
                    RememberCleanJpegRead(identity);
                save("save-window-vouched");
            } else {
                ForgetCleanJpegReads();
                save("save-window-checked");
            }
        }
    }
    // Has to come before the window is destroyed at the end of this function, or the error box's
    // owner would be a dangling pointer.
    SetErrorBoxOwner(nullptr);
}
