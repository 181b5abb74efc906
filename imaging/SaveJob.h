#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A save run on a thread of its own, so that the user-interface thread stays free. The
// work is handed in; it tells what happens through the events, called on the job's
// thread in this order: each slot (a picture file) in slot order as it is done, with what
// the user is to be told about it (SlotDone);
// `slotsDone` once all has been read, after which the work waits for GoAhead (so the
// document is written only once the user has been told all that came before, as a
// save in one stretch would); `report` when there is nothing to save or the document
// could not be written; and at last `finished`, whatever happened, with any exception
// that escaped the work.
//
// Cancel, from the user-interface thread, makes the work stop as soon as it can (it
// asks Cancelled, and may hand a way of stopping what it runs to WhileRunning). The
// work then puts nothing in the target's place.
class SaveJob {
public:
    struct Events {
        std::function<void(int slot, const QStringList& reports)> slotDone;
        std::function<void()> slotsDone;
        std::function<void(const QString& text)> report;
        std::function<void(std::exception_ptr escaped)> finished;
    };
    using Work = std::function<void(SaveJob& job)>;

    SaveJob(Work work, Events events);
    // Waits for the thread, which has little left to do once `finished` is called.
    ~SaveJob();
    SaveJob(const SaveJob&) = delete;
    SaveJob& operator=(const SaveJob&) = delete;

    // From the user-interface thread.
    void GoAhead();
    void Cancel();

    // From the work.
    void SlotDone(int slot, const QStringList& reports) { events.slotDone(slot, reports); }
    void Report(const QString& text) { events.report(text); }
    // Tells that all has been read, then waits; false when cancelled.
    bool WaitForGoAhead();
    bool Cancelled();
    // Cancel calls `stop` too while the returned guard lives (at once if cancelled).
    class Stopper;
    [[nodiscard]] Stopper WhileRunning(std::function<void()> stop);

private:
    void Run();
    void SetStop(std::function<void()> stop);

    const Work work;
    const Events events;
    std::mutex mutex;
    std::condition_variable changed;
    bool goAhead = false;
    bool cancelled = false;
    std::function<void()> stop;
    std::jthread thread; // last: it starts once everything it uses is there
};

class SaveJob::Stopper {
public:
    explicit Stopper(SaveJob& job) : job(job) {}
    ~Stopper() { job.SetStop({}); }
    Stopper(const Stopper&) = delete;
    Stopper& operator=(const Stopper&) = delete;

private:
    SaveJob& job;
};
