#include "LongWork.h"

#include "PlatformTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <climits>
#include <exception>

namespace platform {

namespace {

// Short work finishes before anything shows, so the user sees no flicker.
constexpr int kShowAfterMs = 500;
constexpr int kRetryShowMs = 50;
// The tasks one turn of the event loop runs, as many as come within this time: a drop of
// hundreds of tiles paints once for each few, not once for each, and the window still
// answers within a few of these.
constexpr std::chrono::milliseconds kTurnSlice{4};
// Wide enough for "Adding picture 120 of 120" without the dialog changing size.
constexpr int kDialogWidth = 320;

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

LongWork::LongWork(QWidget* window, int steps, const QString& label)
    : window_(window), steps_(steps), label_(label)
{
    if (window_)
        qApp->installEventFilter(this);
    showTimer_.setSingleShot(true);
    connect(&showTimer_, &QTimer::timeout, this, &LongWork::ShowProgress);
    showTimer_.start(kShowAfterMs);
}

LongWork::~LongWork()
{
    HideProgress();
}

void LongWork::Post(std::function<void()> task)
{
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
    if (!scheduled_) {
        scheduled_ = true;
        QMetaObject::invokeMethod(this, &LongWork::RunNext, Qt::QueuedConnection);
    }
}

void LongWork::RunNext()
{
    {
        std::lock_guard lock(mutex_);
        scheduled_ = false;
        // A task below us has a modal box open; it takes the rest up when it ends.
        if (running_)
            return;
    }
    // Cleared on every way out, an exception included, so the rest still runs.
    struct Running {
        LongWork& work;
        ~Running()
        {
            work.running_ = false;
            work.ScheduleIfPending();
        }
    } running{*this};
    const auto start = std::chrono::steady_clock::now();
    do {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty())
                return;
            task = std::move(pending_.front());
            pending_.pop_front();
            running_ = true;
        }
        task();
        running_ = false;
    } while (!finished_ && std::chrono::steady_clock::now() - start < kTurnSlice);
}

void LongWork::ScheduleIfPending()
{
    std::lock_guard lock(mutex_);
    // Posted anew, so painting and timers come before the next task.
    if (!pending_.empty() && !scheduled_) {
        scheduled_ = true;
        QMetaObject::invokeMethod(this, &LongWork::RunNext, Qt::QueuedConnection);
    }
}

void LongWork::SetLabel(const QString& text)
{
    label_ = text;
    if (dialog_)
        dialog_->setLabelText(text);
}

void LongWork::SetDone(int steps)
{
    done_ = steps;
    // Straight to the bar: the dialog's own setValue would run the event loop.
    if (bar_)
        bar_->setValue(steps);
}

void LongWork::Run(BackgroundJob::Work work)
{
    std::exception_ptr escaped;
    // Finished is told once the work has ended; its tasks before then all run first.
    BackgroundJob job(std::move(work), [this, &escaped](std::exception_ptr error) {
        Post([this, &escaped, error] {
            escaped = error;
            Finish();
        });
    });
    cancel_ = [&job] { job.Cancel(); };
    Wait();
    cancel_ = {};
    if (escaped)
        std::rethrow_exception(escaped);
}

void LongWork::Wait()
{
    if (!finished_)
        loop_.exec();
}

void LongWork::Finish()
{
    finished_ = true;
    showTimer_.stop();
    HideProgress();
    loop_.quit();
}

bool LongWork::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsInput(event->type()) || finished_)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    // Ignored as well as eaten: a close stays refused, a drag is shown as not taken.
    event->ignore();
    return true;
}

void LongWork::ShowProgress()
{
    if (finished_ || cancelled_)
        return;
    // Over an open box the dialog would take the input from it: it waits for the box.
    if (QApplication::activeModalWidget()) {
        showTimer_.start(kRetryShowMs);
        return;
    }
    auto* dialog = new QProgressDialog(window_);
    dialog_ = dialog;
    bar_ = new QProgressBar(dialog);
    dialog->setBar(bar_);
    dialog->setWindowTitle(window_ ? window_->windowTitle() : QApplication::applicationDisplayName());
    dialog->setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    // Shown here and only here, and never closed or reset by the dialog itself.
    dialog->setMinimumDuration(INT_MAX);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setRange(0, steps_);
    dialog->setMinimumWidth(kDialogWidth);
    dialog->setLabelText(label_);
    bar_->setValue(done_);
    connect(dialog, &QProgressDialog::canceled, this, &LongWork::Cancel);
    connect(dialog, &QDialog::rejected, this, &LongWork::Cancel);
    if (window_) {
        window_->setCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    dialog->show();
    // Shown while the user was elsewhere, it would not take the keys: Escape would not cancel.
    dialog->activateWindow();
}

void LongWork::HideProgress()
{
    if (busyCursor_ && window_)
        window_->unsetCursor();
    busyCursor_ = false;
    if (dialog_) {
        const bool hadTheKeys = dialog_->isActiveWindow();
        dialog_->disconnect(this);
        dialog_->hide();
        delete dialog_;
        // The keys go back to the window, as a window manager hands them back; where
        // none does, no window of the program would have them.
        if (hadTheKeys && window_)
            window_->activateWindow();
    }
    bar_ = nullptr;
}

void LongWork::Cancel()
{
    if (finished_)
        return;
    // The dialog hides itself on Cancel; it stays until the work has really stopped,
    // as what is running may take a moment to end.
    if (dialog_) {
        dialog_->setLabelText(CancellingText());
        if (bar_)
            bar_->setValue(done_); // the dialog's own cancel emptied it
        if (auto* button = dialog_->findChild<QPushButton*>())
            button->setEnabled(false);
        dialog_->show();
    }
    if (cancelled_)
        return;
    cancelled_ = true;
    if (cancel_)
        cancel_();
}

} // namespace platform
