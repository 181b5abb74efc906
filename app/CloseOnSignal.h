#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

// The signals that ask a running program to end, SIGTERM (a kill, the session ending),
// SIGHUP (its terminal closed) and SIGINT (Ctrl+C), end the window's program as closing
// the window does, so that what it keeps in the temporary folder goes with it: whatever
// runs is cancelled as its Cancel would (a save then keeps the old file), an open box
// or dialog is dismissed, and the window closes without asking about pages not saved;
// a logout's session manager has asked before it sends the signal. A second signal of
// the same kind ends the program at once, as it would have without this.
//
// The signal's handler only writes its number into a pipe; the window's thread reads it
// there, so nothing but that runs in the handler.
class CloseOnSignal : public QObject {
public:
    // `close` closes the window without asking and tells whether it closed (it refuses
    // while work it waits for runs). Installs the handlers until the object goes.
    explicit CloseOnSignal(std::function<bool()> close);
    ~CloseOnSignal() override;
    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

    // The signal that ended the program, or 0.
    int Caught() const { return caught_; }

private:
    void Arrived();
    void TryToClose();

    std::function<bool()> close_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer retry_;
    QPointer<QObject> cancelled_;
    int caught_ = 0;
};
