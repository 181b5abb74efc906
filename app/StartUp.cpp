#include "StartUp.h"

#include "ErrorBox.h"
#include "FolivaneApplication.h"
#include "ImagingSession.h"
#include "PageFolders.h"
#include "Unit1_en.h"
#include "Unit2_en.h"

#include <QTimer>

#include <memory>

namespace {

// The windows outlive the event loop and go before the application object.
struct Windows {
    std::unique_ptr<TForm1> main;
    std::unique_ptr<TForm2> help;
} windows;

} // namespace

void CreateWindows()
{
    windows.main = std::make_unique<TForm1>();
    SetErrorBoxOwner(windows.main.get());
    windows.help = std::make_unique<TForm2>(windows.main.get());
    windows.main->show();
}

void CreateWindowsWith(const QList<QByteArray>& files)
{
    CreateWindows();
    if (files.isEmpty())
        return;
    TForm1* window = windows.main.get();
    QTimer::singleShot(0, window, [window, files] { window->WMDropFiles(files); });
}

int RunProgram(int& argc, char** argv, const std::function<void()>& createWindows)
{
    const ImagingSession imaging;
    // A save ended by force (the process killed) could not remove its pages.
    RemoveStalePageFolders();
    FolivaneApplication application(argc, argv);
    try {
        createWindows();
        application.exec();
    } catch (...) {
        ShowCurrentException();
    }
    windows.help.reset();
    windows.main.reset();
    return 0;
}
