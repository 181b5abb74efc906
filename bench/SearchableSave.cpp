#include "SearchableSave.h"

#include "ErrorBox.h"
#include "MainWindow.h"
#include "SaveInWindow.h"
#include "SearchableText.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int MarkedTiles(const MainWindow& window)
{
    int marked = 0;
    for (int slot = 0; slot < window.Pages().PageCount(); ++slot) {
        const auto* mark = window.Pages()[slot].PanelTile->findChild<QLabel*>(
            QStringLiteral("LabelTextMark"));
        marked += mark && mark->isVisible() ? 1 : 0;
    }
    return marked;
}

// The processor time of the whole process so far (every thread), in milliseconds.
double ProcessorMs()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto ms = [](const timeval& time) {
        return double(time.tv_sec) * 1000 + double(time.tv_usec) / 1000;
    };
    return ms(used.ru_utime) + ms(used.ru_stime);
}

void Print(const char* name, double milliseconds)
{
    std::printf("%s\t%.1f\n", name, milliseconds);
    std::fflush(stdout);
}

// How long a box may stand before the run gives up on it.
constexpr std::chrono::seconds kBoxWait{10};

// No one is there to answer a box (an error from the drop or the save): the run would
// wait for ever. A box that stays open ends the run with status 1, its text on standard
// error, and nothing measured afterwards.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(QTemporaryDir& settings) : settings_(settings)
    {
        connect(&timer_, &QTimer::timeout, this, &BoxWatch::Look);
        timer_.start(200);
    }

private:
    void Look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box != box_) {
            box_ = box;
            seen_ = Clock::now();
            return;
        }
        if (Clock::now() - seen_ < kBoxWait)
            return;
        QString text = box->text();
        for (const QString& more : {box->informativeText(), box->detailedText()}) {
            if (!more.isEmpty())
                text += QLatin1Char('\n') + more;
        }
        std::fprintf(stderr, "folivane_bench text-save: stopped, a box stayed open: %s: %s\n",
                     qPrintable(box->windowTitle()), qPrintable(text));
        std::fflush(stdout);
        std::fflush(stderr);
        // The modal loop cannot be left from here with the work still under way.
        settings_.remove();
        std::_Exit(1);
    }

    QTemporaryDir& settings_;
    QTimer timer_;
    QPointer<QMessageBox> box_;
    Clock::time_point seen_;
};

} // namespace

void PrintSearchableSave(const QString& languages, const QByteArray& target, const QList<QByteArray>& scans,
                         int pairedRuns)
{
    // The choice is remembered: in settings of this run's own, not the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const BoxWatch boxes(settings);
    MainWindow window;
    SetErrorBoxOwner(&window);
    window.show();
    auto* text = window.findChild<SearchableText*>();
    if (!text)
        return;
    text->Choice()->setCurrentIndex(languages.isEmpty() ? 0
                                                        : std::max(0, text->Choice()->findData(languages)));
    QCoreApplication::processEvents();
    const Clock::time_point start = Clock::now();
    window.WMDropFiles(scans);
    Print("text-drop", MillisecondsSince(start));
    // Each page read comes with an event of its own (its mark): wait for them, not for
    // a time. A page whose text could not be read gets no mark.
    if (TextRecognition* texts = text->Recognition()) {
        const auto allKnown = [&] {
            for (int slot = 0; slot < window.Pages().PageCount(); ++slot) {
                const PageEntry& page = window.Pages()[slot];
                if (!texts->Has({page.FilePath, page.quarterTurns, page.pageInFile}))
                    return false;
            }
            return true;
        };
        while (MarkedTiles(window) < window.Pages().PageCount() && !allKnown())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
    Print("text-marks", MarkedTiles(window));
    Print("text-read", MillisecondsSince(start));
    // The save as "Save as PDF" runs it once the name is chosen, with the text read or
    // (`texts` null) without it.
    const auto timedSave = [&](TextRecognition* texts, const char* name, const char* cpuName) {
        const Clock::time_point save = Clock::now();
        const double processor = ProcessorMs();
        SaveInWindow(&window, window.Pages().Sources(), target, window.PagesLayout(), nullptr, texts);
        Print(name, MillisecondsSince(save));
        Print(cpuName, ProcessorMs() - processor);
    };
    timedSave(text->Recognition(), "text-save", "text-save-cpu");
    // With the text in, the same window's save without it, in turns with the save with
    // it: the pair differs by the text alone, not by the process or the machine's moment.
    for (int run = 0; run < pairedRuns && text->Recognition(); ++run) {
        timedSave(nullptr, "plain-save", "plain-save-cpu");
        timedSave(text->Recognition(), "text-save", "text-save-cpu");
    }
    SetErrorBoxOwner(nullptr);
}
