/*
 * Drives a real MainWindow through drops and a save and prints how long they took and how long its
 * thread left events waiting. LargestGapMs is the core: its timer ticks only when the work given
 * to it runs the event loop, so a late tick shows a blocked thread. Each measurement builds its
 * own window, makes it the owner of error boxes and clears that owner before the window goes. All
 * of it needs a QApplication and must run on its thread.
 */
#include "EventGaps.h"

#include "ErrorBox.h"
#include "MainWindow.h"
#include "PdfThumbnail.h"
#include "SaveInWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread so far, in milliseconds.
double ThreadMs()
{
    timespec now{};
    // Counts this thread alone: neither time spent waiting nor the work of other threads is in it.
    // Only the difference of two readings is of use.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The largest time between two ticks of a 10 ms timer, or between the start or the end
// and the tick nearest to it, while `work` runs the event loop.
double LargestGapMs(const std::function<void()>& work)
{
    // Taken before the work starts, so a block before the first tick counts too.
    Clock::time_point last = Clock::now();
    Clock::duration largest{};
    const auto tick = [&] {
        const Clock::time_point now = Clock::now();
        largest = std::max(largest, now - last);
        last = now;
    };
    QTimer timer;
    // A coarse timer may shift its ticks to save wake-ups, which would show as gaps. Even so an
    // idle loop gives about 10 ms, not 0.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start();
    work();
    // Closes the last stretch. Work that never ran the event loop has its whole duration counted
    // here.
    tick();
    return std::chrono::duration<double, std::milli>(largest).count();
}

void Print(const char* name, double milliseconds)
{
    std::printf("%s\t%.1f\n", name, milliseconds);
    // Sent out at once, so a line already measured is not lost if a later step ends the process.
    std::fflush(stdout);
}

} // namespace

void PrintEventGaps(const QByteArray& target, const QList<QByteArray>& photos)
{
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    Print("gap-drop", LargestGapMs([&] { window.WMDropFiles(photos); }));
    // Must follow the drop, which fills the pages whose sources are saved here.
    Print("gap-save", LargestGapMs([&] { SaveInWindow(&window, window.Pages().Sources(), target); }));
    SetErrorBoxOwner(nullptr);
}

void PrintDropTimes(int count, const QList<QByteArray>& photos, const QByteArray& named)
{
    QList<QByteArray> drop;
    // The list repeats: 3 photos and a count of 5 give 0, 1, 2, 0, 1. The test for an empty list
    // also keeps the modulo from dividing by zero.
    for (int i = 0; i < count && !photos.isEmpty(); ++i)
        drop.append(photos[i % photos.size()]);
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    // Handles the events of the window's first showing now, so that they do not count towards the
    // drop.
    QCoreApplication::processEvents();
    double total = 0;
    double busy = 0;
    const double gap = LargestGapMs([&] {
        const Clock::time_point start = Clock::now();
        const double before = ThreadMs();
        window.WMDropFiles(drop);
        QCoreApplication::processEvents(); // the tiles painted
        total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Includes the handling of the 10 ms ticks. Where it is well below `total`, the thread
        // spent the rest waiting or not scheduled.
        busy = ThreadMs() - before;
    });
    // A name given replaces the whole prefix; without one, a count of 500 prints
    // "drop-500-window".
    const QByteArray name = named.isEmpty() ? "drop-" + QByteArray::number(count) : named;
    Print((name + "-window").constData(), total);
    Print((name + "-gap").constData(), gap);
    Print((name + "-window-thread").constData(), busy);
    SetErrorBoxOwner(nullptr);
}

void PrintDocumentDropTimes(const QByteArray& document)
{
    const int total = CountPdfPages(document).pages;
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    QCoreApplication::processEvents();
    const PageList& pages = window.Pages();
    // The rows the tile area shows at its top, three tiles a row, 210 pixels apart.
    const auto* area = window.findChild<QScrollArea*>(QStringLiteral("ScrollBoxTiles"));
    // Rounded up, so a row seen in part counts: a height of 800 gives (800 + 209) / 210 = 4 rows,
    // hence 12 tiles, or fewer for a shorter document.
    const int rows = area ? (area->viewport()->height() + 209) / 210 : 3;
    const int screen = std::min(total, 3 * rows);
    const auto drawn = [&pages](int from, int to) {
        // Tiles come in during the drop, so the count is checked before any of them is indexed.
        if (pages.PageCount() < to)
            return false;
        for (int i = from; i < to; ++i)
            if (pages[i].ImageThumb->pixmap().isNull())
                return false;
        return true;
    };
    const Clock::time_point start = Clock::now();
    const auto since = [&start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    // Stays -1, and is printed so, when the first screen was never seen complete, as with a
    // document of no pages.
    double firstScreen = -1;
    double dropped = 0;
    double everyPage = 0;
    QTimer watch;
    watch.setTimerType(Qt::PreciseTimer);
    watch.setInterval(1);
    // Ticks while the drop itself runs events, so a first screen that is complete before
    // WMDropFiles returns gets its own time.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (firstScreen < 0 && screen > 0 && drawn(0, screen))
            firstScreen = since();
    });
    const double gap = LargestGapMs([&] {
        watch.start();
        window.WMDropFiles({document});
        QCoreApplication::processEvents(); // the tiles painted
        dropped = since();
        int checked = 0; // the pages drawn so far, in page order
        // Gives up two minutes after the start; `everyPage` then holds that time. `checked` only
        // moves forward, so pages found drawn are not looked at again.
        while (checked < total && since() < 120000) {
            while (checked < total && drawn(checked, checked + 1))
                ++checked;
            if (firstScreen < 0 && screen > 0 && drawn(0, screen))
                firstScreen = since();
            // Limited to about 5 ms, so that a long queue of events does not delay the next look
            // at the tiles.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        everyPage = since();
    });
    Print("drop-document-first-screen", firstScreen);
    Print("drop-document-window", dropped);
    Print("drop-document-all-drawn", everyPage);
    Print("drop-document-gap", gap);
    SetErrorBoxOwner(nullptr);
}

void PrintHostileDropGaps(const QList<QByteArray>& files)
{
    for (const QByteArray& file : files) {
        // A new window for each file, so that the page count printed below belongs to that file
        // alone.
        MainWindow window;
        SetErrorBoxOwner(&window);
        window.show();
        QCoreApplication::processEvents();
        // The box that tells the file is answered as a user would, a moment after it came.
        QString told;
        QTimer answer;
        answer.setInterval(200);
        // Fires inside the box's own event loop, while WMDropFiles is still waiting for the
        // answer. Other kinds of modal window are left alone, and of several boxes the last text
        // is kept.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        answer.start();
        const Clock::time_point start = Clock::now();
        // The wait for the answer, up to about 200 ms a box, is part of `total` but not of the
        // gap, since ticks go on while a box is open.
        const double gap = LargestGapMs([&] { window.WMDropFiles({file}); });
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        answer.stop();
        std::printf("%s\tgap %.1f ms\tdrop %.0f ms\tpages %d\t%s\n", file.constData(), gap, total,
                    window.Pages().PageCount(), qPrintable(told));
        std::fflush(stdout);
        SetErrorBoxOwner(nullptr);
    }
}
