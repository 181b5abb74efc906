#pragma once

#include <QObject>

class QFocusFrame;
class QWidget;

namespace platform {

// Makes the focus of whichever control of the window holds the keyboard focus plain to
// see, however it got there: most styles draw their ring only after a move by Tab, so a
// button focused by a click or by the program shows nothing, and Return then presses a
// button the user cannot see; and their ring is a faint line of 1 pixel. The styles' own
// ring is asked for always, and around it stands a ring of 2 device pixels in the
// palette's highlight colour. Owned by the window.
class FocusRings : public QObject {
public:
    explicit FocusRings(QWidget* window);

    // The control the ring of 2 pixels stands around, or null.
    QWidget* RingedControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QFocusFrame* ring_;
};

} // namespace platform
