#include "StartUp.h"

#include "CloseOnSignal.h"
#include "ErrorBox.h"
#include "FolivaneApplication.h"
#include "HelpWindow.h"
#include "ImagingSession.h"
#include "LibraryFatalErrors.h"
#include "MainWindow.h"
#include "PageFolders.h"

#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

// The windows outlive the event loop and go before the application object.
struct Windows {
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<HelpWindow> help;
} windows;

// Set while the event loop runs. Qt's X11 connection ends the process with exit() from
// inside it when the display goes away; the windows' destructors would then run on a
// display that is no more, and crash. Such an exit leaves at once: what the program's
// temporary folders hold is removed by a later start, as after any ending by force.
std::atomic<bool> inEventLoop{false};

void LeaveAtOnceWhenEndedFromTheEventLoop()
{
    if (!inEventLoop.load())
        return;
    std::fflush(stderr);
    std::_Exit(1);
}

std::once_flag leavingRegistered;

} // namespace

void CreateWindows()
{
    windows.main = std::make_unique<MainWindow>();
    SetErrorBoxOwner(windows.main.get());
    windows.help = std::make_unique<HelpWindow>(windows.main.get());
    windows.main->show();
}

void CreateWindowsWith(const QList<QByteArray>& files, const LayoutChoices& layout)
{
    CreateWindows();
    if (layout.Any())
        windows.main->ShowPageLayout(layout.Over(windows.main->PagesLayout()));
    if (files.isEmpty())
        return;
    MainWindow* window = windows.main.get();
    QTimer::singleShot(0, window, [window, files] { window->WMDropFiles(files); });
}

int RunProgram(int& argc, char** argv, const std::function<void()>& createWindows)
{
    const ImagingSession imaging;
    // A save ended by force (the process killed) could not remove its pages.
    RemoveStalePageFolders();
    FolivaneApplication application(argc, argv);
    // Its line in the user's language, now that the translations are loaded.
    EndCleanlyOnLibraryFatalError();
    int caught = 0;
    {
        const CloseOnSignal ending([] { return !windows.main || windows.main->CloseWithoutAsking(); });
        // Registered after the windows were made static, so it runs before they go.
        std::call_once(leavingRegistered, [] { std::atexit(LeaveAtOnceWhenEndedFromTheEventLoop); });
        try {
            createWindows();
            inEventLoop = true;
            application.exec();
            inEventLoop = false;
        } catch (...) {
            inEventLoop = false;
            ShowCurrentException();
        }
        caught = ending.Caught();
    }
    windows.help.reset();
    windows.main.reset();
    // As a shell tells a program a signal ended.
    return caught != 0 ? 128 + caught : 0;
}
