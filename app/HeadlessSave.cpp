#include "HeadlessSave.h"

#include "AppTexts.h"
#include "ExportTexts.h"
#include "FileNames.h"
#include "ImagingSession.h"
#include "PageFolders.h"
#include "SaveAsPdf.h"
#include "TextLanguages.h"
#include "TextRecognition.h"
#include "TextTexts.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>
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
    bool textNotRead = false;
    // A page was told of (a damaged picture drawn as far as it could be read, a
    // repaired document): a message, so the status is not 0.
    bool pageToldOf = false;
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
        told.pageToldOf = told.pageToldOf || !reports.isEmpty();
        if (leftOut)
            told.leftOut.append(pages[slot].path);
        console.Progress(SavingText(slot + 1, count));
    };
    events.slotPages = [&told](int, int given) { told.pages += given; };
    events.leftOutWhileWriting = [&console, &told, &pages](int slot, int given, const QString& report) {
        console.Message(report);
        told.leftOut.append(pages[slot].path);
        told.pages -= given;
    };
    events.slotsDone = [&console, &job] {
        console.Progress(SavingText(0, 0));
        job.GoAhead();
    };
    events.failed = [&console](const QString& text) { console.Message(text); };
    events.readingText = [&console](int page, int all) { console.Progress(ReadingTextText(page, all)); };
    events.textNotRead = [&console, &told](const QString& text) {
        told.textNotRead = true;
        console.Message(text);
    };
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

// The signals that ask a command to end: the terminal's Ctrl+C, its closing, a kill.
sigset_t EndingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    return ending;
}

// Takes the ending signals on a thread of its own for as long as it lives: the first
// cancels the save, which then removes what it made and keeps the old file, as a
// Cancel does. Made before any other thread, which all inherit the signals blocked.
// The watcher waits without a timeout and is woken by a signal of its own at the end,
// so that a command need not wait for a timeout's next round before it ends.
class EndOnSignal {
public:
    EndOnSignal() : signals_(EndingSignals())
    {
        sigset_t waited = signals_;
        sigaddset(&waited, kWake);
        pthread_sigmask(SIG_BLOCK, &waited, &before_);
        watcher_ = std::thread([this, waited] { Watch(waited); });
        // Only the watcher holds its wake-up back.
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, kWake);
        pthread_sigmask(SIG_UNBLOCK, &wake, nullptr);
    }
    ~EndOnSignal()
    {
        done_ = true;
        pthread_kill(watcher_.native_handle(), kWake);
        watcher_.join();
        // A signal that came after the save ended has nothing left to stop; the
        // command still ends for it (see Caught).
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    EndOnSignal(const EndOnSignal&) = delete;
    EndOnSignal& operator=(const EndOnSignal&) = delete;

    // What the signal stops, once the save runs.
    void SetStop(std::function<void()> stop)
    {
        std::lock_guard lock(mutex_);
        stop_ = std::move(stop);
        if (caught_ != 0 && stop_)
            stop_();
    }
    // The signal caught, or 0.
    int Caught() const { return caught_; }

private:
    void Watch(sigset_t waited)
    {
        while (!done_) {
            const int caught = sigwaitinfo(&waited, nullptr);
            if (caught <= 0 || caught == kWake || caught_ != 0)
                continue;
            std::lock_guard lock(mutex_);
            caught_ = caught;
            if (stop_)
                stop_();
        }
    }

    static constexpr int kWake = SIGUSR1;
    const sigset_t signals_;
    sigset_t before_;
    std::atomic<bool> done_{false};
    std::atomic<int> caught_{0};
    std::mutex mutex_;
    std::function<void()> stop_;
    std::thread watcher_;
};

// The text's recognisers, for the languages whose packs are installed; a missing pack
// is told. None where no language is left.
std::unique_ptr<TextRecognition> Recognition(const QStringList& languages, Console& console, Told& told)
{
    if (languages.isEmpty())
        return nullptr;
    const QStringList missing = MissingLanguages(languages);
    if (!missing.isEmpty()) {
        console.Message(MissingLanguagePacksText(missing));
        told.textNotRead = true;
    }
    QStringList installed = languages;
    for (const QString& language : missing)
        installed.removeAll(language);
    if (installed.isEmpty())
        return nullptr;
    const int cores = QThread::idealThreadCount();
    return std::make_unique<TextRecognition>(installed, RecogniserCount(cores));
}

int Save(const QByteArray& output, const QList<QByteArray>& files, const PageLayout& layout,
         const QByteArray& password, const QStringList& languages)
{
    // A file beyond the file-size limit fails its write ("File too large"), told as a
    // full disk is, rather than end the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    EndOnSignal ending;
    // Qt's picture readers, asked only for a picture's size, would add lines of their
    // own to the one message each picture gets.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const ImagingSession imaging;
    // Nothing is written for a name that says no format: a usage error.
    if (!NamesAWrittenFormat(output)) {
        std::fputs(UsageErrorText(NoWrittenFormatText(output)).toLocal8Bit(), stderr);
        return 2;
    }
    // A save ended by force (the process killed) could not remove its pages.
    RemoveStalePageFolders();
    Console console;
    int refused = 0;
    const QList<PageSource> pages = AcceptedPages(files, password, console, refused);
    Told told;
    const std::unique_ptr<TextRecognition> texts = Recognition(languages, console, told);
    std::promise<std::exception_ptr> finished;
    {
        BackgroundJob job(
            [&](BackgroundJob& running) {
                SaveAsPdf(running, pages, output, ConsoleEvents(console, running, told, pages, output),
                          layout, texts.get());
            },
            [&finished](std::exception_ptr escaped) { finished.set_value(escaped); });
        ending.SetStop([&job] { job.Cancel(); });
        const std::exception_ptr escaped = finished.get_future().get();
        ending.SetStop({});
        if (escaped)
            std::rethrow_exception(escaped);
    }
    console.EndProgress();
    // Ended by a signal: as the shell tells a command that a signal ended.
    if (ending.Caught() != 0)
        return 128 + ending.Caught();
    if (!told.saved)
        return 2;
    return told.leftOut.size() + refused > 0 || told.textNotRead || told.pageToldOf ? 1 : 0;
}

} // namespace

int SaveWithoutWindow(int& argc, char** argv, const QByteArray& output, const QList<QByteArray>& files,
                      const PageLayout& layout, const QByteArray& password, const QStringList& textLanguages)
{
    QCoreApplication application(argc, argv);
    LoadTranslations(application);
    // Told here, while the translations are loaded.
    try {
        return Save(output, files, layout, password, textLanguages);
    } catch (const std::exception& exception) {
        std::fputs(ConsoleLineText(SaveEndedText(QString::fromLocal8Bit(exception.what()))).toLocal8Bit(),
                   stderr);
    } catch (...) {
        std::fputs(ConsoleLineText(SaveEndedText({})).toLocal8Bit(), stderr);
    }
    return 2;
}
