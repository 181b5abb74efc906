#include "HeadlessSave.h"

#include "ExportTexts.h"
#include "FileNames.h"
#include "ImagingSession.h"
#include "PageFolders.h"
#include "SaveAsPdf.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <future>
#include <mutex>

#include <unistd.h>

namespace {

// Standard error, shared by the save's thread and this one: messages one line each,
// and on a terminal a progress line that each message clears first.
class Console {
public:
    Console() : terminal(isatty(STDERR_FILENO) == 1) {}

    void Message(QString text)
    {
        std::lock_guard lock(mutex);
        ClearProgress();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "folivane: %s\n", text.toLocal8Bit().constData());
    }
    void Progress(const QString& text)
    {
        std::lock_guard lock(mutex);
        if (!terminal)
            return;
        std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
        shown = true;
    }
    void EndProgress()
    {
        std::lock_guard lock(mutex);
        ClearProgress();
    }

private:
    void ClearProgress()
    {
        if (shown)
            std::fputs("\r\033[K", stderr);
        shown = false;
    }

    const bool terminal;
    bool shown = false;
    std::mutex mutex;
};

// What became of the save, as its events told it.
struct Told {
    int leftOut = 0;
    bool saved = false;
};

SaveEvents ConsoleEvents(Console& console, BackgroundJob& job, Told& told, int count)
{
    SaveEvents events;
    events.slotDone = [&console, &told, count](int slot, bool leftOut, const QStringList& reports) {
        for (const QString& report : reports)
            console.Message(report);
        told.leftOut += leftOut ? 1 : 0;
        console.Progress(SavingText(slot + 1, count));
    };
    events.slotsDone = [&console, &job] {
        console.Progress(SavingText(0, 0));
        job.GoAhead();
    };
    events.failed = [&console](const QString& text) { console.Message(text); };
    events.saved = [&told] { told.saved = true; };
    return events;
}

QList<PageSource> AcceptedPages(const QList<QByteArray>& files, Console& console, int& refused)
{
    QList<PageSource> pages;
    for (const QByteArray& path : files) {
        if (IsAcceptedName(path)) {
            pages.append({path, 0});
        } else {
            console.Message(QStringLiteral("%1: Invalid file type").arg(QFile::decodeName(path)));
            ++refused;
        }
    }
    return pages;
}

} // namespace

int SaveWithoutWindow(int& argc, char** argv, const QByteArray& output, const QList<QByteArray>& files,
                      Paper paper)
{
    const QCoreApplication application(argc, argv);
    const ImagingSession imaging;
    // A save ended by force (the process killed) could not remove its pages.
    RemoveStalePageFolders();
    Console console;
    int refused = 0;
    const QList<PageSource> pages = AcceptedPages(files, console, refused);
    const QList<QByteArray> replacing = FilesToReplace(pages, output);
    Told told;
    std::promise<std::exception_ptr> finished;
    {
        BackgroundJob job(
            [&](BackgroundJob& job) {
                SaveAsPdf(job, pages, output, replacing, ConsoleEvents(console, job, told, static_cast<int>(pages.size())),
                          paper);
            },
            [&finished](std::exception_ptr escaped) { finished.set_value(escaped); });
        if (const std::exception_ptr escaped = finished.get_future().get())
            std::rethrow_exception(escaped);
    }
    console.EndProgress();
    if (!told.saved)
        return 2;
    return told.leftOut + refused > 0 ? 1 : 0;
}
