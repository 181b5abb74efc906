#include "EventGaps.h"

#include "ErrorBox.h"
#include "MainWindow.h"
#include "SaveInWindow.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// The largest time between two ticks of a 10 ms timer, or between the start or the end
// and the tick nearest to it, while `work` runs the event loop.
double LargestGapMs(const std::function<void()>& work)
{
    Clock::time_point last = Clock::now();
    Clock::duration largest{};
    const auto tick = [&] {
        const Clock::time_point now = Clock::now();
        largest = std::max(largest, now - last);
        last = now;
    };
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start();
    work();
    tick();
    return std::chrono::duration<double, std::milli>(largest).count();
}

void Print(const char* name, double milliseconds)
{
    std::printf("%s\t%.1f\n", name, milliseconds);
    std::fflush(stdout);
}

} // namespace

void PrintEventGaps(const QByteArray& target, const QList<QByteArray>& photos)
{
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    Print("gap-drop", LargestGapMs([&] { window.WMDropFiles(photos); }));
    Print("gap-save", LargestGapMs([&] { SaveInWindow(&window, window.Pages().Sources(), target); }));
    SetErrorBoxOwner(nullptr);
}

void PrintDropTimes(int count, const QList<QByteArray>& photos, const QByteArray& named)
{
    QList<QByteArray> drop;
    for (int i = 0; i < count && !photos.isEmpty(); ++i)
        drop.append(photos[i % photos.size()]);
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    QCoreApplication::processEvents();
    double total = 0;
    const double gap = LargestGapMs([&] {
        const Clock::time_point start = Clock::now();
        window.WMDropFiles(drop);
        QCoreApplication::processEvents(); // the tiles painted
        total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    const QByteArray name = named.isEmpty() ? "drop-" + QByteArray::number(count) : named;
    Print((name + "-window").constData(), total);
    Print((name + "-gap").constData(), gap);
    SetErrorBoxOwner(nullptr);
}
