#pragma once

#include "BackgroundJob.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <mutex>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace platform {

// What the user meets while work for a window runs off the user-interface thread. The
// window goes on painting and can be moved and resized, but takes no input: no click,
// key, wheel, drop or close. When the work has not finished after about half a second,
// a window-modal progress dialog owned by the window tells what is happening, its bar
// counting the steps done, with a Cancel button, and the window shows a busy cursor.
// After Cancel the dialog says "Cancelling" until the work has stopped.
//
// The work hands what it has to tell over with Post, from any thread. The tasks run on
// the user-interface thread in the order posted, as many in one turn of the event loop
// as come within a few milliseconds, each to its end before the next starts, also when
// one shows a modal box, whose own event loop would otherwise start the next inside it.
// A null window blocks nothing and makes the dialog modal to the whole application.
class LongWork : public QObject {
public:
    LongWork(QWidget* window, int steps, const QString& label);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Runs the task on the user-interface thread after those posted before. Any thread.
    void Post(std::function<void()> task);

    void SetLabel(const QString& text);
    void SetDone(int steps);
    bool Cancelled() const { return cancelled_; }

    // Runs the work on a thread of its own (a BackgroundJob, which Cancel cancels) and
    // the event loop until the work has ended and every task it posted has run. An
    // exception that escaped the work is thrown on here.
    void Run(BackgroundJob::Work work);
    // Ends the waiting and the progress; Run returns once the running task is done.
    void Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the event loop until Finish is called; at once if it has been.
    void Wait();
    void RunNext();
    void ScheduleIfPending();
    void ShowProgress();
    void HideProgress();
    void Cancel();

    QPointer<QWidget> window_;
    const int steps_;
    QString label_;
    int done_ = 0;
    QTimer showTimer_;
    QPointer<QProgressDialog> dialog_;
    QProgressBar* bar_ = nullptr; // the dialog's
    bool busyCursor_ = false;
    std::function<void()> cancel_;
    bool cancelled_ = false;
    bool finished_ = false;
    QEventLoop loop_;

    std::mutex mutex_; // guards pending_ and scheduled_
    std::deque<std::function<void()>> pending_;
    bool scheduled_ = false;
    bool running_ = false;
};

} // namespace platform
