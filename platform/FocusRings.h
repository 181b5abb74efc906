#pragma once

#include <QObject>

class QWidget;

namespace platform {

// Makes the styles draw the focus ring of whichever control of the window holds the
// keyboard focus, however it got there: most styles draw it only after a move by Tab,
// so a button focused by a click or by the program shows nothing, and Return then
// presses a button the user cannot see. Owned by the window.
class FocusRings : public QObject {
public:
    explicit FocusRings(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

} // namespace platform
