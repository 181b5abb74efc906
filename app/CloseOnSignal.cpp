#include "CloseOnSignal.h"

#include <QApplication>
#include <QDialog>
#include <QProgressDialog>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT};
// While work winds down after a Cancel, the window is tried again this often.
constexpr int kRetryMs = 50;

// The pipe's ends; the handler may run on any thread, and write() is safe there.
int pipeEnds[2] = {-1, -1};

void Handler(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!::write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

CloseOnSignal::CloseOnSignal(std::function<bool()> close) : close_(std::move(close))
{
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &CloseOnSignal::Arrived);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &CloseOnSignal::TryToClose);
    struct sigaction action {};
    action.sa_handler = Handler;
    sigemptyset(&action.sa_mask);
    // The first is ours; a second one, when ending takes too long, ends at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : kEndingSignals)
        sigaction(signal, &action, nullptr);
}

CloseOnSignal::~CloseOnSignal()
{
    if (pipeEnds[0] < 0)
        return;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : kEndingSignals)
        sigaction(signal, &standard, nullptr);
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void CloseOnSignal::Arrived()
{
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1) {
        if (caught_ == 0)
            caught_ = number;
    }
    if (caught_ != 0 && !retry_.isActive()) {
        retry_.start();
        TryToClose();
    }
}

void CloseOnSignal::TryToClose()
{
    // Innermost first: a box over a progress dialog, a dialog over the window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
            if (cancelled_ != progress) {
                cancelled_ = progress;
                progress->cancel();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        return;
    }
    if (!close_())
        return; // work still ending, or a drop's pictures still coming in
    retry_.stop();
    QCoreApplication::quit();
}
