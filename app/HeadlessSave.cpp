#include "HeadlessSave.h"

#include "AppTexts.h"
#include "ExportTexts.h"
#include "FileNames.h"
#include "ImagingSession.h"
#include "PageFolders.h"
#include "SaveAsPdf.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>
#include <future>
#include <mutex>

#include <unistd.h>

namespace {

// Standard error, shared by the save's thread and this one: messages one line each,
// and on a terminal a progress line that each message clears first.
class Console {
public:
    Console() : terminal_(isatty(STDERR_FILENO) == 1) {}

    void Message(QString text)
    {
        std::lock_guard lock(mutex_);
        ClearProgress();
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "folivane: %s\n", text.toLocal8Bit().constData());
    }
    void Progress(const QString& text)
    {
        std::lock_guard lock(mutex_);
        if (!terminal_ || (shown_ && text == last_))
            return;
        std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
        shown_ = true;
        last_ = text;
    }
    void EndProgress()
    {
        std::lock_guard lock(mutex_);
        ClearProgress();
    }

private:
    void ClearProgress()
    {
        if (shown_)
            std::fputs("\r\033[K", stderr);
        shown_ = false;
    }

    const bool terminal_;
    bool shown_ = false;
    QString last_;
    std::mutex mutex_;
};

// What became of the save, as its events told it.
struct Told {
    QList<QByteArray> leftOut;
    int pages = 0;
    bool saved = false;
};

SaveEvents ConsoleEvents(Console& console, BackgroundJob& job, Told& told, const QList<PageSource>& pages,
                         const QByteArray& output)
{
    const int count = static_cast<int>(pages.size());
    SaveEvents events;
    // The command line was given the name to write: what stands there goes.
    events.replace = [](const QList<QByteArray>&) { return true; };
    events.slotDone = [&console, &told, &pages, count](int slot, bool leftOut, const QStringList& reports) {
        for (const QString& report : reports)
            console.Message(report);
        if (leftOut)
            told.leftOut.append(pages[slot].path);
        console.Progress(SavingText(slot + 1, count));
    };
    events.slotPages = [&told](int, int given) { told.pages += given; };
    events.slotsDone = [&console, &job] {
        console.Progress(SavingText(0, 0));
        job.GoAhead();
    };
    events.failed = [&console](const QString& text) { console.Message(text); };
    events.saved = [&console, &told, output] {
        told.saved = true;
        if (!told.leftOut.isEmpty())
            console.Message(LeftOutSummaryText(told.pages, output, told.leftOut));
    };
    return events;
}

QList<PageSource> AcceptedPages(const QList<QByteArray>& files, const QByteArray& password, Console& console,
                                int& refused)
{
    QList<PageSource> pages;
    for (const QByteArray& path : files) {
        if (IsAcceptedName(path)) {
            pages.append({path, 0, -1, IsPdfName(path) ? password : QByteArray()});
        } else {
            console.Message(RefusedNameText(path));
            ++refused;
        }
    }
    return pages;
}

int Save(const QByteArray& output, const QList<QByteArray>& files, const PageLayout& layout,
         const QByteArray& password)
{
    // Qt's picture readers, asked only for a picture's size, would add lines of their
    // own to the one message each picture gets.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const ImagingSession imaging;
    // A save ended by force (the process killed) could not remove its pages.
    RemoveStalePageFolders();
    Console console;
    int refused = 0;
    const QList<PageSource> pages = AcceptedPages(files, password, console, refused);
    Told told;
    std::promise<std::exception_ptr> finished;
    {
        BackgroundJob job(
            [&](BackgroundJob& running) {
                SaveAsPdf(running, pages, output, ConsoleEvents(console, running, told, pages, output),
                          layout);
            },
            [&finished](std::exception_ptr escaped) { finished.set_value(escaped); });
        if (const std::exception_ptr escaped = finished.get_future().get())
            std::rethrow_exception(escaped);
    }
    console.EndProgress();
    if (!told.saved)
        return 2;
    return told.leftOut.size() + refused > 0 ? 1 : 0;
}

} // namespace

int SaveWithoutWindow(int& argc, char** argv, const QByteArray& output, const QList<QByteArray>& files,
                      const PageLayout& layout, const QByteArray& password)
{
    QCoreApplication application(argc, argv);
    LoadTranslations(application);
    // Told here, while the translations are loaded.
    try {
        return Save(output, files, layout, password);
    } catch (const std::exception& exception) {
        std::fputs(ConsoleLineText(SaveEndedText(QString::fromLocal8Bit(exception.what()))).toLocal8Bit(),
                   stderr);
    } catch (...) {
        std::fputs(ConsoleLineText(SaveEndedText({})).toLocal8Bit(), stderr);
    }
    return 2;
}
